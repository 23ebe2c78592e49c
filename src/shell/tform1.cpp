/*
 * The main window: a read-only text view that mirrors the emulated screen, a menu of program,
 * settings and help commands, and an application-wide key preview. FormCreate runs once after
 * construction. It hooks up the screen view, reads the settings, starts speech, loads the RAM
 * image, opens audio and loads the sound, braille and key-echo tables. The order matters, because
 * the menu check marks are set from the settings and the settings are then read back from the
 * menus. The menu's Exit, the close box and Alt+F4 each go through SaveBeforeEnd, then
 * ReleaseSoundObjects. While a run, a wait or a modal dialog is active, the process ends right
 * after saving. The Start item's enabled state serves as the "no run under way" flag.
 */
#include "shell/tform1.h"

#include "foundation/errors.h"
#include "foundation/guard.h"
#include "foundation/ini_file.h"
#include "foundation/ram_image.h"
#include "foundation/resource_localizer.h"
#include "foundation/settings.h"
#include "foundation/string_ids.h"
#include "foundation/string_table.h"
#include "foundation/ui_services.h"
#include "input/braille_state.h"
#include "input/braille_table.h"
#include "input/key_codes.h"
#include "input/key_echo.h"
#include "input/key_state.h"
#include "input/review_key_gate.h"
#include "runtime/run_cycle.h"
#include "runtime/screen.h"
#include "runtime/screen_review_opener.h"
#include "speech/audio/audio_mixer.h"
#include "speech/audio/audio_output.h"
#include "speech/audio/mixer_wave_list.h"
#include "speech/audio/sound_device.h"
#include "speech/sound_cues.h"
#include "speech/speech_output.h"
#include "speech/tform4.h"
#include "speech/voice_menu.h"
#include "windows/basic_mode.h"
#include "windows/program_icon.h"
#include "windows/taboutbox.h"
#include "windows/tform3.h"
#include "windows/tform5.h"

#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QThread>

namespace {
// Settings > Screen reader and its three choices, in menu order.
constexpr int kScreenReaderChoiceTexts[3] = {kStrScreenReaderAutomatic, kStrScreenReaderAlways,
                                             kStrScreenReaderNever};
// Matches kScreenReaderChoiceTexts entry for entry: index i is menu choice i and the value passed
// to screenreaderitemClick.
constexpr ScreenReaderMode kScreenReaderChoices[3] = {
    ScreenReaderMode::Automatic, ScreenReaderMode::Always, ScreenReaderMode::Never};

// A mode not in the table gives 0, so Automatic is checked.
int ScreenReaderChoiceIndex(ScreenReaderMode mode) {
    for (int i = 0; i < 3; ++i)
        if (kScreenReaderChoices[i] == mode) return i;
    return 0;
}
} // namespace

QString MainWindowTitle(const QString& executablePath) {
    // Everything from the first dot on is dropped: "veltra.basic.bin" gives "veltra", followed by
    // " - " and the translated program title.
    QString name = QFileInfo(executablePath).fileName();
    qsizetype dot = name.indexOf(QLatin1Char('.'));
    if (dot >= 0) name = name.left(dot);
    return name + QStringLiteral(" - ") + Str(kStrProgramTitle);
}

TForm1::TForm1(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("Form1"));
    setWindowIcon(ProgramIcon());

    printmemo = new QPlainTextEdit(this);
    printmemo->setObjectName(QStringLiteral("printmemo"));
    printmemo->setReadOnly(true);
    printmemo->setLineWrapMode(QPlainTextEdit::NoWrap);
    printmemo->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
    // The Menu key stops speech like any other key; the text box's own
    // untranslated menu would take the keys that follow.
    printmemo->setContextMenuPolicy(Qt::NoContextMenu);
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    printmemo->setFont(font);
    // Wide enough for a full 80-column row.
    QFontMetrics metrics(font);
    // Eighty widths of 'M', plus the frame and the document margin on both sides, plus the
    // vertical scroll bar. In the fixed-pitch font every character is as wide as 'M'.
    int width = metrics.horizontalAdvance(QString(80, QLatin1Char('M'))) +
                2 * printmemo->frameWidth() +
                2 * static_cast<int>(printmemo->document()->documentMargin()) +
                printmemo->verticalScrollBar()->sizeHint().width();
    printmemo->setMinimumWidth(width);
    setCentralWidget(printmemo);
    // Open large enough to show the whole 24-row screen to a sighted helper.
    const int height = 24 * metrics.lineSpacing() + 2 * printmemo->frameWidth() +
                       2 * static_cast<int>(printmemo->document()->documentMargin()) +
                       printmemo->horizontalScrollBar()->sizeHint().height() +
                       menuBar()->sizeHint().height();
    // At least 500 by 350 pixels, even if the font gives a smaller size.
    resize(std::max(500, width), std::max(350, height));

    // Stopped here. Its timeout only ends the notes-playing state (TimerTimer), and FormKeyDown
    // stops it early.
    Timer.setParent(this);
    Timer.stop();
    connect(&Timer, &QTimer::timeout, this, [this] { TimerTimer(); });

    BuildMenu();
    // Key preview: the read-only screen keeps Up, Down, Left and Space for
    // itself, so every key is seen on its way through the application.
    qApp->installEventFilter(this);
}

