#pragma once
// Small helpers that make the controls of the settings dialogs at their
// design places and give screen readers a name for controls without a text
// of their own.
#include <QRect>

class QCheckBox;
class QLabel;
class QPushButton;
class QWidget;

QCheckBox* MakeCheckBox(QWidget* parent, const char* name, QRect geometry);
QLabel* MakeLabel(QWidget* parent, const char* name, QRect geometry);
QPushButton* MakeButton(QWidget* parent, const char* name, QRect geometry);

// Gives control the accessible name of its label: the label's caption with
// the accelerator marker taken out ("H&lasitost zvuků" names it "Hlasitost zvuků").
void NameByLabel(QWidget* control, const QLabel* label);
