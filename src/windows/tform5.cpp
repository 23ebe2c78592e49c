#include "windows/tform5.h"

#include "foundation/resource_localizer.h"
#include "foundation/settings.h"
#include "foundation/string_ids.h"
#include "foundation/ui_services.h"
#include "speech/sound_cues.h"
#include "speech/speech_output.h"
#include "speech/track_bar.h"
#include "speech/voice_selection.h"
#include "windows/dialog_controls.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

#include <algorithm>
#include <exception>

namespace {
constexpr int kQuietest = -10000;
} // namespace

int VolumeOfPosition(int position) {
    return position * 100 + kQuietest;
}

int PositionOfVolume(int volume) {
    // In 64 bits: a volume near the limits of int, read from a hand-edited
    // ini file, must not overflow on the way.
    const long long position = (static_cast<long long>(volume) - kQuietest) / 100;
    return static_cast<int>(std::clamp(position, 0LL, 100LL));
}

TForm5::TForm5(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Form5"));
    resize(398, 256);

    voicecheckbox = MakeCheckBox(this, "voicecheckbox", {24, 16, 350, 24});
    veltrasoundschk = MakeCheckBox(this, "veltrasoundschk", {24, 48, 350, 24});
    sndvolstatic = MakeLabel(this, "sndvolstatic", {24, 88, 350, 17});
    sndvoltrackbar = new TTrackBar(this);
    sndvoltrackbar->setObjectName(QStringLiteral("sndvoltrackbar"));
    sndvoltrackbar->setGeometry(24, 108, 350, 45);
    sndvoltrackbar->SetMax(100);
    sndvoltrackbar->setPageStep(10);
    sndvoltrackbar->SetFrequency(10);
    sndvolstatic->setBuddy(sndvoltrackbar);
    okbitbtn = MakeButton(this, "okbitbtn", {96, 208, 90, 25});
    cancelbitbtn = MakeButton(this, "cancelbitbtn", {212, 208, 90, 25});
    okbitbtn->setDefault(true);

    setTabOrder(voicecheckbox, veltrasoundschk);
    setTabOrder(veltrasoundschk, sndvoltrackbar);
    setTabOrder(sndvoltrackbar, okbitbtn);
    setTabOrder(okbitbtn, cancelbitbtn);

    connect(okbitbtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancelbitbtn, &QPushButton::clicked, this, &QDialog::reject);
    // toggled, not clicked: the handler also runs when the program sets the box.
    connect(veltrasoundschk, &QCheckBox::toggled, this, [this] { veltrasoundschkClick(); });
    sndvoltrackbar->onChange = [this] { sndvoltrackbarChange(); };
}

void TForm5::FormCreate() {
    setWindowTitle(Str(kStrSoundsCaption));
    voicecheckbox->setText(Str(kStrAllowVoice));
    veltrasoundschk->setText(Str(kStrVeltraSounds));
    sndvolstatic->setText(Str(kStrSoundVolume));
    okbitbtn->setText(Str(kStrOk));
    cancelbitbtn->setText(Str(kStrCancel));
    NameByLabel(sndvoltrackbar, sndvolstatic);
}

void TForm5::veltrasoundschkClick() {
    sndvoltrackbar->setEnabled(veltrasoundschk->isChecked());
}

void TForm5::sndvoltrackbarChange() {
    Settings().sndvolume = VolumeOfPosition(sndvoltrackbar->Position());
    // The sample tone is for the user moving the bar, not for the program
    // preparing the dialog. It follows the sounds setting as it was when the
    // dialog opened, not the check box.
    if (isActiveWindow()) PlayNotes({1000}, 100, 1);
}

namespace {
// Allowing speech needs a voice: one is chosen and stored when the engine's
// voices can be listed; otherwise the box is cleared and the user is told.
// A voice setting that cannot be written is reported after the other
// settings have taken effect.
void AllowSpeech(TForm5& dialog, std::exception_ptr& writeError) {
    if (!VoiceEnumeratorExists()) {
        dialog.voicecheckbox->setChecked(false);
        ShowMessage(Str(kStrCannotAllowVoice));
        return;
    }
    FillVoiceList();
    SelectEngine();
    try {
        SaveVoiceSettings();
    } catch (...) {
        writeError = std::current_exception();
    }
}
} // namespace

void RunSoundsMenu(TForm5& dialog, QAction* voiceMenuItem) {
    AppSettings& settings = Settings();
    dialog.voicecheckbox->setChecked(settings.voiceallowed);
    dialog.veltrasoundschk->setChecked(settings.veltrasounds);
    dialog.sndvoltrackbar->SetPosition(PositionOfVolume(settings.sndvolume));
    dialog.sndvoltrackbar->setEnabled(settings.veltrasounds);
    const int volumeBefore = settings.sndvolume;

    dialog.voicecheckbox->setFocus(Qt::OtherFocusReason);
    if (dialog.exec() != QDialog::Accepted) {
        settings.sndvolume = volumeBefore;
        return;
    }

    std::exception_ptr writeError;
    if (dialog.voicecheckbox->isChecked() && !settings.voiceallowed)
        AllowSpeech(dialog, writeError);
    settings.voiceallowed = dialog.voicecheckbox->isChecked();
    if (voiceMenuItem) voiceMenuItem->setEnabled(settings.voiceallowed);
    settings.veltrasounds = dialog.veltrasoundschk->isChecked();
    try {
        SaveSettings();
    } catch (...) {
        if (!writeError) throw;
    }
    if (writeError) std::rethrow_exception(writeError);
}
