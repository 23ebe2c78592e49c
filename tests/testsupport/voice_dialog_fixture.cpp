/*
 * Builds a test harness around the voice dialog TForm4, with the speech engine scripted. The
 * constructor copies the setup's voices and failure switches into the scripted speech and writes
 * the ini file if one is given. It then sets the language, starts the engine, creates the dialog
 * and registers it. The destructor undoes the registration and the language. The Captured helpers
 * read results back out of the speech log. WhenAnnounced drives the modal dialog from inside its
 * own event loop.
 */
#include "testsupport/voice_dialog_fixture.h"

#include "foundation/ini_file.h"
#include "foundation/resource_localizer.h"
#include "foundation/settings.h"
#include "speech/speech_output.h"

#include <QRegularExpression>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

// Only the voice modes are set; every other setup field keeps its default.
VoiceDialogSetup WithVoices(std::vector<ScriptedMode> modes) {
    VoiceDialogSetup setup;
    setup.modes = std::move(modes);
    return setup;
}

// The scripted speech, the ini file and the language are all put in place before InitSpeechEngine
// and FormCreate run, since those two calls are the ones made with them in place.
VoiceDialogFixture::VoiceDialogFixture(const VoiceDialogSetup& setup) {
    // Without modes in the setup, the scripted speech keeps its own default modes.
    if (setup.modes) speech.modes = *setup.modes;
    speech.failVoice = setup.failVoice;
    speech.failEnumerator = setup.failEnumerator;
    // An empty ini text writes no file at all.
    if (!setup.ini.isEmpty()) env.writeFile(QStringLiteral("veltrabasic.ini"), setup.ini);
    SetCurrentLanguage(setup.language);
    InitSpeechEngine();
    dialog = std::make_unique<TForm4>();
    dialog->FormCreate();
    SetVoiceDialog(dialog.get());
}

// The registration is cleared before the dialog is destroyed, so the registered pointer is never
// left pointing at a deleted dialog. Language 1000 is restored for the next test.
VoiceDialogFixture::~VoiceDialogFixture() {
    SetVoiceDialog(nullptr);
    dialog.reset();
    SetCurrentLanguage(1000);
}

// Returns an empty string when the key is absent from the Voice section of the test's ini file.
QString VoiceDialogFixture::Stored(const char* key) const {
    return IniFile(env.iniPath())
        .ReadString(QStringLiteral("Voice"), QString::fromLatin1(key), QString());
}

namespace {
// Collects capture group 1 of each log entry that matches, in log order; entries that do not match
// are skipped. For example, the entry `TextData "ahoj" speed=5` gives "ahoj".
std::vector<std::string> Captured(const ScriptedSpeech& speech, const QString& pattern) {
    const QRegularExpression re(pattern);
    std::vector<std::string> out;
    for (const QString& entry : speech.log) {
        QRegularExpressionMatch m = re.match(entry);
        if (m.hasMatch()) out.push_back(m.captured(1).toStdString());
    }
    return out;
}
} // namespace

std::vector<std::string> SpokenTexts(const ScriptedSpeech& speech) {
    return Captured(speech, QStringLiteral("^TextData \"(.*)\" speed="));
}

std::vector<std::string> InjectedTags(const ScriptedSpeech& speech) {
    return Captured(speech, QStringLiteral("^Inject \"(.*)\"$"));
}

std::vector<std::string> SelectedEngines(const ScriptedSpeech& speech) {
    return Captured(speech, QStringLiteral("^Select (.*)$"));
}

// Converts the list so it can be compared with the std::vector<std::string> results above.
std::vector<std::string> Std(const QStringList& list) {
    std::vector<std::string> out;
    for (const QString& s : list)
        out.push_back(s.toStdString());
    return out;
}

// The zero-delay timer re-posts itself until the modal dialog is visible, which polls once per
// event-loop pass. On either timeout, reject() ends the dialog's exec so the test can go on.
void WhenAnnounced(TForm4& dialog, std::function<void()> driver) {
    QTimer::singleShot(0, &dialog, [&dialog, driver] {
        if (!dialog.isVisible()) {
            WhenAnnounced(dialog, driver); // not shown yet: look again
            return;
        }
        // The time limit only keeps a broken dialog from hanging the tests.
        if (!QTest::qWaitFor([&] { return dialog.VoiceDialogAnnounced && dialog.focusWidget(); },
                             20000)) {
            ADD_FAILURE() << "the voice dialog made no opening announcement";
            dialog.reject();
            return;
        }
        // The driver runs only once the announcement is done and some control has focus, so its
        // keys have somewhere to go.
        driver();
        // A button's accelerator clicks it a moment later (its press is animated).
        if (!QTest::qWaitFor([&] { return !dialog.isVisible(); }, 20000)) {
            ADD_FAILURE() << "the voice dialog stayed open";
            dialog.reject();
        }
    });
}

// Each click goes to whichever widget has focus at that moment, so a press that moves focus is
// followed by the next one.
void PressKey(QDialog& dialog, Qt::Key key, int times) {
    for (int i = 0; i < times; ++i)
        QTest::keyClick(dialog.focusWidget(), key);
}
