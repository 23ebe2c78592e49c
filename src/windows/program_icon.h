#pragma once
// The program's picture: a braille cell on a talking device, 32 by 32 in 16
// colours, drawn in resources/veltrabasic-icon.xpm and compiled in. The About
// box shows it and the main window carries it as its icon.
#include <QIcon>
#include <QPixmap>

QPixmap ProgramPixmap();
QIcon ProgramIcon();
