// veltrabasic-run FILE.bas: runs a BASIC program in a terminal, on the same
// interpreter as the talking device, without speech or window.
#include "basic/terminal_console.h"
#include "foundation/resource_localizer.h"

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: veltrabasic-run FILE.bas\n");
        return 1;
    }
    SetCurrentLanguage(LanguageFromEnvironment());
    static char buffer[1 << 16];
    std::setvbuf(stdout, buffer, _IOFBF, sizeof buffer);
    return RunBasicFile(argv[1], stdin, stdout, stderr);
}
