#pragma once
// Message boxes said aloud: a blind user cannot read a box, so its text is
// spoken as it opens, without waiting, and written to the speech transcript.
#include <QString>

// Speaks the text through whichever voice exists now: the desktop voice when
// it is the chosen back-end, else the chosen-voice engine, else the desktop
// voice. During start-up, before the voice dialog's speech set-up, that
// set-up is done here so the desktop voice can say it. Writes the text to
// the transcript as a "message" line in any case. Never raises.
void SpeakMessage(const QString& text);
