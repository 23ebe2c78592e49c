#pragma once
// Message boxes said aloud: a blind user cannot read a box, so its text is
// spoken as it opens, without waiting, and written to the speech transcript.
#include "speech/engines/tts_interfaces.h"

#include <QString>
#include <functional>
#include <memory>

// Speaks the text at once through a voice that is heard: the desktop voice
// when it is the chosen back-end, else the chosen-voice engine, else the
// desktop voice. Where no voice exists yet (start-up) or the desktop voice
// is not known to be heard (a speech daemon that cannot play, or that has
// stopped answering), the message voice says it: espeak-ng in the interface
// language, made on first use. Where the program's own sound device could
// not be opened, the chosen voice is silent: the message voice says it, and
// tries speech-dispatcher (the desktop's own sound) first. Writes the text to
// the transcript as a "message" line in any case. Never raises.
void SpeakMessage(const QString& text);

// How the message voice is made (tests install a recording one); an empty
// maker restores espeak-ng. Releases a message voice made before.
void SetMessageVoiceMaker(std::function<std::shared_ptr<ISpeechVoice>()> maker);
// Releases the message voice (shut-down and tests).
void ReleaseMessageVoice();
