// The About box: its captions in each language, its fixed layout and picture,
// and OK closing it.
#include "testsupport/dialog_driver.h"

#include "foundation/resource_localizer.h"
#include "testsupport/case_name.h"
#include "testsupport/qstring_printer.h"
#include "testsupport/test_environment.h"
#include "windows/program_icon.h"
#include "windows/taboutbox.h"

#include <QFile>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>

#include <set>

namespace {

// One row per language: the language code and the expected title, product, version and OK
// captions. The name becomes the test's name through CaseName.
struct AboutCase {
    const char* name;
    int language;
    const char* caption;
    const char* product;
    const char* version;
    const char* ok;
};

class AboutCaptions : public ::testing::TestWithParam<AboutCase> {};

// The language is switched to a different one after FormCreate: 2000 switches to 1000, and 1000 or
// 3000 switch to 2000. Matching captions therefore prove they were fixed at creation.
TEST_P(AboutCaptions, ComeFromTheLanguageAtCreation) {
    const AboutCase& c = GetParam();
    TestEnvironment env;
    SetCurrentLanguage(c.language);
    TAboutbox box;
    box.FormCreate();
    // A language chosen later changes nothing before the next start.
    SetCurrentLanguage(c.language == 2000 ? 1000 : 2000);
    EXPECT_EQ(box.windowTitle(), QString::fromUtf8(c.caption));
    EXPECT_EQ(box.ProductName->text(), QString::fromUtf8(c.product));
    EXPECT_EQ(box.Version->text(), QString::fromUtf8(c.version));
    EXPECT_EQ(box.OKButton->text(), QString::fromUtf8(c.ok));
    EXPECT_EQ(box.Maker->text(), QString::fromUtf8(kMakerLine));
    EXPECT_TRUE(box.Comments->text().isEmpty());
}

// "&" marks the accelerator letter in Qt captions, so the OK button's accelerator is O in all
// three languages.
INSTANTIATE_TEST_SUITE_P(
    Rows, AboutCaptions,
    ::testing::Values(
        AboutCase{"Czech", 1000, "O programu", "Překladač Veltra Basicu", "verze 1.7", "&Ok"},
        AboutCase{"English", 2000, "About", "Veltra Basic Interpreter", "version 1.7", "&OK"},
        AboutCase{"Slovak", 3000, "O programe", "Prekladač Veltra Basicu", "verzia 1.7", "&Ok"}),
    CaseName());

// Equal minimum and maximum sizes mean the box cannot be resized. The 32×32 pixmap is stretched
// over the 65×57 icon label because its contents are scaled.
TEST(AboutBox, FixedLayoutWithThePicture) {
    TestEnvironment env;
    TAboutbox box;
    box.FormCreate();
    EXPECT_EQ(box.size(), QSize(298, 213));
    EXPECT_EQ(box.minimumSize(), box.maximumSize());
    EXPECT_EQ(box.Panel1->geometry(), QRect(8, 8, 281, 161));
    EXPECT_EQ(box.ProgramIcon->geometry(), QRect(8, 8, 65, 57));
    EXPECT_EQ(box.ProgramIcon->parentWidget(), box.Panel1);
    EXPECT_EQ(box.ProductName->pos(), QPoint(88, 16));
    EXPECT_EQ(box.Version->pos(), QPoint(88, 40));
    EXPECT_EQ(box.Maker->pos(), QPoint(8, 80));
    EXPECT_EQ(box.Comments->pos(), QPoint(8, 104));
    EXPECT_EQ(box.OKButton->geometry(), QRect(111, 180, 75, 25));
    EXPECT_TRUE(box.OKButton->isDefault());
    EXPECT_TRUE(box.ProgramIcon->hasScaledContents());
    EXPECT_EQ(box.ProgramIcon->pixmap().size(), QSize(32, 32));
}

// Counts the distinct QRgb values over all 1024 pixels. Alpha is part of each value, so
// transparent pixels with different RGB count as different colours.
TEST(ProgramIcon, IsA32By32PictureOfAtMostSixteenColours) {
    const QImage image = ProgramPixmap().toImage();
    ASSERT_EQ(image.size(), QSize(32, 32));
    std::set<QRgb> colours;
    int transparent = 0;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            colours.insert(image.pixel(x, y));
            if (qAlpha(image.pixel(x, y)) == 0) ++transparent;
        }
    EXPECT_LE(colours.size(), 16u);
    EXPECT_GE(colours.size(), 4u); // a picture, not a blank square
    EXPECT_GT(transparent, 0);     // the corners show the desktop through
    EXPECT_FALSE(ProgramIcon().isNull());
}

// The desktop's icon theme gets the same picture as a scalable file; it is
// generated from the XPM by tools/make_icon_svg.py and must not drift from it.
TEST(ProgramIcon, SvgShowsTheSamePixels) {
    QFile file(QStringLiteral(VELTRA_RESOURCES_DIR "/veltrabasic-icon.svg"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString svg = QString::fromUtf8(file.readAll());
    // Pixels that no rect covers stay fully transparent.
    QImage drawn(32, 32, QImage::Format_ARGB32);
    drawn.fill(Qt::transparent);
    // Only one-pixel-high runs with an upper-case six-digit colour are read, and anything else in
    // the SVG is ignored. For example, x="3" y="5" width="4" fill="#FF0000" paints pixels 3 to 6
    // of row 5.
    const QRegularExpression rect(QStringLiteral(
        "<rect x=\"(\\d+)\" y=\"(\\d+)\" width=\"(\\d+)\" height=\"1\" fill=\"(#[0-9A-F]{6})\"/>"));
    for (const QRegularExpressionMatch& m : rect.globalMatch(svg)) {
        const int x = m.captured(1).toInt(), y = m.captured(2).toInt();
        for (int i = 0; i < m.captured(3).toInt(); ++i)
            drawn.setPixel(x + i, y, QColor(m.captured(4)).rgba());
    }
    EXPECT_EQ(drawn, ProgramPixmap().toImage().convertToFormat(QImage::Format_ARGB32));
}

// The main window is a small 120×90 rectangle in the top-left corner, so its centre differs from
// the screen's. The box, its child, must still come up within a Manhattan distance of 2 pixels of
// the available screen's centre; the slack allows for rounding.
TEST(AboutBox, OkClosesItCentredOnTheScreenNotOverTheMainWindow) {
    TestEnvironment env;
    QWidget mainWindow;
    mainWindow.setGeometry(0, 0, 120, 90);
    mainWindow.show();
    TAboutbox box(&mainWindow);
    box.FormCreate();
    QPoint centreWhenShown;
    QPoint screenCentre;
    WhenShown(box, [&] {
        centreWhenShown = box.frameGeometry().center();
        screenCentre = box.screen()->availableGeometry().center();
        Press(box, Qt::Key_Return);
    });
    // The action given to WhenShown runs inside this call, while the box is shown. Return presses
    // the default OK button, so the result is Accepted.
    RunAboutMenu(box);
    EXPECT_EQ(box.result(), QDialog::Accepted);
    EXPECT_LE((centreWhenShown - screenCentre).manhattanLength(), 2);
}

} // namespace
