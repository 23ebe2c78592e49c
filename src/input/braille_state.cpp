/*
 * Hands out the one process-wide BrailleState, created on first use.
 */
#include "input/braille_state.h"

BrailleState& Braille() {
    static BrailleState state;
    return state;
}
