#include "speech/tform4.h"

#include "foundation/guard.h"
#include "foundation/resource_localizer.h"
#include "foundation/settings.h"
#include "foundation/string_ids.h"
#include "speech/engines/spoken_accelerators.h"
#include "speech/engines/tts_result.h"
#include "speech/focus_enter.h"
#include "speech/screen_reader.h"
#include "speech/speech_engines.h"
#include "speech/speech_output.h"
#include "speech/track_bar.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>

#include <utility>

namespace {
const QString kBlank = QStringLiteral(" ");

QLabel* MakeLabel(QWidget* parent, const char* name, int x, int y, QWidget* buddy) {
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->move(x, y);
    label->setBuddy(buddy);
    return label;
}

TTrackBar* MakeTrackBar(QWidget* parent, const char* name, int x, int y) {
    auto* bar = new TTrackBar(parent);
    bar->setObjectName(QString::fromLatin1(name));
    bar->setGeometry(x, y, 150, 45);
    bar->setEnabled(false);
    return bar;
}

QPushButton* MakeButton(QWidget* parent, const char* name, int x, int y, int width) {
    auto* button = new QPushButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(x, y, width, 25);
    return button;
}
} // namespace

TForm4::TForm4(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Form4"));
    BuildControls();
    WireHandlers();
}

void TForm4::BuildControls() {
    resize(521, 388);

    voicelist = new QListWidget(this);
    voicelist->setObjectName(QStringLiteral("voicelist"));
    voicelist->setGeometry(80, 64, 121, 97);
    voicelist->setSelectionMode(QAbstractItemView::SingleSelection);

    pitchtb = MakeTrackBar(this, "pitchtb", 256, 64);
    speedtb = MakeTrackBar(this, "speedtb", 256, 121);
    volumetb = MakeTrackBar(this, "volumetb", 256, 184);

    // The voice list's label moves the focus to the list itself: the
    // pitch label, the other candidate, is disabled until a voice is chosen.
    voicestatic = MakeLabel(this, "voicestatic", 80, 48, voicelist);
    pitchstatic = MakeLabel(this, "pitchstatic", 256, 48, pitchtb);
    speedstatic = MakeLabel(this, "speedstatic", 256, 104, speedtb);
    volumestatic = MakeLabel(this, "volumestatic", 256, 168, volumetb);
    pitchstatic->setEnabled(false);
    speedstatic->setEnabled(false);
    volumestatic->setEnabled(false);

    vyberhlasbitbtn = MakeButton(this, "vyberhlasbitbtn", 80, 256, 105);
    vyberhlasbitbtn->setDefault(true);
    closebitbtn = MakeButton(this, "closebitbtn", 264, 256, 75);

    setTabOrder(voicelist, pitchtb);
    setTabOrder(pitchtb, speedtb);
    setTabOrder(speedtb, volumetb);
    setTabOrder(volumetb, vyberhlasbitbtn);
    setTabOrder(vyberhlasbitbtn, closebitbtn);
}

