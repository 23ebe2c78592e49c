#pragma once
// What must be kept when a signal (a desktop logout, a closed terminal,
// Ctrl+C) ends the program: each part of the program that holds something
// the user would lose registers a keeper here, and the orderly end on a
// signal runs them all (on the GUI thread, never inside the signal) before
// the RAM image is saved and the process ends. A keeper writes what it holds
// somewhere the next start can offer it again (a recovery file); it must be
// quick and must not ask the user anything.
#include <functional>

// Returns an id for RemoveSignalExitKeeper.
int AddSignalExitKeeper(std::function<void()> keeper);
void RemoveSignalExitKeeper(int id);
// Runs every keeper, first registered first; an error in one is ignored so
// the others still run.
void RunSignalExitKeepers();
