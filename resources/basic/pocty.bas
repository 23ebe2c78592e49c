10 REM počty: příklady na sčítání a násobení, na konci hodnocení
20 INPUT "jak se jmenuješ";J$
30 PRINT "ahoj ";J$;", dostaneš pět příkladů."
40 D=0
50 FOR K=1 TO 5
60 A=INT(RND(1)*10)+1:B=INT(RND(1)*10)+1
70 ON INT(RND(1)*2)+1 GOSUB 200,300
80 INPUT O
90 IF O=V THEN PRINT "správně":D=D+1:GOTO 110
100 PRINT "chyba, správně je";V
110 NEXT K
120 PRINT J$;", máš";D;"správně z pěti."
130 END
200 PRINT "kolik je";A;"plus";B:V=A+B:RETURN
300 PRINT "kolik je";A;"krát";B:V=A*B:RETURN
