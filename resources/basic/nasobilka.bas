10 REM malá násobilka: zeptá se na číslo a vypíše jeho násobky
20 INPUT "které číslo";N
30 FOR I=1 TO 10
40 PRINT I;"krát";N;"je";I*N
50 NEXT I
60 INPUT "další číslo, 0 = konec";N
70 IF N<>0 THEN 30
80 PRINT "konec."
