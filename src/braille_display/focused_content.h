#pragma once
// What the braille display shows for the place the user is at, found from the
// focused widget alone, so no window needs to know about braille:
//   - in the main window: the screen rows, with the row the last PRINT wrote;
//   - in a multi-line edit (the screen review): its lines, caret line and column;
//   - in a one-line edit (the input dialog): its text and caret;
//   - on any other control: its spoken text (a button's caption, a slider's
//     label and value, a list's current item); in a message box its message
//     first, the focused button on the next line.
#include "braille_display/braille_line_window.h"

#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QWidget>

class FocusedContent : public QObject {
    Q_OBJECT
public:
    enum class Place { Screen, MultiLineEdit, LineEdit, Control };

    explicit FocusedContent(QObject* parent = nullptr);
    ~FocusedContent() override;

    Place place() const { return m_place; }
    QWidget* widget() const { return m_widget; }
    DisplayContent Content() const;

    // Puts the focused edit's caret at the position; false where there is
    // no caret to move.
    bool MoveCaret(const LinePosition& position);
    // The character after the caret of the focused edit, as the arrow keys
    // speak it ("\r" for the end of a line of several); empty at the end.
    QString CharacterAfterCaret() const;

signals:
    // The content may have changed (text, caret, value or focus).
    void changed();

private:
    void Follow(QWidget* now);

    Place m_place = Place::Screen;
    QPointer<QWidget> m_widget;
    QList<QMetaObject::Connection> m_connections;
};

// A caption as it is read: "&" marks are dropped, "&&" is one "&".
QString WithoutMnemonic(const QString& caption);
