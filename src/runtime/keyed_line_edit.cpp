/*
 * Routes each key press, and each text an input method commits, through keyPressHandler. The
 * handler gets a callback that runs the box's own editing at most once; without a handler the box
 * edits directly. Edit replaces Qt's Ctrl+Left and Ctrl+Right with the blank-separated jumps of
 * NextWordStart and PreviousWordStart, and Shift extends the selection.
 */
#include "runtime/keyed_line_edit.h"

#include "input/edit_keys.h"

#include <QInputMethodEvent>
#include <QKeyEvent>

void KeyedLineEdit::keyPressEvent(QKeyEvent* event) {
    if (!keyPressHandler) {
        Edit(event);
        return;
    }
    // The flag makes the callback act only once, so a handler that calls it twice still edits
    // once.
    bool edited = false;
    keyPressHandler(event, [this, event, &edited] {
        if (edited) return;
        edited = true;
        Edit(event);
    });
}

void KeyedLineEdit::keyReleaseEvent(QKeyEvent* event) {
    QLineEdit::keyReleaseEvent(event);
    if (keyReleaseHandler) keyReleaseHandler(event);
}

void KeyedLineEdit::inputMethodEvent(QInputMethodEvent* event) {
    if (!keyPressHandler || event->commitString().isEmpty()) {
        QLineEdit::inputMethodEvent(event);
        return;
    }
    // The committed text as the press of a key that typed it: no key code,
    // no modifiers.
    QKeyEvent typed(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, event->commitString());
    bool edited = false;
    keyPressHandler(&typed, [this, event, &edited] {
        if (edited) return;
        edited = true;
        QLineEdit::inputMethodEvent(event);
    });
    if (!edited) {
        // Withheld: only what the input method shows while composing changes.
        QInputMethodEvent withoutCommit(event->preeditString(), event->attributes());
        QLineEdit::inputMethodEvent(&withoutCommit);
    }
    // Accepted on both paths, whether or not the commit was applied.
    event->accept();
}

void KeyedLineEdit::Edit(QKeyEvent* event) {
    // The keypad flag is masked off so that Ctrl with the keypad arrows also jumps.
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    const bool wordJump = (mods & Qt::ControlModifier) && !(mods & Qt::AltModifier) &&
                          (event->key() == Qt::Key_Left || event->key() == Qt::Key_Right);
    if (!wordJump) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    const int from = cursorPosition();
    const int to = event->key() == Qt::Key_Right ? NextWordStart(text(), from)
                                                 : PreviousWordStart(text(), from);
    // cursorForward moves relative to the caret and keeps the selection anchor. The step is
    // negative for a backward jump: from 7 to 3 it moves by -4.
    if (mods & Qt::ShiftModifier)
        cursorForward(true, to - from);
    else
        setCursorPosition(to);
    event->accept();
}
