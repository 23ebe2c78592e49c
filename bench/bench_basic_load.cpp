// The time to load a BASIC program of 1,000 lines, as LOAD and RUN do before
// the first statement runs: the text split into numbered lines
// (ProgramStore::FromText) and every line compiled (CompileProgram). The goal
// is under 10 ms. With a path argument it also writes the program there,
// with "1 END" first, so the command-line runner's start can be timed on it.
#include "basic/compiled/compiler.h"
#include "basic/program/program_store.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {
constexpr int kLines = 1000;
constexpr int kRounds = 200;

// Lines of the kinds programs of the late 1970s are made of, in turn; every
// jump lands on a line that exists.
std::string GeneratedProgram() {
    std::string text;
    const int last = kLines * 10;
    for (int i = 0; i < kLines - 1; ++i) {
        const int number = (i + 1) * 10;
        const std::string n = std::to_string(number);
        const std::string ahead = std::to_string(std::min(number + 20, last));
        std::string line;
        switch (i % 10) {
        case 0:
            line = "REM SECTION " + n + " OF THE PROGRAM";
            break;
        case 1:
            line = "A=A+1:B=B*2-A/3:C(I)=A^2+INT(RND(1)*6)";
            break;
        case 2:
            line = "IF A>" + n + " THEN " + ahead + " ELSE " + ahead;
            break;
        case 3:
            line = "PRINT \"VALUE\";A;TAB(10);B$;:PRINT LEFT$(N$,3)+MID$(N$,2,1)";
            break;
        case 4:
            line = "FOR J=1 TO 10 STEP 2:S=S+SQR(J)*SIN(J):NEXT J";
            break;
        case 5:
            line = "GOSUB " + std::to_string(last);
            break;
        case 6:
            line = "DATA 1,2,\"THREE\",4.5E3," + n;
            break;
        case 7:
            line = "ON A GOTO 10,20," + ahead + ":N$=\"NAME\"+STR$(A)";
            break;
        case 8:
            line = "DEF FNX(Q)=Q*Q+" + n + ":IF FNX(2)<>4 AND NOT B THEN PRINT FNX(3)";
            break;
        default:
            line = "INPUT \"ANSWER\";R$,R(A):READ D,E,F$,G,H";
            break;
        }
        text += n + " " + line + "\n";
    }
    text += std::to_string(last) + " RETURN\n";
    return text;
}
} // namespace

int main(int argc, char** argv) {
    const std::string text = GeneratedProgram();
    if (argc > 1) {
        std::ofstream(argv[1], std::ios::binary) << "1 END\n" << text;
    }
    std::vector<double> ms;
    std::size_t statements = 0;
    for (int round = 0; round < kRounds; ++round) {
        const auto start = std::chrono::steady_clock::now();
        ProgramStore store;
        store.FromText(text);
        SymbolTable symbols;
        const CompiledProgram program = CompileProgram(store, symbols);
        const auto end = std::chrono::steady_clock::now();
        statements = program.statements.size();
        ms.push_back(std::chrono::duration<double, std::milli>(end - start).count());
    }
    std::sort(ms.begin(), ms.end());
    std::printf("BASIC program load (%d lines, %zu statements, %zu bytes), %d rounds:\n", kLines,
                statements, text.size(), kRounds);
    std::printf("  median %.3f ms, p95 %.3f ms, worst %.3f ms (goal: under 10 ms)\n",
                ms[ms.size() / 2], ms[ms.size() * 95 / 100], ms.back());
    return 0;
}
