/*
 * Tracks the focused widget and turns it into lines for the braille window. On every focus change,
 * Follow classifies the widget as the screen, a multi-line edit, a line edit or another control.
 * It then connects that widget's change signals to changed. Content reads the lines, the line of
 * interest and the caret according to that place. MoveCaret and CharacterAfterCaret act only on
 * the two edit places, for the routing keys.
 */
#include "braille_display/focused_content.h"

#include "runtime/screen.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTextBlock>

namespace {
FocusedContent::Place PlaceOf(QWidget* w) {
    // With no widget, or any widget inside a main window, the place is the program's screen, so
    // the screen's rows are shown instead of the widget's text.
    if (!w || qobject_cast<QMainWindow*>(w->window())) return FocusedContent::Place::Screen;
    if (qobject_cast<QPlainTextEdit*>(w)) return FocusedContent::Place::MultiLineEdit;
    if (qobject_cast<QLineEdit*>(w)) return FocusedContent::Place::LineEdit;
    return FocusedContent::Place::Control;
}

// A block's text without the carriage return of a CR LF line break.
QString BlockText(const QTextBlock& block) {
    QString text = block.text();
    // Only one trailing CR is removed.
    if (text.endsWith(QLatin1Char('\r'))) text.chop(1);
    return text;
}

QString LabelFor(QWidget* w) {
    // Every label in the widget's window is searched for one whose buddy is this widget. The first
    // match wins, and none gives an empty string.
    for (QLabel* label : w->window()->findChildren<QLabel*>())
        if (label->buddy() == w) return WithoutMnemonic(label->text());
    return QString();
}

QString ControlText(QWidget* w) {
    if (auto* button = qobject_cast<QAbstractButton*>(w)) return WithoutMnemonic(button->text());
    if (auto* slider = qobject_cast<QAbstractSlider*>(w)) {
        const QString label = LabelFor(w);
        const QString value = QString::number(slider->value());
        // A slider reads as its label, a space and its value, or just the value when no label
        // names it.
        return label.isEmpty() ? value : label + QLatin1Char(' ') + value;
    }
    if (auto* combo = qobject_cast<QComboBox*>(w)) return combo->currentText();
    if (auto* view = qobject_cast<QAbstractItemView*>(w))
        return view->currentIndex().data().toString();
    if (auto* label = qobject_cast<QLabel*>(w)) return WithoutMnemonic(label->text());
    // Other widgets fall back to their accessible name.
    return w->accessibleName();
}
} // namespace

QString WithoutMnemonic(const QString& caption) {
    QString out;
    out.reserve(caption.size());
    for (int i = 0; i < caption.size(); ++i) {
        // An '&' is dropped and the next character kept as it is: "&Save" gives "Save" and "&&"
        // gives "&". A trailing '&' stays.
        if (caption[i] == QLatin1Char('&') && i + 1 < caption.size()) ++i;
        out.append(caption[i]);
    }
    return out;
}

FocusedContent::FocusedContent(QObject* parent) : QObject(parent) {
    // Every focus change in the application goes to Follow with the newly focused widget.
    connect(qApp, &QApplication::focusChanged, this,
            [this](QWidget*, QWidget* now) { Follow(now); });
    // Screen changes are passed on only while the screen is the place shown.
    Screen().SetWatcher([this] {
        if (m_place == Place::Screen) emit changed();
    });
    Follow(QApplication::focusWidget());
}

FocusedContent::~FocusedContent() {
    // The watcher is cleared, since its lambda captures this object.
    Screen().SetWatcher({});
}

