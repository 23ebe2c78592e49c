#pragma once
// Whether an Alt key is held down at this moment, asked of the window system
// rather than read from the order of key events: a window manager's close
// request (Alt+F4) can arrive before the Alt press when something between
// the keyboard and the program (a screen reader's key snooping) holds key
// events back.
#include <functional>
#include <optional>

// True or false under X (the server's keymap, every key that acts as Alt);
// nothing where the platform cannot tell (offscreen, Wayland).
std::optional<bool> AltKeyHeldNow();

// Replaces the window system's answer; an empty function restores it.
void SetAltKeyHeldQueryForTesting(std::function<std::optional<bool>()> query);
