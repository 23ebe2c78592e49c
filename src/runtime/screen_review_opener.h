#pragma once
// The screen review window stands above the runtime; the input dialog opens
// it through this seam, which the top of the program installs.
#include <functional>

// Installs what opens the review (empty removes it).
void SetScreenReviewOpener(std::function<void()> opener);
// Opens the review; does nothing while no opener is installed.
void OpenScreenReviewFromBelow();