void FocusedContent::Follow(QWidget* now) {
    // Leaving the program for another one keeps the last place shown.
    if (!now && !QApplication::activeWindow() && m_widget) return;
    // The previous widget's signals are disconnected first, so only the current widget can emit
    // changed.
    for (const QMetaObject::Connection& c : m_connections)
        disconnect(c);
    m_connections.clear();
    m_widget = now;
    m_place = PlaceOf(now);
    auto changedSignal = [this] { emit changed(); };
    // The place test keeps an edit inside the main window on the screen path, with no edit signals
    // connected.
    if (auto* memo = qobject_cast<QPlainTextEdit*>(now); memo && m_place == Place::MultiLineEdit) {
        m_connections << connect(memo, &QPlainTextEdit::cursorPositionChanged, this, changedSignal)
                      << connect(memo, &QPlainTextEdit::textChanged, this, changedSignal);
    } else if (auto* edit = qobject_cast<QLineEdit*>(now); edit && m_place == Place::LineEdit) {
        m_connections << connect(edit, &QLineEdit::cursorPositionChanged, this, changedSignal)
                      << connect(edit, &QLineEdit::textChanged, this, changedSignal);
    } else if (m_place == Place::Control) {
        if (auto* slider = qobject_cast<QAbstractSlider*>(now))
            m_connections << connect(slider, &QAbstractSlider::valueChanged, this, changedSignal);
        if (auto* combo = qobject_cast<QComboBox*>(now))
            m_connections << connect(combo, &QComboBox::currentTextChanged, this, changedSignal);
        // A view without a selection model has no current-item signal to follow.
        if (auto* view = qobject_cast<QAbstractItemView*>(now); view && view->selectionModel())
            m_connections << connect(view->selectionModel(), &QItemSelectionModel::currentChanged,
                                     this, changedSignal);
    }
    // When the followed widget is destroyed, Follow runs again with no widget.
    if (now) m_connections << connect(now, &QObject::destroyed, this, [this] { Follow(nullptr); });
    // This is emitted on every follow, even when the same widget is focused again, so the display
    // refreshes after each focus change.
    emit changed();
}

DisplayContent FocusedContent::Content() const {
    DisplayContent content;
    QWidget* w = m_widget;
    // A missing widget is shown as the screen as well: its rows, with the last written row as the
    // line of interest and no caret.
    if (m_place == Place::Screen || !w) {
        content.lines = Screen().rows();
        content.line = Screen().lastWrittenRow();
    } else if (auto* memo = qobject_cast<QPlainTextEdit*>(w)) {
        const QTextDocument* doc = memo->document();
        content.lines.reserve(doc->blockCount());
        for (QTextBlock b = doc->begin(); b.isValid(); b = b.next())
            content.lines.append(BlockText(b));
        const QTextCursor caret = memo->textCursor();
        content.line = caret.blockNumber();
        // The caret is clamped to the line's length, because BlockText may have dropped a CR that
        // the cursor stands after.
        content.caret = std::min<int>(caret.positionInBlock(), content.lines[content.line].size());
    } else if (auto* edit = qobject_cast<QLineEdit*>(w)) {
        content.lines = QStringList{edit->text()};
        // A line edit is one line, so the line of interest stays 0.
        content.caret = edit->cursorPosition();
    } else if (auto* box = qobject_cast<QMessageBox*>(w->window())) {
        // A message box: its message, and below it the focused button.
        content.lines = QStringList{box->text(), ControlText(w)};
    } else {
        content.lines = QStringList{ControlText(w)};
    }
    return content;
}

bool FocusedContent::MoveCaret(const LinePosition& position) {
    QWidget* w = m_widget;
    if (auto* memo = qobject_cast<QPlainTextEdit*>(w); memo && m_place == Place::MultiLineEdit) {
        const QTextBlock block = memo->document()->findBlockByNumber(position.line);
        if (!block.isValid()) return false;
        QTextCursor caret = memo->textCursor();
        // The column is clamped to the block's text, so routing past the end puts the caret at the
        // end of the line.
        caret.setPosition(block.position() +
                          std::min<int>(position.column, BlockText(block).size()));
        memo->setTextCursor(caret);
        return true;
    }
    if (auto* edit = qobject_cast<QLineEdit*>(w); edit && m_place == Place::LineEdit) {
        if (position.line != 0) return false;
        edit->setCursorPosition(position.column);
        return true;
    }
    return false;
}

QString FocusedContent::CharacterAfterCaret() const {
    QWidget* w = m_widget;
    if (auto* memo = qobject_cast<QPlainTextEdit*>(w); memo && m_place == Place::MultiLineEdit) {
        const QTextDocument* doc = memo->document();
        const int at = memo->textCursor().position();
        // The last character of a QTextDocument is its closing paragraph separator, so at or past
        // it there is no character after the caret.
        if (at >= doc->characterCount() - 1) return QString();
        const QChar c = doc->characterAt(at);
        // A line break, or the CR of a CR LF line, is reported as "\r".
        if (c == QChar::ParagraphSeparator || c == QLatin1Char('\r')) return QStringLiteral("\r");
        return QString(c);
    }
    if (auto* edit = qobject_cast<QLineEdit*>(w); edit && m_place == Place::LineEdit)
        return edit->text().mid(edit->cursorPosition(), 1);
    return QString();
}