TForm1::~TForm1() {
    // Removed first, so no key reaches the filter while the members it uses are being destroyed.
    qApp->removeEventFilter(this);
    // The screen must not call into a window that is gone.
    Screen().SetView({});
    // ReleaseSoundObjects may already have run from FormClose or the exit paths. A second call
    // finds nothing left to release, because each release clears what it frees.
    ReleaseSoundObjects();
}

void TForm1::BuildMenu() {
    // A check item toggles itself before "triggered" arrives; its handler
    // decides the new state from the old one, so Qt's toggle is undone first.
    auto item = [this](QMenu* menu, const char* name, QKeySequence shortcut, auto handler,
                       bool checkable = false) {
        // The text starts empty, and SetCaptions fills every text from the string table once the
        // language has been read. The object names stay fixed.
        QAction* action = menu->addAction(QString());
        action->setObjectName(QString::fromLatin1(name));
        action->setShortcut(shortcut);
        action->setCheckable(checkable);
        connect(action, &QAction::triggered, this, [this, action, handler](bool checked) {
            // For example, the braille item is checked and the user picks it. Qt unchecks it and
            // passes checked=false, this line checks it again, and the handler then sees it as on
            // and turns it off itself.
            if (action->isCheckable()) action->setChecked(!checked);
            (this->*handler)();
        });
        return action;
    };
    Programmenu = menuBar()->addMenu(QString());
    Programmenu->setObjectName(QStringLiteral("Programmenu"));
    Startsubmenu = item(Programmenu, "Startsubmenu", QKeySequence(Qt::CTRL | Qt::Key_S),
                        &TForm1::StartsubmenuClick);
    basicsubmenu = item(Programmenu, "basicsubmenu", QKeySequence(Qt::CTRL | Qt::Key_R),
                        &TForm1::basicsubmenuClick);
    exitsubmenu = item(Programmenu, "exitsubmenu", QKeySequence(), &TForm1::exitsubmenuClick);

    settingsmenu = menuBar()->addMenu(QString());
    settingsmenu->setObjectName(QStringLiteral("settingsmenu"));
    braillekeyboarditem =
        item(settingsmenu, "braillekeyboarditem", QKeySequence(Qt::CTRL | Qt::Key_B),
             &TForm1::braillekeyboarditemClick, true);
    soundssubmenu = item(settingsmenu, "soundssubmenu", QKeySequence(Qt::CTRL | Qt::Key_D),
                         &TForm1::soundssubmenuClick);
    Voicesubmenu = item(settingsmenu, "Voicesubmenu", QKeySequence(Qt::CTRL | Qt::Key_H),
                        &TForm1::VoicesubmenuClick);
    usesapi5submenu = item(settingsmenu, "usesapi5submenu", QKeySequence(Qt::CTRL | Qt::Key_P),
                           &TForm1::usesapi5submenuClick, true);
    environmentsubmenu = item(settingsmenu, "environmentsubmenu",
                              QKeySequence(Qt::CTRL | Qt::Key_E), &TForm1::environmentsubmenuClick);
    screenreadermenu = settingsmenu->addMenu(QString());
    screenreadermenu->setObjectName(QStringLiteral("screenreadermenu"));
    // The group makes the three choices exclusive. Unlike the items above, these keep Qt's own
    // check mark, and the handler only records the choice.
    auto* screenreaderchoice = new QActionGroup(screenreadermenu);
    for (int i = 0; i < 3; ++i) {
        QAction* choice = screenreadermenu->addAction(QString());
        choice->setCheckable(true);
        screenreaderchoice->addAction(choice);
        connect(choice, &QAction::triggered, this, [this, i] { screenreaderitemClick(i); });
        screenreaderitems[i] = choice;
    }

    helpmenu = menuBar()->addMenu(QString());
    helpmenu->setObjectName(QStringLiteral("helpmenu"));
    aboutsubmenu = item(helpmenu, "aboutsubmenu", QKeySequence(), &TForm1::aboutsubmenuClick);
}

