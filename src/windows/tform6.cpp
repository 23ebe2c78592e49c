#include "windows/tform6.h"

#include "foundation/guard.h"
#include "foundation/ram_image.h"
#include "foundation/resource_localizer.h"
#include "foundation/string_ids.h"
#include "input/key_codes.h"
#include "input/opening_window_keys.h"
#include "input/speak_key.h"
#include "runtime/screen.h"
#include "speech/screen_reader.h"
#include "speech/sound_cues.h"
#include "speech/speech_output.h"

#include <QFontDatabase>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBlock>

namespace {
constexpr int kEdgeClick = 16;
constexpr int kF2 = vk::F1 + 1;

bool g_reviewEdge = false;
bool g_reviewOpen = false;

void PlayReviewCue() {
    PlayNotes({300, 450}, 100, 5);
}
} // namespace

bool& ReviewEdge() {
    return g_reviewEdge;
}

TForm6::TForm6(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Form6"));
    resize(511, 381);

    virtualscrmemo = new QPlainTextEdit(this);
    virtualscrmemo->setObjectName(QStringLiteral("virtualscrmemo"));
    virtualscrmemo->setGeometry(0, 0, 500, 304);
    virtualscrmemo->setReadOnly(true);
    // A read-only text box has no keyboard caret unless asked for one; an
    // 80-column row stays one line.
    virtualscrmemo->setTextInteractionFlags(Qt::TextSelectableByKeyboard |
                                            Qt::TextSelectableByMouse);
    virtualscrmemo->setLineWrapMode(QPlainTextEdit::NoWrap);
    virtualscrmemo->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    virtualscrmemo->setTabChangesFocus(true);
    // The Menu key would open the text box's own untranslated menu, which
    // then takes the keys that follow.
    virtualscrmemo->setContextMenuPolicy(Qt::NoContextMenu);
    virtualscrmemo->installEventFilter(this);

    closebitbtn = new QPushButton(this);
    closebitbtn->setObjectName(QStringLiteral("closebitbtn"));
    closebitbtn->setGeometry(208, 320, 75, 25);
    closebitbtn->setFocusPolicy(Qt::NoFocus); // not reachable with Tab
    // Not the default button: Enter, which the read-only text box ignores,
    // must not close the review.
    closebitbtn->setDefault(false);
    closebitbtn->setAutoDefault(false);
    connect(closebitbtn, &QPushButton::clicked, this, &QDialog::reject);
}

void TForm6::FormCreate() {
    setWindowTitle(Str(kStrScreen));
    // The review's text is the screen, named as the main window's screen is.
    virtualscrmemo->setAccessibleName(Str(kStrScreen));
    closebitbtn->setText(Str(kStrClose));
}

void TForm6::SetReviewText(const QStringList& rows) {
    m_text = ReviewText(rows);
    QString text;
    for (const QString& row : rows)
        text += row + QLatin1Char('\n');
    virtualscrmemo->setPlainText(text);
    SetCaret({0, 0});
}

ReviewCaret TForm6::Caret() const {
    // With a selection the caret the program means is its start.
    const QTextCursor cursor = virtualscrmemo->textCursor();
    const QTextBlock block = virtualscrmemo->document()->findBlock(cursor.selectionStart());
    return {block.blockNumber(), cursor.selectionStart() - block.position()};
}

void TForm6::SetCaret(const ReviewCaret& caret) {
    const QTextBlock block = virtualscrmemo->document()->findBlockByNumber(caret.line);
    if (!block.isValid()) return;
    QTextCursor cursor(block);
    cursor.setPosition(block.position() + std::min(caret.column, block.length() - 1));
    virtualscrmemo->setTextCursor(cursor);
}

bool TForm6::virtualscrmemoKeyDown(int key, Qt::KeyboardModifiers shift) {
    if (Speech().SpeechReady) {
        StopSpeech();
        if (key == kF2) {
            const ReviewCaret caret = Caret();
            SpeakAndWait(Str(kStrLine) + QLatin1Char(' ') + QString::number(caret.line + 1) +
                         QStringLiteral(", ") + Str(kStrColumn) + QLatin1Char(' ') +
                         QString::number(caret.column + 1));
        }
    }
    if (key == vk::Escape) {
        reject();
        return true;
    }
    // Word jumps go from blank to blank, not over every punctuation run as
    // the text box's own would.
    if ((shift & Qt::ControlModifier) && (key == vk::Left || key == vk::Right)) {
        SetCaret(key == vk::Right ? m_text.NextWordStart(Caret())
                                  : m_text.PreviousWordStart(Caret()));
        return true;
    }
    return false;
}

void TForm6::EdgeTest(bool atEdge) {
    if (!atEdge) {
        g_reviewEdge = false;
    } else if (!g_reviewEdge) {
        g_reviewEdge = true;
    } else {
        PlayClick(kEdgeClick);
    }
}

void TForm6::virtualscrmemoKeyUp(int key, Qt::KeyboardModifiers shift) {
    if (!Speech().SpeechReady) return;
    const ReviewCaret caret = Caret();
    if (key == vk::Up || key == vk::Down) {
        EdgeTest(m_text.AtLineEdge(caret));
        const QString line = m_text.LineText(caret.line);
        SpeakAndWait(line.isEmpty() ? Str(kStrEmptyLine) : line);
        return;
    }
    if (key == vk::Left || key == vk::Right || key == vk::Home || key == vk::End) {
        EdgeTest(m_text.AtTextEdge(caret));
        if (m_text.IsEmpty()) return;
        if (shift & Qt::ControlModifier) {
            if (key == vk::Left || key == vk::Right) SpeakAndWait(m_text.WordAt(caret));
            return;
        }
        SpeakKey(m_text.CharacterRightOf(caret));
    }
}

bool TForm6::eventFilter(QObject* watched, QEvent* event) {
    if (watched != virtualscrmemo) return QDialog::eventFilter(watched, event);
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        bool eat = false;
        Guarded([&] {
            eat = virtualscrmemoKeyDown(VirtualKeyFromQtKey(key->key()), key->modifiers());
        });
        return eat;
    }
    if (event->type() == QEvent::KeyRelease) {
        auto* key = static_cast<QKeyEvent*>(event);
        // X repeats a held key as release and press pairs; only the real
        // release counts, as on a device.
        if (!key->isAutoRepeat())
            Guarded(
                [&] { virtualscrmemoKeyUp(VirtualKeyFromQtKey(key->key()), key->modifiers()); });
        return false;
    }
    return QDialog::eventFilter(watched, event);
}

void OpenVirtualScreen(TForm6& form) {
    if (Peek(kReviewLockAddress) == 1) return;
    if (g_reviewOpen) return;
    g_reviewOpen = true;
    struct Reset {
        ~Reset() { g_reviewOpen = false; }
    } reset;
    // The announcement invites the user to move at once: keys typed from
    // here on belong to the review, even before it has the keyboard.
    OpeningWindowKeys::instance().holdFor(&form);

    form.SetReviewText(Screen().rows());
    form.virtualscrmemo->setFocus();
    PlayReviewCue();
    // The title; a screen reader says it itself.
    if (!HandedOverToScreenReader()) SpeakNoWait(Str(kStrScreen));
    // Escape, the Close button and the close box are the only ways out, and
    // all of them cancel.
    const int result = form.exec();
    // Closed: Up or Down pressed during the closing cue and announcement
    // (right after Escape) opens the review again.
    g_reviewOpen = false;
    if (result != QDialog::Accepted) {
        PlayReviewCue();
        SpeakAndWait(Str(kStrEndOfScreen));
    }
}
