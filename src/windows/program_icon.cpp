#include "windows/program_icon.h"

// The picture's source is an XPM file, which is C text: it is compiled in as
// it is, so the program needs no image file at run time.
#include "veltrabasic-icon.xpm"

QPixmap ProgramPixmap() {
    return QPixmap(veltrabasic_icon_xpm);
}

QIcon ProgramIcon() {
    return QIcon(ProgramPixmap());
}