// Every text comes from Str, so a second call relabels the menus after a language change. The
// three dots mark items that open a dialog.
void TForm1::SetCaptions() {
    const QString more = QStringLiteral("...");
    Programmenu->setTitle(Str(kStrProgramMenu));
    Startsubmenu->setText(Str(kStrStartItem));
    basicsubmenu->setText(Str(kStrBasicMenuItem));
    exitsubmenu->setText(Str(kStrExitItem));
    settingsmenu->setTitle(Str(kStrSettingsMenu));
    Voicesubmenu->setText(Str(kStrVoiceItem) + more);
    usesapi5submenu->setText(Str(kStrDesktopVoiceItem));
    environmentsubmenu->setText(Str(kStrEnvironmentItem) + more);
    soundssubmenu->setText(Str(kStrSoundsItem) + more);
    braillekeyboarditem->setText(Str(kStrBrailleKeyboardItem));
    screenreadermenu->setTitle(Str(kStrScreenReaderMenu));
    for (int i = 0; i < 3; ++i)
        screenreaderitems[i]->setText(Str(kScreenReaderChoiceTexts[i]));
    helpmenu->setTitle(Str(kStrHelpMenu));
    aboutsubmenu->setText(Str(kStrAboutItem));
    // Screen readers name the emulated screen.
    printmemo->setAccessibleName(Str(kStrScreen));
}

void TForm1::ShowScreen() {
    // The rows are joined with newlines, so text block n is screen row n, which findBlockByNumber
    // relies on below.
    const QStringList& rows = Screen().rows();
    printmemo->setPlainText(rows.join(QLatin1Char('\n')));
    // Keep the newest output in view: the caret goes to the end of the last
    // row that holds anything (setPlainText would leave the view at the top).
    qsizetype last = rows.size() - 1;
    // Trailing empty rows are skipped, but row 0 is kept even when empty, so last is -1 only when
    // there are no rows at all. For rows "A", "B", "", "", last ends at 1 and the caret goes after
    // "B".
    while (last > 0 && rows[last].isEmpty())
        --last;
    if (last < 0) return;
    QTextCursor caret(printmemo->document()->findBlockByNumber(static_cast<int>(last)));
    caret.movePosition(QTextCursor::EndOfBlock);
    printmemo->setTextCursor(caret);
    printmemo->ensureCursorVisible();
}

void TForm1::FormCreate() {
    // Read first, because the title and all captions come from Str.
    ReadLanguage();
    setWindowTitle(MainWindowTitle(QCoreApplication::applicationFilePath()));
    SetCaptions();
    // From here on, every change of the screen is shown through ShowScreen. The destructor unhooks
    // it.
    Screen().SetView([this] { ShowScreen(); });
    Screen().Prepare();

    // Speech and the desktop voice start off. ReadSettings, told whether a voice enumerator
    // exists, decides them.
    ResetSettingsToDefaults();
    Speech().SpeechReady = false;
    Settings().sapi5 = false;
    ResetProgramStarted();

    InitSpeechEngine();

    ReadSettings(VoiceEnumeratorExists());
    // The menus take their check marks from the settings just read.
    usesapi5submenu->setChecked(Settings().sapi5);
    braillekeyboarditem->setChecked(Settings().braillekeys);
    screenreaderitems[ScreenReaderChoiceIndex(Settings().screenreader)]->setChecked(true);

    // The settings are then taken back from the menu, so Settings().sapi5, SpeechReady and the
    // check mark agree.
    Settings().sapi5 = usesapi5submenu->isChecked();
    Speech().SpeechReady = usesapi5submenu->isChecked();

    // The voice dialog is offered only when it is allowed and the desktop voice is not in use.
    Voicesubmenu->setEnabled(Settings().voiceallowed);
    if (usesapi5submenu->isChecked()) Voicesubmenu->setEnabled(false);

    // Cleared first, so whatever LoadRamImage does not fill stays empty.
    ClearRamImage();
    LoadRamImage();

    OpenAudioOutput();
    // Said by the desktop's speech service, since the program's own is silent.
    if (ProgramSoundLost()) ShowMessage(Str(kStrNoSoundDevice));
    // SoundCues gets the wave list and this window's Timer. ReleaseSoundObjects takes both away
    // again.
    sounddevice = &AudioOutput();
    wavelist = std::make_unique<MixerWaveList>(Audio());
    SoundCues().waves = wavelist.get();
    SoundCues().timer = &Timer;
    LoadSoundBank();

    // The braille table file name is fixed. The key-echo file name comes from the string table
    // with ".eky" appended.
    BrailleTable().brailletablefile = QStringLiteral("czech.vbt");
    LoadBrailleTable();
    Braille().brlprefix.clear();
    KeyEcho().keyechofile = Str(kStrKeyEchoFile) + QStringLiteral(".eky");
    LoadKeyEcho();
}

