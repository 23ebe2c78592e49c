/*
 * Keeps the keepers in a map keyed by a rising id, so std::map's key order runs them in
 * registration order.
 */
#include "foundation/signal_exit_keepers.h"

#include <map>

namespace {
std::map<int, std::function<void()>> g_keepers;
// Ids start at 1 and only grow, so a removed id is never handed out again.
int g_nextKeeperId = 1;
} // namespace

int AddSignalExitKeeper(std::function<void()> keeper) {
    const int id = g_nextKeeperId++;
    g_keepers[id] = std::move(keeper);
    return id;
}

void RemoveSignalExitKeeper(int id) {
    g_keepers.erase(id);
}

void RunSignalExitKeepers() {
    // A copy: a keeper may remove itself.
    const auto keepers = g_keepers;
    for (const auto& [id, keeper] : keepers) {
        // Every exception is swallowed so that one failing keeper cannot stop the rest.
        try {
            keeper();
        } catch (...) {
        }
    }
}
