#include "input/alt_key_now.h"

#include <QGuiApplication>

#include <X11/Xlib.h>

namespace {
std::function<std::optional<bool>()>& TestQuery() {
    static std::function<std::optional<bool>()> query;
    return query;
}

// Every keycode the server maps to the Alt modifier (Mod1: Alt_L, Alt_R and
// Meta on the usual layouts), checked against the keys down now.
bool AltHeldOn(Display* display) {
    char keys[32] = {};
    XQueryKeymap(display, keys);
    XModifierKeymap* map = XGetModifierMapping(display);
    if (map == nullptr) return false;
    bool held = false;
    for (int i = 0; i < map->max_keypermod && !held; ++i) {
        const KeyCode code = map->modifiermap[Mod1MapIndex * map->max_keypermod + i];
        if (code != 0 && (keys[code / 8] & (1 << (code % 8))) != 0) held = true;
    }
    XFreeModifiermap(map);
    return held;
}
} // namespace

std::optional<bool> AltKeyHeldNow() {
    if (TestQuery()) return TestQuery()();
    auto* app = qGuiApp;
    if (app == nullptr) return std::nullopt;
    auto* x11 = app->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 == nullptr || x11->display() == nullptr) return std::nullopt;
    return AltHeldOn(x11->display());
}

void SetAltKeyHeldQueryForTesting(std::function<std::optional<bool>()> query) {
    TestQuery() = std::move(query);
}