void TForm1::StartsubmenuClick() {
    RunStartCommand(*this);
}

void TForm1::basicsubmenuClick() {
    RunBasicMode(*this);
}

// Exit and the braille keyboard switch stay usable during a run.
void TForm1::SetRunMenuEnabled(bool enabled) {
    // closeEvent and exitsubmenuClick read a disabled Start as a run under way.
    Startsubmenu->setEnabled(enabled);
    basicsubmenu->setEnabled(enabled);
    soundssubmenu->setEnabled(enabled);
    environmentsubmenu->setEnabled(enabled);
    Voicesubmenu->setEnabled(enabled);
    usesapi5submenu->setEnabled(enabled);
    helpmenu->setEnabled(enabled);
}

// The check mark is the value used; it is kept in step with Settings().sapi5 and SpeechReady.
bool TForm1::UsesDesktopVoice() const {
    return usesapi5submenu->isChecked();
}

void TForm1::ReleaseSoundObjects() noexcept {
    Timer.stop();
    // Cleared only while they still point at this window's timer, so sound cues set up elsewhere
    // are left alone.
    if (SoundCues().timer == &Timer) {
        SoundCues().waves = nullptr;
        SoundCues().timer = nullptr;
    }
    // An error while releasing is ignored: the program is ending anyway.
    try {
        wavelist.reset();
        // sounddevice is nulled before CloseAudioOutput, so a second call skips the close.
        if (sounddevice) {
            sounddevice = nullptr;
            CloseAudioOutput();
        }
    } catch (...) {
    }
}

// Two tones, 400 then 600: played when a setting is turned on. PlayFallingCue plays them in
// reverse for off.
void TForm1::PlayRisingCue() {
    PlayNotes({400}, 50, 3);
    PlayNotes({600}, 50, 3);
}

void TForm1::PlayFallingCue() {
    PlayNotes({600}, 50, 3);
    PlayNotes({400}, 50, 3);
}

bool TForm1::SaveBeforeEnd() {
    // Once the user has chosen to quit without saving, later exits skip both the save and the
    // question.
    if (m_endWithoutSaving) return true;
    try {
        SaveRamImage();
        return true;
    } catch (const VeltraError& e) {
        // Keeping the window open protects the memory, but a user who can
        // never save must still have a way out.
        m_endWithoutSaving =
            AskQuestion(e.message() + QLatin1Char('\n') + Str(kStrQuitWithoutSavingQuestion),
                        Str(kStrQuitWithoutSaving), Str(kStrStayInProgram));
        return m_endWithoutSaving;
    }
}

bool TForm1::FormClose() {
    // A failed save the user chose to stay after keeps the window and its sound open.
    if (!SaveBeforeEnd()) return false;
    ReleaseSoundObjects();
    return true;
}

void TForm1::closeEvent(QCloseEvent* event) {
    // Alt+F4 on a desktop: the window manager keeps the F4 and sends a close
    // request right after the Alt press the program saw.
    if (event->spontaneous() && KeyStateTracker::instance().altPressedLast()) {
        // Forgotten so that a later close request is not taken for Alt+F4 as well.
        KeyStateTracker::instance().forgetAltPress();
        event->ignore();
        EndByAltF4();
        return;
    }
    if (!FormClose()) {
        event->ignore();
        return;
    }
    // Nothing may return into a wait once the window is gone: the audio is
    // closed, so speech and chords would never end, and quitting the event
    // loop does not end a wait. With a run, a wait or a modal dialog on the
    // stack the process ends here, after the save.
    const bool nested = ActiveWaits() > 0 || QApplication::activeModalWidget() != nullptr ||
                        QThread::currentThread()->loopLevel() > 1;
    // A disabled Start means a run is under way. In that case, and in every nested case, the
    // process ends here, already saved and with sound released.
    if (!Startsubmenu->isEnabled() || nested) EndProcessNow();
    event->accept();
    // Needed because the application does not quit on its own when its last window closes.
    QCoreApplication::quit();
}

void TForm1::EndByAltF4() {
    // Follows the close order: save (or stay if the user chooses), release sound, then end the
    // process without returning into the event loop.
    if (!SaveBeforeEnd()) return;
    ReleaseSoundObjects();
    EndProcessNow();
}

