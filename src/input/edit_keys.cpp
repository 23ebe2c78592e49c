/*
 * Turns edit-box keys into ordered lists of cues to perform, without touching the widget, and
 * keeps the braille chord state. KeyDownCues runs before the box edits and KeyUpCues after it. The
 * caller's atedge flag is carried between key-ups, so an end of the text is first reported and
 * then beeps on a repeated press. The braille pair shares the state from Braille(): a press
 * translates the chord for speech, and the release translates it again and inserts it.
 */
#include "input/edit_keys.h"

#include "input/braille_state.h"
#include "input/chord.h"
#include "input/key_codes.h"

#include <algorithm>

namespace {
// The character right of the caret, empty at the end of the text.
QString CharacterAfter(const EditLine& line) {
    // A caret outside 0..size, negative included, yields empty instead of indexing out of range.
    if (line.caret < 0 || line.caret >= line.text.size()) return QString();
    return QString(line.text[line.caret]);
}

} // namespace

QString KeyToText(int virtualKey, const QString& eventText) {
    if (virtualKey == vk::Oem2) return QString();
    // Lengths 1 and 2 pass through, so a character made of two UTF-16 units (a surrogate pair)
    // survives.
    if (eventText.size() == 1 || eventText.size() == 2) return eventText;
    return QString();
}

KeyCues KeyDownCues(const EditKey& key, const EditLine& before, bool brailleKeyboard,
                    const QString& keyText, const QString& emptyLineText) {
    KeyCues cues;
    if (key.virtualKey == vk::Back) {
        cues.push_back({KeyCue::Click, {}});
        // Backspace echoes the character it is about to remove, the one left of the caret; at
        // caret 0 there is none, so it beeps.
        if (before.caret > 0)
            cues.push_back({KeyCue::SpeakKey, QString(before.text[before.caret - 1])});
        else
            cues.push_back({KeyCue::Beep, {}});
    } else if (key.virtualKey == vk::Delete) {
        cues.push_back({KeyCue::Click, {}});
        // Delete echoes the character right of the caret; at the end of the text it beeps.
        if (before.caret < before.text.size())
            cues.push_back({KeyCue::SpeakKey, CharacterAfter(before)});
        else
            cues.push_back({KeyCue::Beep, {}});
    } else if (key.virtualKey == vk::Up && key.alt) {
        cues.push_back({KeyCue::SpeakAndWait, before.text.isEmpty() ? emptyLineText : before.text});
    } else if (!brailleKeyboard && !keyText.isEmpty()) {
        // Only keys not handled above reach this echo, and only with the braille keyboard off.
        cues.push_back({KeyCue::SpeakKey, keyText});
    }
    if ((key.virtualKey == vk::Up || key.virtualKey == vk::Down) && !key.alt)
        cues.push_back({KeyCue::OpenReview, {}});
    if (key.virtualKey == vk::F4 && key.alt) cues.push_back({KeyCue::SaveAndEnd, {}});
    return cues;
}

KeyCues KeyUpCues(const EditKey& key, const EditLine& after, bool& atedge) {
    KeyCues cues;
    // A caret beyond the text size also counts as the end.
    const bool atEnd = after.caret >= after.text.size();
    switch (key.virtualKey) {
    case vk::Left:
        // On an empty text the flag is set first, so the edge check below beeps on this very
        // press; with text "ab", Left to caret 0 reads "a" and sets atedge, and a second Left
        // reads "a" again and beeps.
        if (after.text.isEmpty())
            atedge = true;
        else if (key.ctrl)
            cues.push_back({KeyCue::SpeakAndWait, WordAtCaret(after)});
        else
            cues.push_back({KeyCue::SpeakKey, CharacterAfter(after)});
        // Arriving at the start is reported by the character alone; only a
        // further Left there beeps.
        if (after.caret > 0)
            atedge = false;
        else if (!atedge)
            atedge = true;
        else
            cues.push_back({KeyCue::Beep, {}});
        break;
    case vk::Right:
        // With text "ab", Right to caret 2 clicks and sets atedge; another Right clicks and beeps.
        if (!atEnd) {
            if (key.ctrl) {
                cues.push_back({KeyCue::SpeakAndWait, WordAtCaret(after)});
            } else {
                atedge = false;
                cues.push_back({KeyCue::SpeakKey, CharacterAfter(after)});
            }
        } else if (!atedge) {
            atedge = true;
            cues.push_back({KeyCue::Click, {}});
        } else {
            cues.push_back({KeyCue::Click, {}});
            cues.push_back({KeyCue::Beep, {}});
        }
        break;
    case vk::Home:
        // Home always reads the first character, which is empty on an empty text and is then
        // dropped below.
        cues.push_back({KeyCue::SpeakKey, CharacterAfter(after)});
        break;
    case vk::End:
        // End reports only by sound, a click then a beep, whatever the text.
        cues.push_back({KeyCue::Click, {}});
        cues.push_back({KeyCue::Beep, {}});
        break;
    default:
        break;
    }
    // Nothing to say is nothing to perform (an empty word, an empty text).
    std::erase_if(cues, [](const KeyCue& cue) {
        return (cue.kind == KeyCue::SpeakKey || cue.kind == KeyCue::SpeakAndWait) &&
               cue.text.isEmpty();
    });
    return cues;
}

QString WordAtCaret(const EditLine& line) {
    return WordFrom(line.text, line.caret);
}

QString BrailleKeyPress() {
    BrailleState& b = Braille();
    b.brltext.clear();
    b.brlchord.clear();
    ReadChord();
    // Starting from the prefix saved at the last release means that repeated presses of one chord
    // translate alike.
    b.brlprefix = b.brlsavedprefix;
    b.brltext = TranslateChord(b.brlchord);
    return b.brltext.left(1);
}

bool WithholdsCharacter(QChar character) {
    // Unicode 32 is the space, so only control characters below it reach the edit box.
    return character.unicode() >= 32;
}

void BrailleKeyRelease(EditLine& line) {
    BrailleState& b = Braille();
    b.brlprefix = b.brlsavedprefix;
    b.brltext = TranslateChord(b.brlchord);
    // Whatever brlprefix holds after TranslateChord becomes the saved prefix for the next chord.
    b.brlsavedprefix = b.brlprefix;
    b.brlchord.clear();
    if (b.brltext.isEmpty()) return;
    // The caret is clamped into 0..size, so with text "ab", caret 5 and translation "x" the line
    // becomes "abx" with caret 3.
    const int at = std::clamp(line.caret, 0, static_cast<int>(line.text.size()));
    line.text.insert(at, b.brltext);
    line.caret = at + static_cast<int>(b.brltext.size());
    b.brltext.clear();
}
