// The interface texts of the three languages, by index within a language block.
// Generated once from the translators' table; edit here when a text changes.
#include "foundation/string_table.h"

#include <iterator>

namespace {

// Entry i is the text with id 1000 + i. Its position must match the kStr constant of the same
// index, and each block runs from 0 to 84. An ampersand marks the Qt mnemonic letter of a menu
// item or control, and "%1" and "%2" are QString::arg placeholders. Entry 0 is the name
// GetLanguages shows, and entry 24 is the key echo file's name without ".eky".
const char* const k_czech[] = {
    "Čeština",                                                                   // 0
    "Překladač Veltra Basicu",                                                   // 1
    "&Program",                                                                  // 2
    "&Spustit",                                                                  // 3
    "Na&stavení",                                                                // 4
    "Prostř&edí",                                                                // 5
    "Provedené změny se projeví až poté, co znovu spustíte program.",            // 6
    "&Ok",                                                                       // 7
    "Zrušit",                                                                    // 8
    "&jazyk",                                                                    // 9
    "Nastavení prostředí",                                                       // 10
    "Nastavení hlasu",                                                           // 11
    "&Hlasy",                                                                    // 12
    "&Výška",                                                                    // 13
    "&Rychlost",                                                                 // 14
    "Hla&sitost",                                                                // 15
    "Zvolit hl&as",                                                              // 16
    "Za&vřít",                                                                   // 17
    "Používání hlasu není povoleno. Povolit jej můžete v menu Nastavení/Zvuky.", // 18
    "Hlas vybrán.",                                                              // 19
    "&Zvuky",                                                                    // 20
    "Nastavení zvuků",                                                           // 21
    "Povolit &hlas",                                                             // 22
    "Vlož data",                                                                 // 23
    "czech",                                                                     // 24
    "hotovo",                                                                    // 25
    "Obrazovka",                                                                 // 26
    "Používat hlas SA&PI5",                                                      // 27
    "H&lasitost zvuků",                                                          // 28
    "prázdný řádek",                                                             // 29
    "konec obrazovky",                                                           // 30
    "řádek",                                                                     // 31
    "sloupec",                                                                   // 32
    "Kon&ec",                                                                    // 33
    "Ná&pověda",                                                                 // 34
    "O progr&amu",                                                               // 35
    "O programu",                                                                // 36
    "verze",                                                                     // 37
    "&Hlas",                                                                     // 38
    "Zvuky &Veltry",                                                             // 39
    "Nelze povolit hlas. Žádné hlasy nejsou k dispozici.",                       // 40
    "Obrazovka je plná.",                                                        // 41
    "Nelze nalézt soubor",                                                       // 42
    "Nelze nalézt hlas uvedený v ini souboru:",                                  // 43
    "Prosím přepiš",                                                             // 44
    "U&končit program",                                                          // 45
    "&Braillská klávesnice",                                                     // 46
    "Paměť programu (ram.dat) nelze uložit. Ukončit program bez uložení?",       // 47
    "Ukončit bez uložení",                                                       // 48
    "Zůstat v programu",                                                         // 49
    "%1 na řádku %2",                                                            // 50
    "Přerušeno",                                                                 // 51
    "Chyba syntaxe",                                                             // 52
    "Neexistující číslo řádku",                                                  // 53
    "RETURN bez GOSUB",                                                          // 54
    "NEXT bez FOR",                                                              // 55
    "Došla data",                                                                // 56
    "Nepřípustná hodnota",                                                       // 57
    "Přetečení",                                                                 // 58
    "Nedostatek paměti",                                                         // 59
    "Chybný index",                                                              // 60
    "Pole už má rozměr",                                                         // 61
    "Dělení nulou",                                                              // 62
    "Nesouhlasí typ",                                                            // 63
    "Příliš dlouhý řetězec",                                                     // 64
    "Příliš složitý výraz",                                                      // 65
    "Nedefinovaná funkce",                                                       // 66
    "Nelze pokračovat",                                                          // 67
    "Nelze zadat přímo",                                                         // 68
    "&BASIC",                                                                    // 69
    "řádek %1 nahrazen",                                                         // 70
    "řádek %1 smazán",                                                           // 71
    "řádek %1 neexistuje",                                                       // 72
    "Chybný název souboru",                                                      // 73
    "uloženo",                                                                   // 74
    "nahráno",                                                                   // 75
    "žádné programy",                                                            // 76
    "smazané řádky: %1",                                                         // 77
    "Neuložený program byl uschován. Vrátíte ho příkazem %1",                    // 78
    "Čtečka &obrazovky",                                                         // 79
    "&Automaticky",                                                              // 80
    "&Vždy",                                                                     // 81
    "&Nikdy",                                                                    // 82
    "Žádné hlasy nejsou k dispozici.",                                           // 83
    "Zvukové zařízení nelze otevřít. Zvuky a hlas programu nejsou slyšet.",      // 84
};

// Entry i is the text with id 2000 + i, in the same order and with the same count as the Czech
// block. A new text must be appended here at the index it gets in the other two blocks.
const char* const k_english[] = {
    "English",                                                                          // 0
    "Veltra Basic Interpreter",                                                         // 1
    "&Program",                                                                         // 2
    "&Start",                                                                           // 3
    "&Settings",                                                                        // 4
    "&Environment",                                                                     // 5
    "Your changes will be applied after you restart the program.",                      // 6
    "&OK",                                                                              // 7
    "Cancel",                                                                           // 8
    "&Language",                                                                        // 9
    "environment settings",                                                             // 10
    "Voice settings",                                                                   // 11
    "&Voices",                                                                          // 12
    "&Pitch",                                                                           // 13
    "&Speed",                                                                           // 14
    "Vo&lume",                                                                          // 15
    "&Choose voice",                                                                    // 16
    "&Close",                                                                           // 17
    "The voice is turned off. You can turn it on in the Sounds dialog, menu Settings",  // 18
    "Voice selected.",                                                                  // 19
    "&Sounds",                                                                          // 20
    "Sounds settings",                                                                  // 21
    "Use the &voice",                                                                   // 22
    "Enter data",                                                                       // 23
    "english",                                                                          // 24
    "ready",                                                                            // 25
    "Screen",                                                                           // 26
    "Use SA&PI5 voice",                                                                 // 27
    "Sound vo&lume",                                                                    // 28
    "empty line",                                                                       // 29
    "end of screen",                                                                    // 30
    "line",                                                                             // 31
    "column",                                                                           // 32
    "&Exit",                                                                            // 33
    "Hel&p",                                                                            // 34
    "&About",                                                                           // 35
    "About",                                                                            // 36
    "version",                                                                          // 37
    "&Voice",                                                                           // 38
    "&Veltra sounds",                                                                   // 39
    "Can't allow voice, no voices are available",                                       // 40
    "The screen is full.",                                                              // 41
    "Can't find the file",                                                              // 42
    "Can't find the voice specified in the ini file:",                                  // 43
    "Please retype",                                                                    // 44
    "E&xit program",                                                                    // 45
    "&Braille keyboard",                                                                // 46
    "The program's memory (ram.dat) could not be saved. Quit without saving?",          // 47
    "Quit without saving",                                                              // 48
    "Stay in the program",                                                              // 49
    "%1 in %2",                                                                         // 50
    "Break",                                                                            // 51
    "Syntax error",                                                                     // 52
    "Undefined line number",                                                            // 53
    "RETURN without GOSUB",                                                             // 54
    "NEXT without FOR",                                                                 // 55
    "Out of data",                                                                      // 56
    "Illegal quantity",                                                                 // 57
    "Overflow",                                                                         // 58
    "Out of memory",                                                                    // 59
    "Bad subscript",                                                                    // 60
    "Redimensioned array",                                                              // 61
    "Division by zero",                                                                 // 62
    "Type mismatch",                                                                    // 63
    "String too long",                                                                  // 64
    "Formula too complex",                                                              // 65
    "Undefined function",                                                               // 66
    "Can't continue",                                                                   // 67
    "Illegal direct",                                                                   // 68
    "&BASIC",                                                                           // 69
    "line %1 replaced",                                                                 // 70
    "line %1 deleted",                                                                  // 71
    "no line %1",                                                                       // 72
    "Bad file name",                                                                    // 73
    "saved",                                                                            // 74
    "loaded",                                                                           // 75
    "no programs",                                                                      // 76
    "lines deleted: %1",                                                                // 77
    "A program that was not saved has been kept. %1 brings it back",                    // 78
    "Screen &reader",                                                                   // 79
    "&Automatic",                                                                       // 80
    "A&lways",                                                                          // 81
    "&Never",                                                                           // 82
    "No voices are available.",                                                         // 83
    "No sound device could be opened. The program's sounds and voice cannot be heard.", // 84
};

// Entry i is the text with id 3000 + i, in the same order as the other two blocks. A missing entry
// at the end would make that index read as an empty string in this language only.
const char* const k_slovak[] = {
    "Slovenčina",                                                                   // 0
    "Prekladač Veltra Basicu",                                                      // 1
    "&Program",                                                                     // 2
    "&Spustiť",                                                                     // 3
    "Na&stavenia",                                                                  // 4
    "Prostr&edie",                                                                  // 5
    "Vykonané zmeny sa prejavia až po najbližšom spustení programu.",               // 6
    "&Ok",                                                                          // 7
    "Zrušiť",                                                                       // 8
    "&jazyk",                                                                       // 9
    "Nastavenie prostredia",                                                        // 10
    "Nastavenie hlasu",                                                             // 11
    "&Hlasy",                                                                       // 12
    "&Výška",                                                                       // 13
    "&Rýchlosť",                                                                    // 14
    "Hla&sitosť",                                                                   // 15
    "Zvoliť hl&as",                                                                 // 16
    "Za&vrieť",                                                                     // 17
    "Používanie hlasu nie je povolené. Povoliť ho môžete v menu Nastavenia/Zvuky.", // 18
    "Hlas vybratý.",                                                                // 19
    "&Zvuky",                                                                       // 20
    "Nastavenie zvukov",                                                            // 21
    "Povoliť &hlas",                                                                // 22
    "Vlož data",                                                                    // 23
    "slovak",                                                                       // 24
    "hotovo",                                                                       // 25
    "Obrazovka",                                                                    // 26
    "Používať hlas SA&PI5",                                                         // 27
    "H&lasitosť zvukov",                                                            // 28
    "prázdny riadok",                                                               // 29
    "koniec obrazovky",                                                             // 30
    "riadok",                                                                       // 31
    "stĺpec",                                                                       // 32
    "Koni&ec",                                                                      // 33
    "&Pomoc",                                                                       // 34
    "O progr&ame",                                                                  // 35
    "O programe",                                                                   // 36
    "verzia",                                                                       // 37
    "&Hlas",                                                                        // 38
    "Zvuky &Veltry",                                                                // 39
    "Nie je možné povoliť hlas. Žiadne hlasy nie sú k dispozícii.",                 // 40
    "Obrazovka je plná.",                                                           // 41
    "Nie je možné nájsť súbor",                                                     // 42
    "Nie je možné nájsť hlas, uvedený v ini súbore:",                               // 43
    "Prosím prepíš",                                                                // 44
    "U&končiť program",                                                             // 45
    "&Braillská klávesnica",                                                        // 46
    "Pamäť programu (ram.dat) nie je možné uložiť. Ukončiť program bez uloženia?",  // 47
    "Ukončiť bez uloženia",                                                         // 48
    "Zostať v programe",                                                            // 49
    "%1 na riadku %2",                                                              // 50
    "Prerušené",                                                                    // 51
    "Chyba syntaxe",                                                                // 52
    "Neexistujúce číslo riadku",                                                    // 53
    "RETURN bez GOSUB",                                                             // 54
    "NEXT bez FOR",                                                                 // 55
    "Došli dáta",                                                                   // 56
    "Neprípustná hodnota",                                                          // 57
    "Pretečenie",                                                                   // 58
    "Nedostatok pamäte",                                                            // 59
    "Chybný index",                                                                 // 60
    "Pole už má rozmer",                                                            // 61
    "Delenie nulou",                                                                // 62
    "Nesúhlasí typ",                                                                // 63
    "Príliš dlhý reťazec",                                                          // 64
    "Príliš zložitý výraz",                                                         // 65
    "Nedefinovaná funkcia",                                                         // 66
    "Nedá sa pokračovať",                                                           // 67
    "Nedá sa zadať priamo",                                                         // 68
    "&BASIC",                                                                       // 69
    "riadok %1 nahradený",                                                          // 70
    "riadok %1 zmazaný",                                                            // 71
    "riadok %1 neexistuje",                                                         // 72
    "Chybný názov súboru",                                                          // 73
    "uložené",                                                                      // 74
    "nahrané",                                                                      // 75
    "žiadne programy",                                                              // 76
    "zmazané riadky: %1",                                                           // 77
    "Neuložený program bol odložený. Vrátite ho príkazom %1",                       // 78
    "Čítačka &obrazovky",                                                           // 79
    "&Automaticky",                                                                 // 80
    "&Vždy",                                                                        // 81
    "&Nikdy",                                                                       // 82
    "Žiadne hlasy nie sú k dispozícii.",                                            // 83
    "Zvukové zariadenie nie je možné otvoriť. Zvuky a hlas programu nie je počuť.", // 84
};

} // namespace

// Lookup takes the first block whose range holds an id. A block therefore needs fewer than 1000
// entries, or its range would run into the next base. GetLanguages lists bases 1000, 2000, … and
// stops at the first gap, so a new language needs the next multiple of 1000.
const StringBlock kStringBlocks[] = {
    {1000, k_czech, std::size(k_czech)},
    {2000, k_english, std::size(k_english)},
    {3000, k_slovak, std::size(k_slovak)},
};
// Derived with std::size, so appending a block to the array updates the count that Lookup scans.
const std::size_t kStringBlockCount = std::size(kStringBlocks);
