// The speech transcript: one timestamped line per text, tag and stop handed
// to an engine, named by the back-end, only when VELTRA_SPEECH_LOG is set.
#include "foundation/cp1250.h"
#include "speech/audio/audio_mixer.h"
#include "speech/audio/speech_transcript.h"
#include "speech/engines/desktop_voice.h"
#include "speech/engines/espeak_engine.h"
#include "speech/engines/espeak_worker.h"
#include "speech/engines/mixer_audio_destination.h"
#include "testsupport/qstring_printer.h"

#include <QCoreApplication>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Each test writes to speech.log in its own temporary directory, named through VELTRA_SPEECH_LOG
// before the test body runs.
class TranscriptTest : public ::testing::Test {
protected:
    void SetUp() override { qputenv("VELTRA_SPEECH_LOG", path().toLocal8Bit()); }
    void TearDown() override {
        qunsetenv("VELTRA_SPEECH_LOG");
        // The transcript is closed after each test, so no test carries an open file into the next
        // one's directory.
        CloseSpeechTranscript();
    }
    QString path() const { return dir.filePath(QStringLiteral("speech.log")); }

    // The lines written so far, each without its timestamp (which is checked).
    QStringList Lines() const {
        QFile f(path());
        if (!f.open(QIODevice::ReadOnly)) return {};
        // Matches a leading 'YYYY-MM-DDTHH:MM:SS.mmm ' stamp; a line without one fails the EXPECT
        // and is kept whole, since the captured length is then 0.
        static const QRegularExpression stamp(
            QStringLiteral("^\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d\\.\\d{3} "));
        QStringList out;
        for (const QString& line :
             QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            QRegularExpressionMatch m = stamp.match(line);
            EXPECT_TRUE(m.hasMatch()) << line.toStdString();
            out << line.mid(m.capturedLength());
        }
        return out;
    }

    QTemporaryDir dir;
};

TEST_F(TranscriptTest, EngineTextsTagsAndStopsAreLinesInOrder) {
    ASSERT_TRUE(EspeakWorker::Instance().Start());
    AudioMixer mixer;
    auto destination = std::make_shared<MixerAudioDestination>(mixer);
    auto engine =
        std::make_shared<EspeakEngine>(EspeakWorker::Instance().Voices().front(), destination);

    // Texts reach the engine in CP1250, yet the transcript shows them as Unicode text.
    engine->TextData(ToCp1250(QString::fromUtf8("Žluťoučký kůň")));
    engine->Inject("\\Spd=300\\");
    // A reset of the audio is written as a stop line with empty text.
    engine->AudioReset();
    // The CR LF inside the text is written as the escapes \r\n, so each entry stays on one line.
    engine->TextData(ToCp1250(QStringLiteral("dva\r\nřádky")));
    engine->AudioReset();
    // Waits for the worker to finish before the file is read, so every line has been written.
    EspeakWorker::Instance().WaitIdle();

    EXPECT_EQ(Lines().join(QLatin1Char('\n')),
              QString::fromUtf8("[espeak-ng] speak: Žluťoučký kůň\n"
                                "[espeak-ng] tag: \\Spd=300\\\n"
                                "[espeak-ng] stop: \n"
                                "[espeak-ng] speak: dva\\r\\nřádky\n"
                                "[espeak-ng] stop: "));
}

TEST_F(TranscriptTest, DesktopVoiceTextsAndPurges) {
    AudioMixer mixer;
    DesktopVoiceOptions options;
    options.useSpeechd = false;
    options.destination = std::make_shared<MixerAudioDestination>(mixer);
    options.localeName = QStringLiteral("cs_CZ");
    std::shared_ptr<StreamVoice> voice = CreateDesktopVoice(options);
    voice->Speak(QStringLiteral("ahoj"), SVSFlagsAsync);
    // Lets the asynchronous speech begin before the purge, so the log holds the speak line and
    // then the stop.
    QCoreApplication::processEvents(); // the stream begins
    // A purge with empty text is logged as a stop under the desktop voice's name, which differs
    // from the name of the espeak-ng back-end it speaks through.
    voice->Speak(QString(), SVSFPurgeBeforeSpeak);
    EspeakWorker::Instance().WaitIdle();

    EXPECT_EQ(Lines().join(QLatin1Char('\n')),
              QStringLiteral("[espeak-ng desktop] speak: ahoj\n[desktop voice] stop: "));
}

TEST_F(TranscriptTest, NothingIsWrittenWithoutTheVariable) {
    qunsetenv("VELTRA_SPEECH_LOG");
    TranscribeSpeech(QStringLiteral("espeak-ng"), QStringLiteral("speak"), QStringLiteral("ahoj"));
    // With the variable unset, TranscribeSpeech must not even create the file.
    EXPECT_FALSE(QFile::exists(path()));
}

// Lines go to the file named now: a new name starts a new file.
TEST_F(TranscriptTest, FollowsTheNamedFile) {
    TranscribeSpeech(QStringLiteral("a"), QStringLiteral("speak"), QStringLiteral("jedna"));
    const QString other = dir.filePath(QStringLiteral("other.log"));
    qputenv("VELTRA_SPEECH_LOG", other.toLocal8Bit());
    // The line for 'b' goes to other.log, so speech.log holds only 'a' and 'c'; the stop has no
    // text, which leaves nothing after its colon.
    TranscribeSpeech(QStringLiteral("b"), QStringLiteral("speak"), QStringLiteral("dva"));
    qputenv("VELTRA_SPEECH_LOG", path().toLocal8Bit());
    TranscribeSpeech(QStringLiteral("c"), QStringLiteral("stop"));
    EXPECT_EQ(Lines().join(QLatin1Char('\n')), QStringLiteral("[a] speak: jedna\n[c] stop: "));
}

} // namespace
