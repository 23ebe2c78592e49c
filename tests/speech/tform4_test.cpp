// The voice dialog as created at start-up: layout, captions, tab order, the
// voice allowed or not, a desktop voice that cannot be made; and its handlers
// called directly while it is hidden.
#include "foundation/settings.h"
#include "speech/speech_engines.h"
#include "speech/speech_output.h"
#include "speech/track_bar.h"
#include "speech/voice_selection.h"
#include "testsupport/voice_dialog_fixture.h"

#include <QAccessible>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {
// One row per control: its object name, where it must sit, whether it starts enabled, and its
// caption in each language. Null captions mark the list and the track bars, which have no text to
// compare.
struct ControlCase {
    const char* name;
    QRect geometry; // width and height 0: the size is the text's
    bool enabled;
    // Captions keep the ampersand that marks the accelerator, so the comparison is on the exact
    // text, ampersand included.
    const char* english;
    const char* czech;
};

// The same table is checked for both languages, so only the captions may differ between them.
// Positions, sizes and enabled states must match in each.
TEST(VoiceDialogLayout, ControlsSitWhereDesignedWithTheirCaptions) {
    const ControlCase cases[] = {
        {"voicelist", {80, 64, 121, 97}, true, nullptr, nullptr},
        {"voicestatic", {80, 48, 0, 0}, true, "&Voices", "&Hlasy"},
        {"pitchtb", {256, 64, 150, 45}, false, nullptr, nullptr},
        {"pitchstatic", {256, 48, 0, 0}, false, "&Pitch", "&Výška"},
        {"speedtb", {256, 121, 150, 45}, false, nullptr, nullptr},
        {"speedstatic", {256, 104, 0, 0}, false, "&Speed", "&Rychlost"},
        {"volumetb", {256, 184, 150, 45}, false, nullptr, nullptr},
        {"volumestatic", {256, 168, 0, 0}, false, "Vo&lume", "Hla&sitost"},
        {"vyberhlasbitbtn", {80, 256, 105, 25}, true, "&Choose voice", "Zvolit hl&as"},
        {"closebitbtn", {264, 256, 75, 25}, true, "&Close", "Za&vřít"},
    };
    // 2000 gives the English captions and 1000 the Czech ones, as the expected title on the next
    // lines shows.
    for (int language : {2000, 1000}) {
        VoiceDialogSetup setup;
        setup.language = language;
        VoiceDialogFixture f(setup);
        EXPECT_EQ(f.dialog->windowTitle(), language == 2000 ? QStringLiteral("Voice settings")
                                                            : QStringLiteral("Nastavení hlasu"));
        // The dialog has one fixed size, whatever the language and the length of its captions.
        EXPECT_EQ(f.dialog->size(), QSize(521, 388));
        for (const ControlCase& c : cases) {
            SCOPED_TRACE(c.name);
            auto* w = f.dialog->findChild<QWidget*>(QString::fromLatin1(c.name));
            // ASSERT returns from the whole test body, so a missing control ends both languages at
            // once, not just this row.
            ASSERT_NE(w, nullptr);
            EXPECT_EQ(w->pos(), c.geometry.topLeft());
            // The labels are sized by their text, which differs between languages, so for them
            // only the top-left corner is fixed.
            if (c.geometry.width() > 0) {
                EXPECT_EQ(w->size(), c.geometry.size());
            }
            // The track bars and their labels start disabled on a fresh dialog. Only selecting an
            // engine turns them on, as the next test relies on.
            EXPECT_EQ(w->isEnabled(), c.enabled);
            if (!c.english) continue;
            const QString expected = QString::fromUtf8(language == 2000 ? c.english : c.czech);
            // Only the two buttons reach the else branch with this table, so the cast there meets
            // a real push button.
            if (auto* label = qobject_cast<QLabel*>(w))
                EXPECT_EQ(label->text(), expected);
            else
                EXPECT_EQ(static_cast<QPushButton*>(w)->text(), expected);
        }
    }
}

