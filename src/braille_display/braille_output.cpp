/*
 * Joins the focus tracker, the line window and the link. Any change of focused content refreshes
 * the window and sends its cells; so does any change of display width. A display key either moves
 * the window, routes the caret, or is posted to the focused widget as key events.
 */
#include "braille_display/braille_output.h"

#include "foundation/guard.h"
#include "input/speak_key.h"
#include "speech/speech_output.h"

#include <QApplication>
#include <QKeyEvent>

BrailleOutput::BrailleOutput(std::unique_ptr<BrailleLink> link, QObject* parent)
    : QObject(parent), m_link(std::move(link)) {
    connect(&m_focus, &FocusedContent::changed, this, [this] { Refresh(); });
    BrailleLink::Events events;
    events.widthChanged = [this](int cells) { Guarded([&] { OnWidthChanged(cells); }); };
    events.keyPressed = [this](const DisplayKey& key) { Guarded([&] { OnKey(key); }); };
    m_link->Start(this, std::move(events));
    // The first refresh loads the current content, but nothing is sent until a width arrives.
    Refresh();
}

// The link goes first: it stops posting to this object.
BrailleOutput::~BrailleOutput() {
    m_link.reset();
}

void BrailleOutput::SetCharacterSpeakerForTesting(CharacterSpeaker speaker) {
    m_speak = std::move(speaker);
}

void BrailleOutput::Refresh() {
    m_window.SetContent(m_focus.Content());
    Show();
}

void BrailleOutput::Show() {
    // With no display connected (width 0) nothing is sent to the link.
    if (m_window.width() > 0) m_link->Show(m_window.Cells());
}

void BrailleOutput::OnWidthChanged(int cells) {
    m_window.SetWidth(cells);
    Refresh();
}

void BrailleOutput::OnKey(const DisplayKey& key) {
    using Kind = DisplayKey::Kind;
    // Only a multi-line edit gets the line keys as arrow presses. The caret move they cause comes
    // back through FocusedContent's changed signal.
    const bool lines = m_focus.place() == FocusedContent::Place::MultiLineEdit;
    switch (key.kind) {
    case Kind::Route:
        // This returns without Show: a successful caret move refreshes through the changed signal.
        Route(key.cell);
        return;
    case Kind::PanLeft:
        m_window.PanLeft();
        break;
    case Kind::PanRight:
        m_window.PanRight();
        break;
    case Kind::LineUp:
        if (lines) return PostKey(Qt::Key_Up, Qt::NoModifier, QString());
        m_window.LineUp();
        break;
    case Kind::LineDown:
        if (lines) return PostKey(Qt::Key_Down, Qt::NoModifier, QString());
        m_window.LineDown();
        break;
    case Kind::Return:
        m_window.Return();
        break;
    case Kind::Typed:
        return PostKey(key.qtKey, key.modifiers, key.text);
    case Kind::None:
        return;
    }
    // Window moves call Show directly and not SetContent, so the panned position is kept.
    Show();
}

void BrailleOutput::Route(int cell) {
    // A cell outside the current width is ignored.
    if (cell < 0 || cell >= m_window.width()) return;
    if (!m_focus.MoveCaret(m_window.PositionAtCell(cell))) return;
    // As an arrow key: silence what is being said, then the character.
    if (Speech().SpeechReady) StopSpeech();
    const QString character = m_focus.CharacterAfterCaret();
    // At the end of the text nothing is spoken.
    if (character.isEmpty()) return;
    if (m_speak)
        m_speak(character);
    else
        SpeakKey(character);
}

// Keys reach the focused widget through the event queue, as the keyboard's
// do, so every key handler and event filter sees them.
void BrailleOutput::PostKey(int qtKey, Qt::KeyboardModifiers modifiers, const QString& text) {
    QWidget* target = QApplication::focusWidget();
    // Without a focused widget the key is dropped.
    if (!target) return;
    // Press and release are both queued, and Qt owns and deletes each posted event.
    QCoreApplication::postEvent(target, new QKeyEvent(QEvent::KeyPress, qtKey, modifiers, text));
    QCoreApplication::postEvent(target, new QKeyEvent(QEvent::KeyRelease, qtKey, modifiers, text));
}
