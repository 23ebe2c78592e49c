10 REM String functions: pieces, joins, lengths and codes
20 T=0
30 FOR I=1 TO 1800000
40 A$="ABCDEFGHIJ"+STR$(I)
50 B$=MID$(A$,3,4)+LEFT$(A$,2)+RIGHT$(A$,3)
60 T=T+LEN(B$)+ASC(B$)
70 NEXT I
80 PRINT T
