/*
 * Speaks the echo of a typed character. A short tone comes first for a capital letter. The desktop
 * voice speaks asynchronously if it is active; otherwise the chosen voice speaks and waits.
 */
#include "input/speak_key.h"

#include "foundation/settings.h"
#include "input/key_echo.h"
#include "speech/screen_reader.h"
#include "speech/sound_cues.h"
#include "speech/speech_output.h"

void SpeakKey(const QString& text) {
    if (!Speech().SpeechReady) return;
    // The character 0 is what a suppressed key press leaves: nothing to say.
    if (text.isEmpty() || text == QString(QChar(0))) return;
    if (text.size() == 1 && IsCapitalLetter(text[0], 2)) PlayNotes({2000}, 20, 1);
    const QString echo = FindKeyEcho(text[0]);
    // A character without an echo stays silent apart from any capital tone.
    if (echo.isEmpty()) return;
    if (DesktopVoiceSpeaks()) {
        DesktopVoiceSpeak(echo, SVSFlagsAsync | SVSFIsXML);
        return;
    }
    ChosenVoiceSpeakAndWait(echo);
}