// Walks the focus chain from the list, skipping anything without Tab focus or disabled, until it
// comes back to the list. The recorded order is therefore exactly what repeated Tab visits. The
// buddies then tie each label's accelerator to its control.
TEST(VoiceDialogLayout, TabOrderAndAccelerators) {
    VoiceDialogFixture f;
    TForm4& d = *f.dialog;
    SelectEngine(d); // enables the track bars, so that Tab reaches them
    std::vector<std::string> order;
    QWidget* w = d.voicelist;
    do {
        order.push_back(w->objectName().toStdString());
        w = w->nextInFocusChain();
        // Without the enabled check, the disabled track bars would still be listed even though Tab
        // passes them by.
        while (!(w->focusPolicy() & Qt::TabFocus) || !w->isEnabled())
            w = w->nextInFocusChain();
    } while (w != d.voicelist);
    EXPECT_EQ(order, (std::vector<std::string>{"voicelist", "pitchtb", "speedtb", "volumetb",
                                               "vyberhlasbitbtn", "closebitbtn"}));
    EXPECT_EQ(d.voicestatic->buddy(), d.voicelist);
    EXPECT_EQ(d.pitchstatic->buddy(), d.pitchtb);
    EXPECT_EQ(d.speedstatic->buddy(), d.speedtb);
    EXPECT_EQ(d.volumestatic->buddy(), d.volumetb);
    // The choose button is the default, so Enter anywhere that does not consume it chooses the
    // voice.
    EXPECT_TRUE(d.vyberhlasbitbtn->isDefault());
    EXPECT_FALSE(d.closebitbtn->isDefault());
}

// What a screen reader is told: the list is named by its label, the track
// bars by theirs, the buttons by their captions.
TEST(VoiceDialogLayout, ControlsHaveAccessibleNamesAndRoles) {
    VoiceDialogSetup setup;
    // Czech is used so that the names show the ampersand removed from the middle of a caption, as
    // in "Hla&sitost" becoming "Hlasitost".
    setup.language = 1000;
    VoiceDialogFixture f(setup);
    struct Case {
        QWidget* control;
        QAccessible::Role role;
        const char* name;
    };
    TForm4& d = *f.dialog;
    for (const Case& c : {Case{d.voicelist, QAccessible::List, "Hlasy"},
                          Case{d.pitchtb, QAccessible::Slider, "Výška"},
                          Case{d.speedtb, QAccessible::Slider, "Rychlost"},
                          Case{d.volumetb, QAccessible::Slider, "Hlasitost"},
                          Case{d.vyberhlasbitbtn, QAccessible::Button, "Zvolit hlas"},
                          Case{d.closebitbtn, QAccessible::Button, "Zavřít"}}) {
        SCOPED_TRACE(c.control->objectName().toStdString());
        // Qt builds the accessible interface from the widget. The slider and list names come from
        // their buddy labels, and the button names from their captions.
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(c.control);
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->role(), c.role);
        EXPECT_EQ(a->text(QAccessible::Name), QString::fromUtf8(c.name));
    }
}

// A missing file counts as allowed. Section and key names match whatever their case. Any non-zero
// value allows the voice. Only 0 forbids it, and then no voices are listed and no mode is picked.
TEST(VoiceDialogCreation, ReadsWhetherTheVoiceIsAllowedAndListsVoicesOnlyThen) {
    struct Case {
        const char* name;
        QByteArray ini;
        bool allowed;
        int rows;
    };
    for (const Case& c :
         {Case{"NoFile", "", true, 3}, Case{"Allowed", "[voice]\r\nvoiceallowed=1\r\n", true, 3},
          Case{"AnyNonZeroIsTrue", "[VOICE]\r\nVoiceAllowed=7\r\n", true, 3},
          Case{"NotAllowed", "[Voice]\r\nvoiceallowed=0\r\n", false, 0}}) {
        SCOPED_TRACE(c.name);
        VoiceDialogSetup setup;
        setup.ini = c.ini;
        VoiceDialogFixture f(setup);
        EXPECT_EQ(Settings().voiceallowed, c.allowed);
        // Three is the number of voices the fixture provides by default.
        EXPECT_EQ(f.dialog->voicelist->count(), c.rows);
        // A mode is selected exactly when the list has rows, so a forbidden voice leaves the
        // engines untouched.
        EXPECT_EQ(SpeechEngines().selectedMode.has_value(), c.rows > 0);
    }
}

