#include "runtime/tform2.h"

#include "foundation/guard.h"
#include "foundation/ram_image.h"
#include "foundation/resource_localizer.h"
#include "foundation/settings.h"
#include "foundation/string_ids.h"
#include "foundation/ui_services.h"
#include "input/alt_key_now.h"
#include "input/braille_state.h"
#include "input/key_codes.h"
#include "input/key_state.h"
#include "input/speak_key.h"
#include "runtime/runtime_state.h"
#include "runtime/screen_review_opener.h"
#include "speech/focus_enter.h"
#include "speech/screen_reader.h"
#include "speech/sound_cues.h"
#include "speech/speech_output.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
EditKey KeyOf(const QKeyEvent& event) {
    return {VirtualKeyFromQtKey(event.key()), event.modifiers().testFlag(Qt::AltModifier),
            event.modifiers().testFlag(Qt::ControlModifier)};
}

EditLine LineOf(const QLineEdit& box) {
    return {box.text(), box.hasSelectedText() ? box.selectionStart() : box.cursorPosition()};
}

// Tab and Enter belong to the dialog (focus, default button): the edit box
// never handles them.
bool IsDialogKey(int qtKey) {
    return qtKey == Qt::Key_Tab || qtKey == Qt::Key_Backtab || qtKey == Qt::Key_Return ||
           qtKey == Qt::Key_Enter;
}

// Handed over to a screen reader, the box's echoes are its to say: the typed
// character, the one deleted, the one or the word the caret reaches. Clicks,
// beeps, Alt+Up's reading of the line and the review stay.
KeyCues WithoutEchoes(KeyCues cues, bool wordsToo) {
    if (!HandedOverToScreenReader()) return cues;
    std::erase_if(cues, [wordsToo](const KeyCue& cue) {
        return cue.kind == KeyCue::SpeakKey || (wordsToo && cue.kind == KeyCue::SpeakAndWait);
    });
    return cues;
}

// The characters a key press delivers to the box; Delete's text (DEL) is no
// typed character.
QString TypedCharacters(const QKeyEvent& event) {
    const QString text = event.text();
    return text == QString(QChar(0x7F)) ? QString() : text;
}
} // namespace

TForm2::TForm2(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Form2"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    resize(379, 71);

    auto* edit = new KeyedLineEdit(this);
    edit->keyPressHandler = [this](QKeyEvent* event, const KeyedLineEdit::EditNow& editNow) {
        inputeditKeyEvent(event, editNow);
    };
    edit->keyReleaseHandler = [this](QKeyEvent* event) { inputeditKeyUp(event); };
    inputedit = edit;
    inputedit->setObjectName(QStringLiteral("inputedit"));
    // The Menu key stops speech like any other key; the box's own
    // untranslated menu would take the keys that follow.
    inputedit->setContextMenuPolicy(Qt::NoContextMenu);
    Enterbitbtn = new QPushButton(this);
    Enterbitbtn->setObjectName(QStringLiteral("Enterbitbtn"));
    Enterbitbtn->setDefault(true);
    exitprogrambtn = new QPushButton(this);
    exitprogrambtn->setObjectName(QStringLiteral("exitprogrambtn"));

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Enterbitbtn);
    buttons->addWidget(exitprogrambtn);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(inputedit);
    layout->addLayout(buttons);
    setTabOrder(inputedit, Enterbitbtn);
    setTabOrder(Enterbitbtn, exitprogrambtn);

    // Focus moving between the controls, not the window being re-activated.
    OnFocusEnter(inputedit, [this] { inputeditEnter(); });
    OnFocusEnter(Enterbitbtn, [this] { EnterbitbtnEnter(); });
    OnFocusEnter(exitprogrambtn, [this] { exitprogrambtnEnter(); });
    connect(Enterbitbtn, &QPushButton::clicked, this, [this] {
        if (takesLineInPlace && takesLineInPlace(inputedit->text())) {
            inputedit->clear();
            inputedit->setFocus();
            return;
        }
        accept();
    });
    connect(exitprogrambtn, &QPushButton::clicked, this, [this] { exitprogrambtnClick(); });
    connect(this, &QDialog::finished, this, [this] { FormClose(); });
}

void TForm2::FormCreate() {
    setWindowTitle(Str(kStrEnterData));
    // A screen reader names the box by the dialog's prompt, not just "text".
    inputedit->setAccessibleName(Str(kStrEnterData));
    Enterbitbtn->setText(Str(kStrOk));
    exitprogrambtn->setText(Str(kStrEndProgram));
    Braille().brlsavedprefix.clear();
}

std::optional<QString> TForm2::AskForLine() {
    return AskForLine(QString(), 0);
}

std::optional<QString> TForm2::AskForLine(const QString& text, int caret) {
    inputedit->setText(text);
    inputedit->setCursorPosition(caret);
    inputedit->setFocus();
    KeyStateTracker::instance().forgetAltPress();
    if (exec() != QDialog::Accepted) return std::nullopt;
    return inputedit->text();
}

