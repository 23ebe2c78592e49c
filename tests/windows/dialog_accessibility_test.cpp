// What a screen reader learns about the three dialogs through Qt's
// accessibility interfaces (the same ones the AT-SPI bridge reads): every
// control has a name (its caption, or its label's text) and a fitting role.
#include "foundation/resource_localizer.h"
#include "testsupport/qstring_printer.h"
#include "testsupport/test_environment.h"
#include "windows/taboutbox.h"
#include "windows/tform3.h"
#include "windows/tform5.h"

#include <QAccessible>
#include <QLabel>

#include <gtest/gtest.h>

#include <memory>

namespace {

// One control's expected accessible role and name.
struct Expected {
    const char* control; // object name; "" for the dialog itself
    QAccessible::Role role;
    const char* name;
};

// Runs two passes. The listed controls must have exactly the given role and name. Then every child
// that is not hidden and either takes focus or is a QLabel must have some non-empty name.
void ExpectAccessible(QDialog& dialog, const std::vector<Expected>& controls) {
    for (const Expected& e : controls) {
        SCOPED_TRACE(e.control);
        // An empty control name stands for the dialog itself.
        QWidget* w = *e.control ? dialog.findChild<QWidget*>(QString::fromLatin1(e.control))
                                : static_cast<QWidget*>(&dialog);
        // An ASSERT failure returns from this function, so the controls after a missing one go
        // unchecked.
        ASSERT_NE(w, nullptr);
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->role(), e.role);
        EXPECT_EQ(a->text(QAccessible::Name), QString::fromUtf8(e.name));
    }
    // Nothing a user can reach or read is left without a name.
    for (QWidget* w : dialog.findChildren<QWidget*>()) {
        // Children that cannot take focus and are not labels, such as frames and panels, are
        // skipped because a user never reaches them.
        if (w->isHidden() || !(w->focusPolicy() != Qt::NoFocus || qobject_cast<QLabel*>(w)))
            continue;
        SCOPED_TRACE(w->objectName().toStdString());
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
        ASSERT_NE(a, nullptr);
        EXPECT_FALSE(a->text(QAccessible::Name).isEmpty());
    }
}

class DialogAccessibility : public ::testing::Test {
protected:
    // The TestEnvironment member already exists when SetUp runs, and English captions are what the
    // rows below expect.
    void SetUp() override { SetCurrentLanguage(2000); }
    TestEnvironment env;
};

TEST_F(DialogAccessibility, SoundsDialog) {
    SetCurrentLanguage(2000);
    TForm5 d;
    d.FormCreate();
    ExpectAccessible(d, {{"", QAccessible::Dialog, "Sounds settings"},
                         {"voicecheckbox", QAccessible::CheckBox, "Use the voice"},
                         {"veltrasoundschk", QAccessible::CheckBox, "Veltra sounds"},
                         {"sndvolstatic", QAccessible::StaticText, "Sound volume"},
                         {"sndvoltrackbar", QAccessible::Slider, "Sound volume"},
                         {"okbitbtn", QAccessible::Button, "OK"},
                         {"cancelbitbtn", QAccessible::Button, "Cancel"}});
}

TEST_F(DialogAccessibility, EnvironmentDialog) {
    // The stored language is 2000, and the radio-button names stay in their own languages whatever
    // the language is.
    env.writeFile(QStringLiteral("veltrabasic.ini"), "[environment]\r\nlanguage=2000\r\n");
    TForm3 d;
    d.FormCreate();
    ExpectAccessible(d, {{"", QAccessible::Dialog, "environment settings"},
                         {"languagergroup", QAccessible::Grouping, "Language"},
                         {"languagergroup0", QAccessible::RadioButton, "Čeština"},
                         {"languagergroup1", QAccessible::RadioButton, "English"},
                         {"languagergroup2", QAccessible::RadioButton, "Slovenčina"},
                         {"okbitbtn", QAccessible::Button, "OK"},
                         {"cancelbitbtn", QAccessible::Button, "Cancel"}});
}

TEST_F(DialogAccessibility, AboutBox) {
    TAboutbox d;
    d.FormCreate();
    // The picture is named after the product, so it is not a nameless graphic.
    ExpectAccessible(d, {{"", QAccessible::Dialog, "About"},
                         {"ProgramIcon", QAccessible::Graphic, "Veltra Basic Interpreter"},
                         {"ProductName", QAccessible::StaticText, "Veltra Basic Interpreter"},
                         {"Version", QAccessible::StaticText, "version 1.7"},
                         {"Maker", QAccessible::StaticText, kMakerLine},
                         {"OKButton", QAccessible::Button, "OK"}});
}

} // namespace
