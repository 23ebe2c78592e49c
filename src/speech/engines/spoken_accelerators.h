#pragma once
// Captions carry the accelerator marker "&" before the letter of their
// accelerator ("&Ok", "U&končit program"). Handed to a synthesizer as they
// are, the marker is read aloud ("u ampersand končit") and breaks the word a
// listener has to recognise. The engines therefore pass plain text through
// this rendering first; the transcript keeps the text as it was handed in.
#include <QString>

// The text with every "&" that stands directly before a letter or digit
// removed, and every "&&" made one "&" (which is then spoken). An "&" before
// anything else, or at the end, stays and is spoken ("Tom & Jerry").
QString SilenceAcceleratorMarkers(const QString& text);
