#pragma once
// The voice settings dialog: the chosen voice and its pitch, speed and volume,
// set entirely by ear. Every control speaks its label and value when it gets
// the focus; every change reaches the engine at once and its new value is
// spoken. It also carries the desktop voice (its creation sets that voice up).
#include "speech/voice_selection.h"

#include <QDialog>

class QLabel;
class QListWidget;
class QPushButton;
class TTrackBar;

class TForm4 : public QDialog, public VoiceSelectionView {
    Q_OBJECT
public:
    explicit TForm4(QWidget* parent = nullptr);
    // Runs once at start-up, right after construction, inside the error guard.
    void FormCreate();

    // Handlers of the form and its controls.
    void FormActivate();
    void FormClose();
    void voicelistClick(QObject* sender);
    void voicelistEnter();
    void pitchtbEnter();
    void speedtbEnter();
    void volumetbEnter();
    void vyberhlasbitbtnEnter();
    void closebitbtnEnter();
    void speedtbChange();
    void pitchtbChange();
    void volumetbChange();

    // The voice selection's view: the voice list and the track bars.
    void ClearVoices() override;
    void AddVoice(const QString& name) override;
    int VoiceCount() const override;
    QString VoiceAt(int row) const override;
    int VoiceRow() const override;
    // Selects a voice list row without running voicelistClick (-1: none).
    void SelectVoiceRow(int row) override;
    // The text of the selected voice list row; empty when none is selected.
    QString SelectedVoice() const override;
    // Runs voicelistClick.
    void TakeSelectedVoice() override;
    void SetBarRange(Bar bar, int lowest, int highest, int position) override;
    void SetBarFrequency(Bar bar, int frequency) override;
    int BarPosition(Bar bar) const override;
    void SetBarPosition(Bar bar, int position) override;
    void EnableBars() override;

    QListWidget* voicelist = nullptr;
    QLabel* voicestatic = nullptr;
    TTrackBar* pitchtb = nullptr;
    QLabel* pitchstatic = nullptr;
    TTrackBar* speedtb = nullptr;
    QLabel* speedstatic = nullptr;
    TTrackBar* volumetb = nullptr;
    QLabel* volumestatic = nullptr;
    QPushButton* vyberhlasbitbtn = nullptr;
    QPushButton* closebitbtn = nullptr;

    // The dialog has made its opening announcement since it was last shown.
    bool VoiceDialogAnnounced = false;

protected:
    bool event(QEvent* event) override;

private:
    // Closes of the dialog so far: an announcement that outlives a close
    // (the close ran inside its wait) must not mark the next opening as announced.
    int m_closes = 0;
    // The dialog last lost the activation to another program, not to a
    // window of this one: its next activation is the user coming back, which
    // the dialog does not announce again.
    bool m_leftForAnotherProgram = false;

    void BuildControls();
    void WireHandlers();
    // Stops the chosen-voice engine's speech when the dialog is the active window.
    void ResetAudioWhenActive();
    TTrackBar* TrackBar(Bar bar) const;
    void SpeakLabelAndValue(const QLabel* label, const TTrackBar* bar);
    // A track bar's change: the control tag to the engine, the value spoken.
    void ApplyChange(const char* tagName, int tagValue, int spokenValue);
};

// The program's voice dialog, which the Voice menu works on and which
// SetVoiceDialog also installs as the voice selection's view; installed by the top of the program
// when it creates its windows, null before that and in most tests.
TForm4* VoiceDialog();
void SetVoiceDialog(TForm4* dialog);
