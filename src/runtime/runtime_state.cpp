/*
 * Holds the one process-wide RuntimeState; ResetRuntimeState replaces it with a
 * default-constructed value.
 */
#include "runtime/runtime_state.h"

namespace {
RuntimeState g_runtime;
}

RuntimeState& Runtime() {
    return g_runtime;
}

void ResetRuntimeState() {
    g_runtime = RuntimeState();
}