// The desktop voice object fails to build, yet the sink, captions and list are still set up. No
// message is shown for the failure, and speech through a chosen engine still reaches the output.
TEST(VoiceDialogCreation, WithoutADesktopVoiceTheRestIsStillSetUp) {
    VoiceDialogSetup setup;
    setup.failVoice = true;
    VoiceDialogFixture f(setup);
    EXPECT_EQ(SpeechEngines().voice5, nullptr);
    EXPECT_NE(SpeechEngines().sink, nullptr);
    EXPECT_EQ(f.dialog->windowTitle(), QStringLiteral("Voice settings"));
    EXPECT_EQ(f.dialog->voicestatic->text(), QStringLiteral("&Voices"));
    EXPECT_EQ(f.dialog->voicelist->count(), 3);
    EXPECT_TRUE(f.env.messages.isEmpty());
    // The chosen voice works without it.
    SelectEngine(*f.dialog);
    SpeakAndWait(QStringLiteral("ahoj"));
    EXPECT_EQ(SpokenTexts(f.speech), (std::vector<std::string>{"ahoj"}));
}

// Handlers run while the dialog is hidden (by the voice selection, before
// the dialog opens or after it closed): the engine gets its tags and nothing
// is said.
TEST(VoiceDialogHandlers, TrackBarChangesWhileHiddenOnlyInjectTags) {
    struct Case {
        const char* name;
        // A pointer to member lets one body drive each of the three track bars of a fresh dialog.
        TTrackBar* TForm4::*bar;
        int position;
        const char* tag;
    };
    // Speed and pitch tags carry the position as it is. The volume tag carries the position times
    // 256, so 200 gives 51200.
    for (const Case& c : {Case{"Speed", &TForm4::speedtb, 222, "\\Spd=222\\"},
                          Case{"Pitch", &TForm4::pitchtb, 77, "\\Pit=77\\"},
                          Case{"Volume", &TForm4::volumetb, 200, "\\Vol=51200\\"}}) {
        SCOPED_TRACE(c.name);
        VoiceDialogFixture f;
        SelectEngine(*f.dialog);
        // The log is cleared after selecting the engine, so only the calls made by this one
        // position change are compared.
        f.speech.log.clear();
        ((*f.dialog).*c.bar)->SetPosition(c.position);
        // The speech is reset and the tag injected, but no text is spoken, because the dialog is
        // not visible.
        EXPECT_EQ(Std(f.speech.log), (std::vector<std::string>{
                                         "AudioReset", std::string("Inject \"") + c.tag + "\""}));
    }
}

// No engine has been selected here, so a position change sends nothing at all to the speech
// output.
TEST(VoiceDialogHandlers, TrackBarChangesWithoutAnEngineDoNothing) {
    VoiceDialogFixture f;
    f.speech.log.clear();
    f.dialog->speedtb->SetPosition(7);
    f.dialog->volumetb->SetPosition(3);
    EXPECT_TRUE(f.speech.log.isEmpty());
}

// Each control's enter handler speaks its caption with its value, the values being those the track
// bars hold after the engine is selected. The list stays silent until VoiceDialogAnnounced is set,
// and then it says the label and the current voice. None of these calls resets the audio.
TEST(VoiceDialogHandlers, FocusHandlersWhileHiddenSpeakWithoutStoppingTheEngine) {
    VoiceDialogFixture f;
    SelectEngine(*f.dialog);
    TForm4& d = *f.dialog;
    f.speech.log.clear();
    d.voicelistEnter(); // before the opening announcement: silent
    d.pitchtbEnter();
    d.speedtbEnter();
    d.volumetbEnter();
    d.vyberhlasbitbtnEnter();
    d.closebitbtnEnter();
    d.VoiceDialogAnnounced = true;
    d.voicelistEnter();
    EXPECT_EQ(SpokenTexts(f.speech),
              (std::vector<std::string>{"&Pitch 100", "&Speed 150", "Vo&lume 255", "&Choose voice",
                                        "&Close", "&Voices Jakub"}));
    EXPECT_TRUE(f.speech.Calls("AudioReset").isEmpty());
}

// One fixture closes the dialog twice, with each result, so the flag must be cleared by every
// close and not only by a rejection.
TEST(VoiceDialogHandlers, FormCloseForgetsTheAnnouncementHowever) {
    VoiceDialogFixture f;
    for (int result : {QDialog::Accepted, QDialog::Rejected}) {
        f.dialog->VoiceDialogAnnounced = true;
        f.dialog->done(result);
        EXPECT_FALSE(f.dialog->VoiceDialogAnnounced);
    }
}
} // namespace