void TForm4::WireHandlers() {
    connect(vyberhlasbitbtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(closebitbtn, &QPushButton::clicked, this, &QDialog::reject);
    // Every way of closing (buttons, Escape, the close box) ends in done().
    connect(this, &QDialog::finished, this, [this] { FormClose(); });

    // Rows selected by the program block the list's signals, so this runs
    // for the user's choice only (mouse or arrow keys).
    connect(voicelist, &QListWidget::currentRowChanged, this,
            [this] { Guarded([this] { voicelistClick(voicelist); }); });

    pitchtb->onChange = [this] { pitchtbChange(); };
    speedtb->onChange = [this] { speedtbChange(); };
    volumetb->onChange = [this] { volumetbChange(); };

    OnFocusEnter(voicelist, [this] { voicelistEnter(); });
    OnFocusEnter(pitchtb, [this] { pitchtbEnter(); });
    OnFocusEnter(speedtb, [this] { speedtbEnter(); });
    OnFocusEnter(volumetb, [this] { volumetbEnter(); });
    OnFocusEnter(vyberhlasbitbtn, [this] { vyberhlasbitbtnEnter(); });
    OnFocusEnter(closebitbtn, [this] { closebitbtnEnter(); });
}

void TForm4::FormCreate() {
    // Connect the desktop voice and create the notification sink first.
    // Should that fail, the error is shown and the dialog is set up all the
    // same: the chosen-voice engines do not need the desktop voice.
    Guarded([] { SetUpVoiceDialogSpeech(); });

    setWindowTitle(Str(kStrVoiceCaption));
    voicestatic->setText(Str(kStrVoiceList));
    pitchstatic->setText(Str(kStrPitch));
    speedstatic->setText(Str(kStrSpeed));
    volumestatic->setText(Str(kStrVolume));
    vyberhlasbitbtn->setText(Str(kStrSelectVoice));
    closebitbtn->setText(Str(kStrClose));
    for (QLabel* label : {voicestatic, pitchstatic, speedstatic, volumestatic})
        label->adjustSize();
    // A screen reader names the list by its label; Qt's list view does not
    // take the name from its buddy label by itself.
    voicelist->setAccessibleName(SilenceAcceleratorMarkers(voicestatic->text()));

    Settings().voiceallowed =
        ConfigFile().ReadBool(QStringLiteral("voice"), QStringLiteral("voiceallowed"), true);
    if (Settings().voiceallowed) FillVoiceList(*this);
}

// The opening announcement belongs to the dialog becoming the program's
// active window: when it opens, or when the user comes back to it from
// another window of this program (a message box). Coming back from another
// program (Alt+Tab) is not announced: the screen reader already says where
// the user is.
bool TForm4::event(QEvent* e) {
    switch (e->type()) {
    case QEvent::Show:
        m_leftForAnotherProgram = false;
        break;
    case QEvent::WindowDeactivate:
        // Qt names the new active window before it tells the old one.
        m_leftForAnotherProgram = QApplication::activeWindow() == nullptr;
        break;
    default:
        break;
    }
    const bool handled = QDialog::event(e);
    if (e->type() == QEvent::WindowActivate) {
        const bool returning = std::exchange(m_leftForAnotherProgram, false);
        if (!returning) Guarded([this] { FormActivate(); });
    }
    return handled;
}

void TForm4::FormActivate() {
    // Escape or Enter during the announcement closes the dialog inside its
    // wait: the rest is not said, and the dialog stays unannounced.
    const int closes = m_closes;
    SpeakControlAndWait(Str(kStrVoiceCaption));
    if (m_closes != closes) return;
    SpeakControlAndWait(voicestatic->text() + kBlank + SelectedVoice());
    if (m_closes != closes) return;
    VoiceDialogAnnounced = true;
}

void TForm4::FormClose() {
    ++m_closes;
    VoiceDialogAnnounced = false;
}

void TForm4::SelectVoiceRow(int row) {
    const QSignalBlocker quiet(voicelist);
    voicelist->setCurrentRow(row);
}

QString TForm4::SelectedVoice() const {
    const QListWidgetItem* item = voicelist->currentItem();
    return item ? item->text() : QString();
}

void TForm4::ClearVoices() {
    const QSignalBlocker quiet(voicelist);
    voicelist->clear();
}

void TForm4::AddVoice(const QString& name) {
    voicelist->addItem(name);
}

int TForm4::VoiceCount() const {
    return voicelist->count();
}

QString TForm4::VoiceAt(int row) const {
    return voicelist->item(row)->text();
}

int TForm4::VoiceRow() const {
    return voicelist->currentRow();
}

void TForm4::TakeSelectedVoice() {
    voicelistClick(nullptr);
}

TTrackBar* TForm4::TrackBar(Bar bar) const {
    switch (bar) {
    case Bar::Speed:
        return speedtb;
    case Bar::Pitch:
        return pitchtb;
    case Bar::Volume:
        break;
    }
    return volumetb;
}

void TForm4::SetBarRange(Bar bar, int lowest, int highest, int position) {
    TTrackBar* track = TrackBar(bar);
    track->SetMax(highest);
    track->SetMin(lowest);
    track->SetPosition(position);
}

void TForm4::SetBarFrequency(Bar bar, int frequency) {
    TrackBar(bar)->SetFrequency(frequency);
}

int TForm4::BarPosition(Bar bar) const {
    return TrackBar(bar)->Position();
}

void TForm4::SetBarPosition(Bar bar, int position) {
    TrackBar(bar)->SetPosition(position);
}

void TForm4::EnableBars() {
    for (QWidget* w : std::initializer_list<QWidget*>{speedtb, speedstatic, pitchtb, pitchstatic,
                                                      volumetb, volumestatic})
        w->setEnabled(true);
}

void TForm4::ResetAudioWhenActive() {
    if (!isActiveWindow()) return;
    if (std::shared_ptr<ITTSCentralA> engine = SpeechEngines().engine)
        CheckResult(engine->AudioReset());
}

void TForm4::voicelistClick(QObject*) {
    SpeechEngineState& s = SpeechEngines();
    if (!s.enumerator) return;
    ResetAudioWhenActive();
    const int row = voicelist->currentRow();
    if (row < 0) return;
    std::optional<TTSMODEINFOA> mode = ModeAt(*s.enumerator, row);
    // A mode the enumerator no longer lists keeps the voice taken before.
    if (mode) s.selectedMode = std::move(mode);
    if (isActiveWindow()) SpeakControlAndWait(SelectedVoice());
}

void TForm4::voicelistEnter() {
    if (!VoiceDialogAnnounced) return;
    ResetAudioWhenActive();
    SpeakControlAndWait(voicestatic->text() + kBlank + SelectedVoice());
}

void TForm4::SpeakLabelAndValue(const QLabel* label, const TTrackBar* bar) {
    ResetAudioWhenActive();
    SpeakControlAndWait(label->text() + kBlank + QString::number(bar->Position()));
}

void TForm4::pitchtbEnter() {
    SpeakLabelAndValue(pitchstatic, pitchtb);
}
void TForm4::speedtbEnter() {
    SpeakLabelAndValue(speedstatic, speedtb);
}
void TForm4::volumetbEnter() {
    SpeakLabelAndValue(volumestatic, volumetb);
}

void TForm4::vyberhlasbitbtnEnter() {
    ResetAudioWhenActive();
    SpeakControlAndWait(vyberhlasbitbtn->text());
}

void TForm4::closebitbtnEnter() {
    ResetAudioWhenActive();
    SpeakControlAndWait(closebitbtn->text());
}

void TForm4::ApplyChange(const char* tagName, int tagValue, int spokenValue) {
    std::shared_ptr<ITTSCentralA> engine = SpeechEngines().engine;
    if (!engine) return;
    CheckResult(engine->AudioReset());
    const QByteArray tag =
        QByteArrayLiteral("\\") + tagName + '=' + QByteArray::number(tagValue) + '\\';
    CheckResult(engine->Inject(tag));
    if (isActiveWindow()) SpeakControlAndWait(QString::number(spokenValue));
}

void TForm4::speedtbChange() {
    ApplyChange("Spd", speedtb->Position(), speedtb->Position());
}
void TForm4::pitchtbChange() {
    ApplyChange("Pit", pitchtb->Position(), pitchtb->Position());
}

void TForm4::volumetbChange() {
    ApplyChange("Vol", volumetb->Position() * 256, volumetb->Position());
}

namespace {
TForm4* g_voicedialog = nullptr;
}

TForm4* VoiceDialog() {
    return g_voicedialog;
}

void SetVoiceDialog(TForm4* dialog) {
    g_voicedialog = dialog;
    SetVoiceSelectionView(dialog);
}
