/*
 * Builds dialog controls of one type each, owned by parent, with an object name read as Latin-1
 * and a fixed geometry. NameByLabel copies a label's caption, with its accelerator markers
 * silenced, into a control's accessible name.
 */
#include "windows/dialog_controls.h"

#include "speech/engines/spoken_accelerators.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

namespace {
// Parenting the new control to parent gives Qt's parent the job of deleting it.
template <typename Control> Control* Make(QWidget* parent, const char* name, QRect geometry) {
    auto* control = new Control(parent);
    control->setObjectName(QString::fromLatin1(name));
    control->setGeometry(geometry);
    return control;
}
} // namespace

QCheckBox* MakeCheckBox(QWidget* parent, const char* name, QRect geometry) {
    return Make<QCheckBox>(parent, name, geometry);
}

QLabel* MakeLabel(QWidget* parent, const char* name, QRect geometry) {
    return Make<QLabel>(parent, name, geometry);
}

QPushButton* MakeButton(QWidget* parent, const char* name, QRect geometry) {
    return Make<QPushButton>(parent, name, geometry);
}

void NameByLabel(QWidget* control, const QLabel* label) {
    control->setAccessibleName(SilenceAcceleratorMarkers(label->text()));
}
