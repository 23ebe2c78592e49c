/*
 * Keeps the review opener in a function-local static, created on first use. Opening does nothing
 * while the opener is empty.
 */
#include "runtime/screen_review_opener.h"

namespace {
std::function<void()>& Opener() {
    static std::function<void()> opener;
    return opener;
}
} // namespace

void SetScreenReviewOpener(std::function<void()> opener) {
    Opener() = std::move(opener);
}

void OpenScreenReviewFromBelow() {
    if (Opener()) Opener()();
}