void TForm2::inputeditEnter() {
    Braille().brlprefix.clear();
    // The focus arriving as the dialog opens says nothing.
    if (!Runtime().dialogentered) {
        Runtime().dialogentered = true;
        return;
    }
    StopSpeech();
    const QString text = inputedit->text();
    SpeakControlAndWait(text.isEmpty() ? Str(kStrEmptyLine) : text);
}

void TForm2::ButtonEnter(QPushButton* button) {
    StopSpeech();
    Runtime().dialogentered = true;
    // The caption as it stands, "&" included.
    SpeakControlAndWait(button->text());
}

void TForm2::EnterbitbtnEnter() {
    ButtonEnter(Enterbitbtn);
}

void TForm2::exitprogrambtnEnter() {
    ButtonEnter(exitprogrambtn);
}

void TForm2::exitprogrambtnClick() {
    SaveAndEnd();
}

void TForm2::FormClose() {
    Runtime().dialogentered = false;
    Braille().brlprefix.clear();
}

void TForm2::inputeditKeyEvent(QKeyEvent* event, const KeyedLineEdit::EditNow& edit) {
    if (IsDialogKey(event->key())) {
        edit();
        return;
    }
    KeyCues cues = WithoutEchoes(inputeditKeyDown(event), false);
    bool withheld = false;
    if (!TypedCharacters(*event).isEmpty()) {
        const KeyCues pressCues = inputeditKeyPress(event, withheld);
        cues.insert(cues.end(), pressCues.begin(), pressCues.end());
    }
    // The box edits before anything is played or said: a key that arrives
    // while this key is spoken then lands after this key's character.
    if (!withheld) edit();
    PerformKeyCues(cues);
}

void TForm2::PerformKeyCues(const KeyCues& cues) {
    for (const KeyCue& cue : cues) {
        switch (cue.kind) {
        case KeyCue::Click:
            PlayClick(2);
            break;
        case KeyCue::Beep:
            PlayBeep();
            break;
        case KeyCue::SpeakKey:
            SpeakKey(cue.text);
            break;
        case KeyCue::SpeakAndWait:
            SpeakAndWait(cue.text);
            break;
        case KeyCue::OpenReview:
            OpenScreenReviewFromBelow();
            return; // the handler ends after the modal review
        case KeyCue::SaveAndEnd:
            SaveAndEnd();
            break;
        }
    }
}

KeyCues TForm2::inputeditKeyDown(QKeyEvent* event) {
    StopSpeech();
    const EditKey key = KeyOf(*event);
    return KeyDownCues(key, LineOf(*inputedit), Settings().braillekeys,
                       KeyToText(key.virtualKey, event->text()), Str(kStrEmptyLine));
}

KeyCues TForm2::inputeditKeyPress(QKeyEvent* event, bool& withheld) {
    withheld = false;
    if (!Settings().braillekeys) return {};
    const QString typed = TypedCharacters(*event);
    withheld = !typed.isEmpty() && WithholdsCharacter(typed[0]);
    // A held key repeats its press; the chord it belongs to was read at its
    // first press and is inserted once, at the first release.
    if (event->isAutoRepeat()) return {};
    const QString spoken = BrailleKeyPress();
    if (spoken.isEmpty()) return {};
    return {{KeyCue::SpeakKey, spoken}};
}

void TForm2::inputeditKeyUp(QKeyEvent* event) {
    // Under X a held key sends release and press pairs; only the real
    // release counts.
    if (event->isAutoRepeat()) return;
    EditLine line = LineOf(*inputedit);
    if (Settings().braillekeys) {
        const QString before = line.text;
        BrailleKeyRelease(line);
        if (line.text != before) {
            inputedit->setText(line.text);
            inputedit->setCursorPosition(line.caret);
        }
    }
    PerformKeyCues(WithoutEchoes(KeyUpCues(KeyOf(*event), line, atedge), true));
}

void TForm2::SaveAndEnd() {
    // A failed save is reported and the program goes on.
    Guarded([] {
        SaveRamImage();
        EndProcessNow();
    });
}

void TForm2::closeEvent(QCloseEvent* event) {
    // Alt+F4 from the window manager: Alt is held as the close request
    // arrives (its press may still be on its way, held back by a screen
    // reader's key snooping); where the window system cannot tell, the last
    // key seen was Alt.
    if (event->spontaneous() &&
        (AltKeyHeldNow().value_or(false) || KeyStateTracker::instance().altPressedLast())) {
        KeyStateTracker::instance().forgetAltPress();
        SaveAndEnd();
    }
    QDialog::closeEvent(event);
}

void TForm2::keyPressEvent(QKeyEvent* event) {
    // There is no Cancel: Escape (often pressed to silence speech) must not
    // close the dialog and lose the typed line.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TForm2::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Without this the dialog gets no keyboard under some window managers.
    activateWindow();
}

namespace {
TForm2* g_inputdialog = nullptr;
}

TForm2* InputDialog() {
    return g_inputdialog;
}

void SetInputDialog(TForm2* dialog) {
    g_inputdialog = dialog;
}
