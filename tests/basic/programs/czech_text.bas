10 REM Texts are characters of the device's code page: one byte each
20 A$="Žluťoučký kůň"
30 PRINT A$;LEN(A$)
40 PRINT MID$(A$,2,4);ASC(A$);CHR$(154)
50 INPUT "Jméno";N$
60 PRINT "Ahoj, ";N$;LEN(N$)
