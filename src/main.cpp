/*
 * Hands the command-line arguments to the application's run function and returns its result as the
 * exit code.
 */
#include "shell/app_entry.h"

int main(int argc, char** argv) {
    return RunVeltraBasic(argc, argv);
}
