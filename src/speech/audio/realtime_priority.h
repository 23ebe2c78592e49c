#pragma once
// Realtime scheduling for the threads on the audio path (the sound output's
// callback, the program's own audio clock, speech synthesis): a key's echo
// must not wait behind every other process on a busy machine. SDL asks for
// it as desktop audio servers do: SCHED_RR directly where the process may
// (a capability or RLIMIT_RTPRIO), else of RealtimeKit over D-Bus. Where
// neither is allowed the thread runs as before, and standard error says so
// once per process.
#include <functional>

// Asks for realtime scheduling for the calling thread (once per thread; a
// thread already realtime stays as it is). True when it runs realtime.
bool MakeThisThreadRealtime();

// The line standard error gets when a thread could not be made realtime.
const char* RealtimeRefusedLine();

// Replaces the request (tests: one that is refused); empty restores SDL's.
void SetRealtimeRequestForTesting(std::function<bool()> request);
