#pragma once
// The screen review window: a read-only copy of the emulated screen that the
// user reads line by line, character by character and word by word, with
// speech. Opened modally by OpenVirtualScreen only.
#include "windows/review_text.h"

#include <QDialog>

class QPlainTextEdit;
class QPushButton;

class TForm6 : public QDialog {
    Q_OBJECT
public:
    explicit TForm6(QWidget* parent = nullptr);
    // Runs once at start-up, right after construction, inside the error guard.
    void FormCreate();

    // Puts a copy of the rows into the text box, caret at the start.
    void SetReviewText(const QStringList& rows);
    ReviewCaret Caret() const;
    void SetCaret(const ReviewCaret& caret);

    // Before the text box moves the caret: silence, F2 says the position,
    // Escape closes. True when the key must not reach the text box.
    bool virtualscrmemoKeyDown(int key, Qt::KeyboardModifiers shift);
    // After the text box moved the caret: says the line, the character or
    // the word the caret came to.
    void virtualscrmemoKeyUp(int key, Qt::KeyboardModifiers shift);

    QPlainTextEdit* virtualscrmemo = nullptr;
    QPushButton* closebitbtn = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Plays the edge click on a second arrival at an edge; clears the edge
    // memory away from it.
    static void EdgeTest(bool atEdge);
    ReviewText m_text;
};

// Set when a key release finds the caret at an edge of the review text,
// cleared when one finds it elsewhere. Lives for the whole process.
bool& ReviewEdge();

// Opens the review of the emulated screen unless byte 50730 of the RAM image
// is 1: the copy, the opening cue and announcement, the modal window, then
// the closing cue and "end of screen". Does nothing while a review is
// already being opened or shown.
void OpenVirtualScreen(TForm6& form);
