#pragma once
// The input dialog's keyboard, without the widget: what a key says and sounds
// in the one-line edit box, where the caret is reported at the ends of the
// text, the word at the caret, and the braille chord typed there.
//
// Every function decides from the state it is given and returns the sounds
// and speech to perform afterwards. The dialog makes all changes (the edit
// box's own editing, an inserted chord, the edge flag) before it performs
// anything audible: speech waits run the event loop, and a key arriving
// inside such a wait then finds the line already as typed, so characters
// land in the order of their keys however the waits nest.
#include "input/words.h"

#include <QString>

#include <vector>

// The edit box as a key finds it: its text and the caret (the number of
// characters before it; the start of a selection).
struct EditLine {
    QString text;
    int caret = 0;
};

// One audible step of a key handler, performed in order.
struct KeyCue {
    enum Kind {
        Click,        // PlayClick(2)
        Beep,         // PlayBeep
        SpeakKey,     // SpeakKey(text): the echo of one character
        SpeakAndWait, // SpeakAndWait(text): a word or the whole line
        OpenReview,   // the screen review, modal
        SaveAndEnd,   // save the RAM image and end the process at once
    };
    Kind kind;
    QString text;

    bool operator==(const KeyCue& other) const = default;
};
using KeyCues = std::vector<KeyCue>;

// The keys as the handlers see them: a virtual-key code and the modifiers.
struct EditKey {
    int virtualKey = 0;
    bool alt = false;
    bool ctrl = false;
};

// The text a key produces under the keyboard state and layout of its event
// (the event's text): one or two characters as they are, anything else (no
// character, a dead key) empty; always empty for the key with code 191.
QString KeyToText(int virtualKey, const QString& eventText);

// Key down, before the edit box acts on the key. keyText is KeyToText of the
// key; emptyLineText what Alt+Up says for an empty box. (Stopping speech, the
// first thing every key does, is the caller's.)
KeyCues KeyDownCues(const EditKey& key, const EditLine& before, bool brailleKeyboard,
                    const QString& keyText, const QString& emptyLineText);

// Key up, after the edit box has acted and any chord has been inserted:
// caret reading and the sounds at the ends of the text. atedge says the caret
// has already been reported at an end; it is updated here.
KeyCues KeyUpCues(const EditKey& key, const EditLine& after, bool& atedge);

// The word from the character after the caret up to, not including, the
// next carriage return, blank or comma, or the end of the text. The word
// jumps (NextWordStart, PreviousWordStart) are in input/words.h.
QString WordAtCaret(const EditLine& line);

// Braille keyboard, key press of a key that produces a character: reads the
// chord of the keys held for this event, translates it from the prefix saved
// at the last release and keeps the translation in brltext. Returns the text
// to speak (its first character), empty for a prefix or an unknown chord.
// Whether the character is inserted is WithholdsCharacter's question.
QString BrailleKeyPress();
// With the braille keyboard on, characters from code 32 up are withheld from
// the edit box; control characters (Backspace, Enter) keep their effect.
bool WithholdsCharacter(QChar character);

// Braille keyboard, key release: the chord translated again from the saved
// prefix, the new prefix saved, the chord emptied, and the translation
// inserted at the caret of the line (the caret after it). Only the first
// release of a chord inserts; the others find the chord empty.
void BrailleKeyRelease(EditLine& line);
