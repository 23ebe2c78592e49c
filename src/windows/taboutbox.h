#pragma once
// The About box: the program's picture, name and version, and who made it.
#include <QDialog>

class QFrame;
class QLabel;
class QPushButton;

class TAboutbox : public QDialog {
    Q_OBJECT
public:
    explicit TAboutbox(QWidget* parent = nullptr);
    // Runs once at start-up, right after construction, inside the error guard.
    void FormCreate();

    QFrame* Panel1 = nullptr;
    QLabel* ProgramIcon = nullptr;
    QLabel* ProductName = nullptr;
    QLabel* Version = nullptr;
    QLabel* Maker = nullptr;
    QLabel* Comments = nullptr;
    QPushButton* OKButton = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
};

// The version the About box shows after its label.
inline constexpr const char* kProgramVersion = "1.7";
// The maker's line: fixed, the same in every language.
inline constexpr const char* kMakerLine = "veltrabasic for Linux, made by its developers";

// The main window's About command: shows the box modally.
void RunAboutMenu(TAboutbox& box);
