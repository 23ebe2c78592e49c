10 REM Arithmetic in a loop: sums, products and a division
20 S=0
30 FOR I=1 TO 24000000
40 S=S+I*2-I/4
50 NEXT I
60 PRINT S
