#pragma once
// The sounds dialog: whether speech is allowed, whether the device sound cues
// sound, and their volume. The track bar changes the volume of every cue at
// once and plays a sample tone at the new volume; only Cancel undoes it.
#include <QDialog>

class QAction;
class QCheckBox;
class QLabel;
class QPushButton;
class TTrackBar;

class TForm5 : public QDialog {
    Q_OBJECT
public:
    explicit TForm5(QWidget* parent = nullptr);
    // Runs once at start-up, right after construction, inside the error guard.
    void FormCreate();

    // Handlers of the controls; both also run for changes made by the program.
    void veltrasoundschkClick();
    void sndvoltrackbarChange();

    QCheckBox* voicecheckbox = nullptr;
    QCheckBox* veltrasoundschk = nullptr;
    TTrackBar* sndvoltrackbar = nullptr;
    QPushButton* okbitbtn = nullptr;
    QPushButton* cancelbitbtn = nullptr;
    QLabel* sndvolstatic = nullptr;
};

// The volume a track bar position stands for (0 to 100 -> -10000 to 0), and
// the position that shows a volume: (volume + 10000) / 100 cut toward zero,
// limited to 0 to 100.
int VolumeOfPosition(int position);
int PositionOfVolume(int volume);

// The main window's Sounds command: shows the dialog with the current
// settings; OK applies and writes them (allowing speech for the first time
// also chooses a voice), anything else sets the volume back. voiceMenuItem
// (the main window's Voice item) is enabled exactly when speech is allowed.
void RunSoundsMenu(TForm5& dialog, QAction* voiceMenuItem);
