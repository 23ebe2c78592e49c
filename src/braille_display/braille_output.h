#pragma once
// The screen on the braille display: shows what the focused place holds
// through a window as wide as the display, and acts on the display's keys.
//   - routing keys put the caret of the focused edit on that cell and speak
//     the character there, as the arrow keys do;
//   - line keys act as Up and Down in a multi-line edit (the review window,
//     with its speech and edge click), elsewhere they move the window;
//   - panning keys move the window along the line and on to the next;
//   - the display's keyboard types into the focused widget as keys do.
#include "braille_display/braille_line_window.h"
#include "braille_display/braille_link.h"
#include "braille_display/focused_content.h"

#include <QObject>

#include <functional>
#include <memory>

class BrailleOutput : public QObject {
public:
    explicit BrailleOutput(std::unique_ptr<BrailleLink> link, QObject* parent = nullptr);
    ~BrailleOutput() override;

    const BrailleLineWindow& window() const { return m_window; }
    const FocusedContent& focus() const { return m_focus; }

    // How a routed-to character is spoken: the key echo by default.
    using CharacterSpeaker = std::function<void(const QString& character)>;
    void SetCharacterSpeakerForTesting(CharacterSpeaker speaker);

    // The handlers of the link's events (public for tests of the keys).
    void OnWidthChanged(int cells);
    void OnKey(const DisplayKey& key);

private:
    void Refresh();
    void Show();
    void Route(int cell);
    void PostKey(int qtKey, Qt::KeyboardModifiers modifiers, const QString& text);

    FocusedContent m_focus;
    BrailleLineWindow m_window;
    CharacterSpeaker m_speak;
    std::unique_ptr<BrailleLink> m_link;
};
