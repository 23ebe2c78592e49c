10 REM INPUT of strings and numbers; a wrong number is asked again
20 INPUT "YOUR NAME";N$
30 PRINT "HELLO ";N$
40 INPUT "TWO NUMBERS";A,B
50 PRINT "SUM";A+B
60 INPUT "AGE";G
70 PRINT "NEXT YEAR";G+1
80 INPUT "LIST";L$(1),L$(2),L(3)
90 PRINT L$(2);L$(1);L(3)
