#pragma once
// The main window: the emulated screen, the menu bar and the timer of the
// sound cues. Closing it ends the program.
#include "runtime/run_host.h"

#include <QMainWindow>
#include <QPointer>
#include <QTimer>
#include <memory>

class QAction;
class QMenu;
class QPlainTextEdit;
class SoundDevice;
class TAboutbox;
class TForm3;
class TForm5;
class WaveList;

class TForm1 : public QMainWindow, public RunHost {
    Q_OBJECT
public:
    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

    // The start-up sequence, run once right after construction.
    void FormCreate();

    // Menu commands.
    void StartsubmenuClick();
    void basicsubmenuClick();
    void exitsubmenuClick();
    void braillekeyboarditemClick();
    void usesapi5submenuClick();
    void VoicesubmenuClick();
    void soundssubmenuClick();
    void environmentsubmenuClick();
    void aboutsubmenuClick();
    void screenreaderitemClick(int index);
    void TimerTimer();

    // Every key pressed in the main window, before the focused control gets
    // it (which it still does): silences speech, ends a waiting chord, opens
    // the screen review on Up or Down alone once a program has been started,
    // and ends the program at once on Alt+F4. Runs inside the waits of a
    // running program too, so a key cuts a long PRINT short.
    void FormKeyDown(int key, Qt::KeyboardModifiers shift);

    // What Program/Start needs from its host: the six items locked during a
    // run, and whether the desktop voice is selected.
    void SetRunMenuEnabled(bool enabled) override;
    bool UsesDesktopVoice() const override;

    // Shows the screen model's rows in printmemo.
    void ShowScreen();

    QPlainTextEdit* printmemo = nullptr;
    QMenu* Programmenu = nullptr;
    QAction* Startsubmenu = nullptr;
    QAction* basicsubmenu = nullptr;
    QAction* exitsubmenu = nullptr;
    QMenu* settingsmenu = nullptr;
    QAction* braillekeyboarditem = nullptr;
    QAction* soundssubmenu = nullptr;
    QAction* Voicesubmenu = nullptr;
    QAction* usesapi5submenu = nullptr;
    QAction* environmentsubmenu = nullptr;
    // Settings > Screen reader: automatic, always, never (in that order).
    QMenu* screenreadermenu = nullptr;
    QAction* screenreaderitems[3] = {};
    QMenu* helpmenu = nullptr;
    QAction* aboutsubmenu = nullptr;
    QTimer Timer;
    // The program's one audio device (shared with speech; opened by
    // FormCreate, closed by ReleaseSoundObjects) and the named waves of the
    // sound cues.
    SoundDevice* sounddevice = nullptr;
    std::unique_ptr<WaveList> wavelist;
    // The dialogs the Settings and Help menus open; set by CreateAppWindows
    // (children of this window), null when they were not created.
    TForm3* environmentDialog = nullptr;
    TForm5* soundsDialog = nullptr;
    TAboutbox* aboutBox = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildMenu();
    void SetCaptions();
    // Saves the RAM image before an orderly end. When that fails, says why
    // and asks whether to end without saving; false keeps the program open
    // (the default answer).
    bool SaveBeforeEnd();
    // Saves the RAM image and releases what start-up created; false when the
    // save failed and the user chose to stay (the window stays open).
    bool FormClose();
    // Stops the cue timer and releases the wave list and the audio device;
    // errors while releasing are ignored.
    void ReleaseSoundObjects() noexcept;
    void PlayRisingCue();
    void PlayFallingCue();
    // Alt+F4: save, release the sound objects, end at once. A failed save
    // asks whether to end without saving; the default goes on.
    void EndByAltF4();
    // Whether a key event reaching the filter is new, not the same event
    // propagating from the focused control to its parents.
    bool IsNewKeyEvent(const QEvent* event, QWidget* receiver);

    const QEvent* m_lastKeyEvent = nullptr;
    QPointer<QWidget> m_lastKeyReceiver;
    // The user chose to end although the RAM image could not be saved.
    bool m_endWithoutSaving = false;
};

// "<executable name up to its first dot> - <localized title>".
QString MainWindowTitle(const QString& executablePath);