bool TForm1::IsNewKeyEvent(const QEvent* event, QWidget* receiver) {
    // When a child ignores a key, the same event object is delivered to each parent in turn, and
    // the application filter sees it again each time. Same pointer plus a receiver that is an
    // ancestor of the last one means propagation, so the key is not handled twice.
    const bool propagating = event == m_lastKeyEvent && m_lastKeyReceiver &&
                             m_lastKeyReceiver != receiver &&
                             receiver->isAncestorOf(m_lastKeyReceiver);
    // Recorded even for a repeat, so a third delivery to a grandparent is compared with the
    // parent.
    m_lastKeyEvent = event;
    m_lastKeyReceiver = receiver;
    return !propagating;
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease) return false;
    auto* receiver = qobject_cast<QWidget*>(watched);
    // Only keys aimed at this window or its children. Dialogs are windows of their own, so their
    // keys are skipped here.
    if (!receiver || receiver->window() != this) return false;
    // Checked before releases are dropped, so releases also update the record of the last event.
    if (!IsNewKeyEvent(event, receiver)) return false;
    const auto* key = static_cast<const QKeyEvent*>(event);
    if (event->type() == QEvent::KeyRelease) return false;
    // The Qt key becomes the program's virtual key code before the handler sees it.
    Guarded([&] { FormKeyDown(VirtualKeyFromQtKey(key->key()), key->modifiers()); });
    return false; // the focused control gets every key as well
}

void TForm1::FormKeyDown(int key, Qt::KeyboardModifiers shift) {
    // Any key press silences speech and ends a playing note sequence early.
    StopSpeech();
    if (SoundCues().NotesPlaying) {
        SoundCues().NotesPlaying = false;
        Timer.stop();
    }
    // The review opens only when the gate allows it for this key, the Shift state, the main
    // window's key state and whether the program has started.
    if (OpensScreenReview(key, shift & Qt::ShiftModifier, CurrentMainWindowKeyState(),
                          ProgramStarted()))
        OpenScreenReviewFromBelow();
    // Alt+F4 that reaches the window as a key takes the same path as the close-box Alt+F4.
    if (key == vk::F4 && (shift & Qt::AltModifier)) EndByAltF4();
}

void TForm1::exitsubmenuClick() {
    if (!SaveBeforeEnd()) return;
    // With Start enabled (no run), close() goes through closeEvent, which saves once more through
    // FormClose. During a run, the process ends here instead.
    if (Startsubmenu->isEnabled()) {
        close();
        return;
    }
    ReleaseSoundObjects();
    EndProcessNow();
}

void TForm1::braillekeyboarditemClick() {
    // Because the toggle was undone, isChecked is still the old state: a checked item is turned
    // off with the falling cue.
    if (braillekeyboarditem->isChecked()) {
        braillekeyboarditem->setChecked(false);
        PlayFallingCue();
    } else {
        PlayRisingCue();
        braillekeyboarditem->setChecked(true);
    }
    // Written to the settings at once, not only at exit.
    Settings().braillekeys = braillekeyboarditem->isChecked();
    SaveSettings();
}

void TForm1::usesapi5submenuClick() {
    // The state is flipped here because BuildMenu undid Qt's toggle. The ini value is written
    // directly.
    usesapi5submenu->setChecked(!usesapi5submenu->isChecked());
    const bool on = usesapi5submenu->isChecked();
    Settings().sapi5 = on;
    Speech().SpeechReady = on;
    Voicesubmenu->setEnabled(!on);
    ConfigFile().WriteBool(QStringLiteral("Voice"), QStringLiteral("SAPI5"), on);
    if (on)
        PlayRisingCue();
    else
        PlayFallingCue();
}

void TForm1::screenreaderitemClick(int index) {
    // index is 0 to 2, from the loop in BuildMenu.
    Settings().screenreader = kScreenReaderChoices[index];
    WriteScreenReaderMode();
}

void TForm1::VoicesubmenuClick() {
    // Opens nothing while the voice dialog is null, as it is when the windows were not created.
    if (TForm4* dialog = VoiceDialog()) RunVoiceMenu(*dialog, windowTitle());
}
void TForm1::soundssubmenuClick() {
    if (TForm5* dialog = soundsDialog) RunSoundsMenu(*dialog, Voicesubmenu);
}
void TForm1::environmentsubmenuClick() {
    if (TForm3* dialog = environmentDialog) RunEnvironmentMenu(*dialog);
}
void TForm1::aboutsubmenuClick() {
    if (TAboutbox* box = aboutBox) RunAboutMenu(*box);
}

void TForm1::TimerTimer() {
    // The timer's timeout marks the notes as finished, and it is stopped so that it fires only
    // once per start.
    SoundCues().NotesPlaying = false;
    Timer.stop();
}
