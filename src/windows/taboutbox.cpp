/*
 * Builds the About dialog at fixed coordinates: a sunken panel holding the icon, the name, version
 * and maker labels, and an OK button. The constructor sets only the maker line, the pixmap and the
 * layout, while FormCreate fills in the localized captions. showEvent centres the dialog on its
 * screen, and RunAboutMenu focuses OK before running the dialog modally.
 */
#include "windows/taboutbox.h"

#include "foundation/resource_localizer.h"
#include "foundation/string_ids.h"
#include "windows/dialog_controls.h"
#include "windows/program_icon.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

namespace {
// Every panel label is 185 by 17 pixels, placed at x, y.
QLabel* PanelLabel(QFrame* panel, const char* name, int x, int y) {
    QLabel* label = MakeLabel(panel, name, {x, y, 185, 17});
    return label;
}
} // namespace

TAboutbox::TAboutbox(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("AboutBox"));
    // The fixed size and the missing size grip keep the hand-placed coordinates valid.
    setFixedSize(298, 213);
    setSizeGripEnabled(false);

    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setGeometry(8, 8, 281, 161);
    // Raised inside, lowered outside.
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Panel1->setLineWidth(1);
    Panel1->setMidLineWidth(1);

    ProgramIcon = new QLabel(Panel1);
    ProgramIcon->setObjectName(QStringLiteral("ProgramIcon"));
    ProgramIcon->setGeometry(8, 8, 65, 57);
    // Stretches the pixmap to the label's 65 by 57 pixels.
    ProgramIcon->setScaledContents(true);
    ProgramIcon->setPixmap(ProgramPixmap());

    ProductName = PanelLabel(Panel1, "ProductName", 88, 16);
    Version = PanelLabel(Panel1, "Version", 88, 40);
    Maker = MakeLabel(Panel1, "Maker", {8, 80, 265, 17});
    Maker->setText(QString::fromUtf8(kMakerLine));
    Comments = MakeLabel(Panel1, "Comments", {8, 104, 265, 49});
    Comments->setWordWrap(true);
    // An empty label is nothing to read: it stays out of the screen reader's way.
    Comments->hide();

    OKButton = MakeButton(this, "OKButton", {111, 180, 75, 25});
    // As the default button, OK is pressed by Enter.
    OKButton->setDefault(true);
    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);
}

void TAboutbox::FormCreate() {
    setWindowTitle(Str(kStrAboutCaption));
    ProductName->setText(Str(kStrProgramTitle));
    Version->setText(Str(kStrVersion) + QStringLiteral(" ") + QString::fromLatin1(kProgramVersion));
    OKButton->setText(Str(kStrOk));
    // The picture is named after the program it stands for.
    ProgramIcon->setAccessibleName(ProductName->text());
}

void TAboutbox::showEvent(QShowEvent* event) {
    // Centred on the screen rather than over the main window.
    QDialog::showEvent(event);
    if (QScreen* s = screen()) {
        QRect frame = frameGeometry();
        frame.moveCenter(s->availableGeometry().center());
        move(frame.topLeft());
    }
}

void RunAboutMenu(TAboutbox& box) {
    // Focus is set before exec so that the dialog opens on OK.
    box.OKButton->setFocus(Qt::OtherFocusReason);
    box.exec();
}
