#pragma once
// A one-line edit box whose key presses go through a handler that decides
// when the box edits, and whose key releases reach a handler after the box.
// Ctrl+Left and Ctrl+Right jump between blank-separated words (Qt's own jumps
// also stop at punctuation). Characters an input method commits (a dead key
// and a letter: ň, ó, ď, ť, ô on Czech and Slovak layouts) go through the
// same press handler as a key press that types them.
#include <QLineEdit>

#include <functional>

class KeyedLineEdit : public QLineEdit {
public:
    using EditNow = std::function<void()>;
    // Runs for every key press instead of the box's handling; calling the
    // second argument lets the box act on the key (at most once).
    std::function<void(QKeyEvent*, const EditNow&)> keyPressHandler;
    // Runs after the box has handled a key release.
    std::function<void(QKeyEvent*)> keyReleaseHandler;

    explicit KeyedLineEdit(QWidget* parent = nullptr) : QLineEdit(parent) {}

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;

private:
    // The box's own editing of the key.
    void Edit(QKeyEvent* event);
};
