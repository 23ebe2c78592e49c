10 REM hádání čísel: hra zařízení, napsaná v BASICu
20 PRINT "hádání čísel."
30 PRINT "myslím si číslo od jedné do sta. tvým úkolem je uhodnout toto číslo, napsat je a stisknout klávesu nový řádek."
40 PRINT "po vložení čísla ti řeknu buď přidej, což znamená, že musíš číslo zvětšit, nebo uber, což znamená, že musíš číslo zmenšit."
50 PRINT "napiš číslo, které si myslím"
60 T=0:S=INT(RND(1)*100)+1
70 T=T+1:INPUT G
80 IF G<S THEN PRINT "přidej":GOTO 70
90 IF G>S THEN PRINT "uber":GOTO 70
100 PRINT "uhodl jsi!"
110 PRINT "potřeboval jsi";T;"pokusů na uhodnutí myšleného čísla."
120 IF T<=10 THEN PRINT "gratuluji!!!"
130 PRINT "chceš hrát ještě jednou?"
140 PRINT "0 =ano, 1 =ne"
150 INPUT A
160 IF A=0 THEN 50
170 PRINT "konec programu."
