#pragma once
// The input dialog: a line edit for the typed line, an OK button and a button
// that ends the whole program. It is shown modally by INPUT only; it has no
// Cancel: Escape does nothing, only the close box closes it without OK.
#include "input/edit_keys.h"
#include "runtime/keyed_line_edit.h"

#include <QDialog>
#include <functional>
#include <optional>

class QLineEdit;
class QPushButton;

class TForm2 : public QDialog {
    Q_OBJECT
public:
    explicit TForm2(QWidget* parent = nullptr);
    // Runs once at start-up, right after construction, inside the error guard.
    void FormCreate();

    // Empties the edit box, puts the focus there and shows the dialog
    // modally. The typed line after OK; nothing when closed otherwise.
    std::optional<QString> AskForLine();
    // The same, with the edit box holding `text` and the caret at `caret`
    // (a line to change).
    std::optional<QString> AskForLine(const QString& text, int caret);

    // While set, a confirmed line that this function takes (it returns true)
    // leaves the dialog open with an empty edit box instead of closing it, so
    // lines typed one after another never wait for the window to reopen.
    std::function<bool(const QString&)> takesLineInPlace;

    // Focus entering a control (not the window being re-activated).
    void inputeditEnter();
    void EnterbitbtnEnter();
    void exitprogrambtnEnter();
    void exitprogrambtnClick();
    // Runs whenever the dialog closes, however it closes.
    void FormClose();

    // The edit box's keyboard. Key down runs before the box edits and key up
    // after it; key press is the character part of a key down (a key that
    // produces a character), which may withhold the character from the box.
    // The first two return what to play and say: that is performed only after
    // the box has edited, so a key arriving during the speech finds the line
    // as typed so far.
    KeyCues inputeditKeyDown(QKeyEvent* event);
    KeyCues inputeditKeyPress(QKeyEvent* event, bool& withheld);
    void inputeditKeyUp(QKeyEvent* event);

    // The caret has already been reported at an end of the text.
    bool atedge = false;

    QLineEdit* inputedit = nullptr;
    QPushButton* Enterbitbtn = nullptr;
    QPushButton* exitprogrambtn = nullptr;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void ButtonEnter(QPushButton* button);
    // A key press in the edit box: key down, key press, the box's editing,
    // then what the handlers play and say.
    void inputeditKeyEvent(QKeyEvent* event, const KeyedLineEdit::EditNow& edit);
    // Plays and says what a key handler decided, in order.
    void PerformKeyCues(const KeyCues& cues);
    // Alt+F4 and the exit button: the RAM image saved and the process ended at once.
    void SaveAndEnd();
};

// The program's input dialog, which INPUT shows; installed by the top of the
// program when it creates its windows, null before that and in most tests.
TForm2* InputDialog();
void SetInputDialog(TForm2* dialog);
