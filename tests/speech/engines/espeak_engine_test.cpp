// The espeak-ng engine with real synthesis into a test-owned mixer that the
// test renders itself (a virtual clock): audio, speed, stops, notifications.
#include "foundation/cp1250.h"
#include "speech/attribute_range.h"
#include "speech/audio/audio_mixer.h"
#include "speech/engines/espeak_engine.h"
#include "speech/engines/espeak_enumerator.h"
#include "speech/engines/espeak_worker.h"
#include "speech/engines/mixer_audio_destination.h"
#include "testsupport/qstring_printer.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Frames drawn per RenderPeriod call. Each call advances the virtual clock by kPeriod / kRate
// seconds.
constexpr int kPeriod = 256;
constexpr int kRate = AudioMixer::kDefaultRate;
// SoundingSeconds counts a sample as sound only when its magnitude is above this, so faint tails
// and near-silence do not lengthen a measured duration.
constexpr float kAudible = 0.01f;

// Records the notifications in the order they arrive on the GUI thread.
class RecordingSink : public ITTSNotifySinkA {
public:
    QStringList events;
    // True between an AudioStart and the next AudioStop. RenderUntilStopped reads it together with
    // the last recorded event.
    bool active = false;
    HRESULT AttribChanged(DWORD) override { return S_OK; }
    HRESULT AudioStart(QWORD) override {
        events << QStringLiteral("start");
        active = true;
        return S_OK;
    }
    HRESULT AudioStop(QWORD) override {
        events << QStringLiteral("stop");
        active = false;
        return S_OK;
    }
    HRESULT Visual(QWORD, char, char, DWORD, const void*) override { return S_OK; }
};

// Returns the first listed voice whose language equals the argument exactly, or a
// default-constructed info when none matches.
EspeakVoiceInfo VoiceFor(const QString& language) {
    for (const EspeakVoiceInfo& v : EspeakWorker::Instance().Voices())
        if (v.language == language) return v;
    return {};
}

class EspeakEngineTest : public ::testing::Test {
protected:
    // The worker must be running before an engine is made. Registering the sink is what routes
    // AudioStart and AudioStop into sink->events.
    void SetUp() override {
        ASSERT_TRUE(EspeakWorker::Instance().Start()) << "espeak-ng or its data is missing";
        destination = std::make_shared<MixerAudioDestination>(mixer);
        engine = MakeEngine(QStringLiteral("cs"));
        ASSERT_EQ(engine->Register(sink, &key), S_OK);
    }

    // The engine is released first, then queued synthesis is allowed to finish and leftover posted
    // notifications are delivered, all before the fixture's mixer and sink members are destroyed.
    void TearDown() override {
        engine.reset();
        EspeakWorker::Instance().WaitIdle();
        QCoreApplication::processEvents();
    }

    std::shared_ptr<EspeakEngine> MakeEngine(const QString& language) {
        return std::make_shared<EspeakEngine>(VoiceFor(language), destination);
    }

    // Renders one period after everything queued so far has been synthesised,
    // then delivers the posted notifications.
    std::vector<float> RenderPeriod() {
        // Waiting for the worker first puts all audio synthesised so far into the mixer, so what a
        // period contains depends on the virtual clock and not on how fast the worker runs.
        EspeakWorker::Instance().WaitIdle();
        std::vector<float> out(kPeriod);
        mixer.Render(out.data(), kPeriod);
        // Delivers the notifications posted while the period was rendered, for example the stop
        // once the mixer has drained this engine's audio.
        QCoreApplication::processEvents();
        return out;
    }

    // Renders until the sink has seen the audio stop (at most maxSeconds).
    std::vector<float> RenderUntilStopped(double maxSeconds = 30) {
        std::vector<float> all;
        // The bound is maxSeconds of samples, 30 s by default. If no stop ever arrives, the loop
        // still ends and the caller's expectations fail instead of hanging.
        while (all.size() < maxSeconds * kRate) {
            std::vector<float> p = RenderPeriod();
            all.insert(all.end(), p.begin(), p.end());
            // Both conditions are needed: a stop that was followed by a new start leaves active
            // true, so rendering goes on until that later stream stops too.
            if (!sink->active && sink->events.endsWith(QStringLiteral("stop"))) break;
        }
        return all;
    }

    static double SoundingSeconds(const std::vector<float>& samples) {
        qsizetype first = -1, last = -1;
        for (size_t i = 0; i < samples.size(); ++i)
            if (std::fabs(samples[i]) > kAudible) {
                if (first < 0) first = static_cast<qsizetype>(i);
                last = static_cast<qsizetype>(i);
            }
        // The span runs from the first audible sample to the last, so silent gaps inside count.
        // For example, first at 100 and last at 100 + kRate gives 1.0 s. No audible sample gives
        // 0.
        return first < 0 ? 0.0 : double(last - first) / kRate;
    }

    static float Peak(const std::vector<float>& samples) {
        float peak = 0;
        for (float s : samples)
            peak = std::max(peak, std::fabs(s));
        return peak;
    }

    double SpokenSeconds(const QString& text) {
        // Clearing first makes RenderUntilStopped wait for this text's own stop and not return on
        // the stop of an earlier one.
        sink->events.clear();
        // TextData takes bytes in code page 1250, so the QString is converted first.
        EXPECT_EQ(engine->TextData(ToCp1250(text)), S_OK);
        return SoundingSeconds(RenderUntilStopped());
    }

    AudioMixer mixer{kRate};
    std::shared_ptr<MixerAudioDestination> destination;
    std::shared_ptr<EspeakEngine> engine;
    std::shared_ptr<RecordingSink> sink = std::make_shared<RecordingSink>();
    DWORD key = 0;
};

const QString kSentence = QString::fromUtf8("Dobrý den, toto je zkouška české řeči.");

TEST_F(EspeakEngineTest, CzechSentenceSoundsForAPlausibleTimeBetweenStartAndStop) {
    ASSERT_EQ(engine->TextData(ToCp1250(kSentence)), S_OK);
    // The start is already posted when TextData returns: one pass delivers it.
    QCoreApplication::processEvents();
    // Only the start is expected here, because nothing has been rendered yet and the stop can come
    // only from rendering.
    EXPECT_EQ(sink->events, QStringList{"start"});

    const std::vector<float> audio = RenderUntilStopped();

    EXPECT_EQ(sink->events, (QStringList{"start", "stop"}));
    EXPECT_GT(Peak(audio), 0.05f);
    const double seconds = SoundingSeconds(audio);
    // Bounds chosen to be generous: a silent or truncated result, or one that never ends, falls
    // outside 1 to 6 s.
    EXPECT_GT(seconds, 1.0);
    EXPECT_LT(seconds, 6.0);
    // The leading silence is trimmed: sound begins in the first period.
    EXPECT_GT(Peak(std::vector<float>(audio.begin(), audio.begin() + kPeriod)), kAudible);
}

// Tags change the values for the text queued after them, and survive a reset
// that comes after them.
struct SpeedRow {
    const char* name;
    const char* tag;
    bool resetAfterTag;
    bool faster;
};

class EspeakSpeed : public EspeakEngineTest, public ::testing::WithParamInterface<SpeedRow> {};

TEST_P(EspeakSpeed, TagGovernsTheFollowingText) {
    // The baseline is measured at the default speed before the tag is injected, so only the second
    // measurement runs under the tag. The reset row checks that AudioReset keeps the tag's values.
    const double normal = SpokenSeconds(kSentence);
    ASSERT_EQ(engine->Inject(GetParam().tag), S_OK);
    if (GetParam().resetAfterTag) {
        ASSERT_EQ(engine->AudioReset(), S_OK);
    }
    const double after = SpokenSeconds(kSentence);
    // Faster means at least 1.5 times shorter: a 3.0 s baseline needs under 2.0 s. Rows that
    // should not change speed must stay within 10 % of the baseline.
    if (GetParam().faster)
        EXPECT_LT(after * 1.5, normal)
            << "normal " << normal << " s, after the tag " << after << " s";
    else
        EXPECT_NEAR(after, normal, normal * 0.1);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, EspeakSpeed,
    ::testing::Values(SpeedRow{"FastTag", "\\Spd=400\\", false, true},
                      SpeedRow{"FastTagBeforeReset", "\\Spd=400\\", true, true},
                      SpeedRow{"UnknownTagIgnored", "\\Xyz=400\\", false, false},
                      SpeedRow{"PitchTagKeepsSpeed", "\\Pit=90\\", false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EspeakEngineTest, AudioResetSilencesWithinOnePeriodAndDropsTheRest) {
    // Two texts are queued so the test can show that the reset drops the not-yet-started second
    // one as well as the one sounding.
    ASSERT_EQ(engine->TextData(ToCp1250(kSentence + kSentence)), S_OK);
    ASSERT_EQ(engine->TextData(ToCp1250(kSentence)), S_OK);
    std::vector<float> before;
    // Rendering ends partway through the first text, while it is still sounding.
    for (int i = 0; i < 60; ++i) { // about 0.3 s into the speech
        std::vector<float> p = RenderPeriod();
        before.insert(before.end(), p.begin(), p.end());
    }
    ASSERT_GT(Peak(before), 0.05f);
    ASSERT_EQ(sink->events, QStringList{"start"});

    // AudioReset is expected to empty the mixer and post the stop before it returns, so a single
    // event pass delivers the stop.
    ASSERT_EQ(engine->AudioReset(), S_OK);
    EXPECT_EQ(mixer.SpeechPending(), false);
    QCoreApplication::processEvents();
    EXPECT_EQ(sink->events, (QStringList{"start", "stop"}));

    // This period is discarded because the output may still fade out within it.
    RenderPeriod(); // the period in which the output falls silent
    std::vector<float> after;
    // 2 * kRate / kPeriod periods is about two seconds of output, and every sample in it must be
    // exactly zero.
    for (int i = 0; i < 2 * kRate / kPeriod; ++i) {
        std::vector<float> p = RenderPeriod();
        after.insert(after.end(), p.begin(), p.end());
    }
    EXPECT_EQ(Peak(after), 0.0f);
    EXPECT_EQ(sink->events, (QStringList{"start", "stop"}));
}

// Every AudioStart has exactly one AudioStop, whatever was queued.
struct PairRow {
    const char* name;
    QStringList texts;
};

class EspeakPairs : public EspeakEngineTest, public ::testing::WithParamInterface<PairRow> {};

TEST_P(EspeakPairs, OneStartAndOneStop) {
    for (const QString& t : GetParam().texts)
        ASSERT_EQ(engine->TextData(ToCp1250(t)), S_OK);
    RenderUntilStopped();
    // The extra periods after the stop would expose a late second start or stop pair.
    for (int i = 0; i < 20; ++i)
        RenderPeriod();
    EXPECT_EQ(sink->events, (QStringList{"start", "stop"}));
    EXPECT_FALSE(sink->active);
}

// Covers blank and empty text, characters that look like markup or a tag with no value, characters
// outside code page 1250, and long text. Each case must give exactly one start and one stop.
INSTANTIATE_TEST_SUITE_P(
    Rows, EspeakPairs,
    ::testing::Values(PairRow{"Blank", {" "}}, PairRow{"Empty", {""}},
                      PairRow{"TwoTexts", {"jedna", "dva"}},
                      PairRow{"MarkupCharacters", {"<b>&amp; < > \\Spd=\\"}},
                      PairRow{"OutsideCodePage", {QString::fromUtf8("✓ ✓")}},
                      PairRow{"LongText", {QString::fromUtf8("Řádek číslo jedna. ").repeated(20)}}),
    [](const auto& info) { return std::string(info.param.name); });

// With nothing queued, a reset must post no stop, since no start preceded it.
TEST_F(EspeakEngineTest, ResetWhileIdlePostsNothing) {
    ASSERT_EQ(engine->AudioReset(), S_OK);
    RenderPeriod();
    EXPECT_TRUE(sink->events.isEmpty());
}

// Two engines share the mixer: a reset of one cuts the other's audio too, and
// the other still reports that its audio stopped.
TEST_F(EspeakEngineTest, ResetOfAnotherEngineStillEndsThisOne) {
    auto other = MakeEngine(QStringLiteral("sk"));
    auto otherSink = std::make_shared<RecordingSink>();
    DWORD otherKey = 0;
    ASSERT_EQ(other->Register(otherSink, &otherKey), S_OK);
    ASSERT_EQ(engine->TextData(ToCp1250(kSentence)), S_OK);
    ASSERT_EQ(other->TextData("ahoj"), S_OK);
    // This render ensures both texts are synthesised and both starts are delivered before the
    // reset.
    RenderPeriod();

    // The reset goes to the other engine only, yet both sinks are expected to see their stop,
    // because the engines share one mixer.
    ASSERT_EQ(other->AudioReset(), S_OK);
    RenderPeriod();

    EXPECT_EQ(otherSink->events, (QStringList{"start", "stop"}));
    EXPECT_EQ(sink->events, (QStringList{"start", "stop"}));
}

struct AttributeRow {
    const char* name;
    // Rows whose set is a plain S_OK change nothing, so get reads the engine's initial value.
    std::function<HRESULT(EspeakEngine&)> set;
    std::function<uint32_t(EspeakEngine&)> get;
    uint32_t expected;
};

class EspeakAttributes : public EspeakEngineTest,
                         public ::testing::WithParamInterface<AttributeRow> {};

uint32_t Speed(EspeakEngine& e) {
    DWORD v = 0;
    EXPECT_EQ(e.SpeedGet(&v), S_OK);
    return v;
}
uint32_t Pitch(EspeakEngine& e) {
    WORD v = 0;
    EXPECT_EQ(e.PitchGet(&v), S_OK);
    return v;
}
// The level the program reads from the volume.
uint32_t VolumeLevel(EspeakEngine& e) {
    DWORD v = 0;
    EXPECT_EQ(e.VolumeGet(&v), S_OK);
    // The global VolumeLevel is named with :: because unqualified lookup stops at this function's
    // name in the unnamed namespace, where a DWORD argument does not fit. The rows show the level
    // is bits 8 to 15: 200 * 256 reads back as 200.
    return ::VolumeLevel(v);
}

TEST_P(EspeakAttributes, SetThenGet) {
    EXPECT_EQ(GetParam().set(*engine), S_OK);
    EXPECT_EQ(GetParam().get(*engine), GetParam().expected);
}

// The rows show the ranges: speed is clamped to 80..450 and pitch to 0..100, and the volume level
// reads 0..255. All-ones inputs map to the highest value, and the tags set the same values as the
// setters.
INSTANTIATE_TEST_SUITE_P(
    Rows, EspeakAttributes,
    ::testing::Values(
        AttributeRow{"SpeedDefault", [](EspeakEngine&) { return S_OK; }, Speed, 175},
        AttributeRow{"SpeedZeroIsLowest", [](EspeakEngine& e) { return e.SpeedSet(0); }, Speed, 80},
        AttributeRow{"SpeedAllOnesIsHighest",
                     [](EspeakEngine& e) { return e.SpeedSet(0xFFFFFFFF); }, Speed, 450},
        AttributeRow{"SpeedInRange", [](EspeakEngine& e) { return e.SpeedSet(300); }, Speed, 300},
        AttributeRow{"SpeedClampedHigh", [](EspeakEngine& e) { return e.SpeedSet(1000); }, Speed,
                     450},
        AttributeRow{"SpeedClampedLow", [](EspeakEngine& e) { return e.SpeedSet(10); }, Speed, 80},
        AttributeRow{"SpeedTag", [](EspeakEngine& e) { return e.Inject("\\Spd=250\\"); }, Speed,
                     250},
        AttributeRow{"PitchDefault", [](EspeakEngine&) { return S_OK; }, Pitch, 50},
        AttributeRow{"PitchZeroIsLowest", [](EspeakEngine& e) { return e.PitchSet(0); }, Pitch, 0},
        AttributeRow{"PitchAllOnesIsHighest", [](EspeakEngine& e) { return e.PitchSet(0xFFFF); },
                     Pitch, 100},
        AttributeRow{"PitchClamped", [](EspeakEngine& e) { return e.PitchSet(500); }, Pitch, 100},
        AttributeRow{"PitchTag", [](EspeakEngine& e) { return e.Inject("\\Pit=70\\"); }, Pitch, 70},
        AttributeRow{"VolumeDefault", [](EspeakEngine&) { return S_OK; }, VolumeLevel, 255},
        AttributeRow{"VolumeZeroIsLowest", [](EspeakEngine& e) { return e.VolumeSet(0); },
                     VolumeLevel, 0},
        AttributeRow{"VolumeAllOnesIsHighest",
                     [](EspeakEngine& e) { return e.VolumeSet(0xFFFFFFFF); }, VolumeLevel, 255},
        AttributeRow{"VolumeLevelInBits8To15",
                     [](EspeakEngine& e) { return e.VolumeSet(200 * 256); }, VolumeLevel, 200},
        AttributeRow{"VolumeTag", [](EspeakEngine& e) { return e.Inject("\\Vol=51200\\"); },
                     VolumeLevel, 200},
        AttributeRow{"VolumeTagBeyondLevelsIsHighest",
                     [](EspeakEngine& e) { return e.Inject("\\Vol=99999999\\"); }, VolumeLevel,
                     255}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(EspeakVolume, LevelsMapOntoEspeakRange) {
    const struct {
        uint32_t level;
        int volume;
    } rows[] = {{0, 0}, {255, 100}, {128, 50}, {1000, 100}};
    for (const auto& r : rows)
        EXPECT_EQ(EspeakVolumeForLevel(r.level), r.volume) << "level " << r.level;
}

// --- The voice list --------------------------------------------------------

TEST(EspeakVoiceOrder, CzechSlovakEnglishThenTheRestInListOrder) {
    // The input is in scrambled order. Czech and Slovak come first, then the English voices in
    // their listed order, then every other voice in its listed order.
    const std::vector<EspeakVoiceInfo> listed = {
        {"German", "gmw/de", "de"},   {"English (America)", "gmw/en-US", "en-us"},
        {"Slovak", "zlw/sk", "sk"},   {"Afrikaans", "gmw/af", "af"},
        {"Czech", "zlw/cs", "cs"},    {"English (Great Britain)", "gmw/en", "en"},
        {"Estonian", "urj/et", "et"},
    };
    QStringList names;
    for (const EspeakVoiceInfo& v : OrderVoices(listed))
        names << v.name;
    EXPECT_EQ(names.join(','),
              QStringLiteral("Czech,Slovak,English (America),English (Great Britain),"
                             "German,Afrikaans,Estonian"));
}

TEST(EspeakEnumeratorTest, ListsRealVoicesWithStableIdsAndSelectsThem) {
    std::shared_ptr<ITTSEnumA> voices = CreateEspeakEnumerator();
    ASSERT_NE(voices, nullptr);
    ASSERT_EQ(voices->Reset(), S_OK);
    std::vector<TTSMODEINFOA> modes;
    TTSMODEINFOA mode;
    uint32_t fetched = 0;
    // The loop ends when Next stops returning S_OK or fetches fewer than one. The next check
    // requires that end to be reported as zero fetched.
    while (voices->Next(1, &mode, &fetched) == S_OK && fetched == 1)
        modes.push_back(mode);
    EXPECT_EQ(fetched, 0u);
    ASSERT_GE(modes.size(), 3u);
    EXPECT_EQ(modes[0].szModeName, QStringLiteral("Czech"));
    EXPECT_EQ(modes[1].szModeName, QStringLiteral("Slovak"));
    EXPECT_TRUE(modes[2].szLanguage.startsWith(QStringLiteral("en")));
    // The worker's voice list must contain no identifier starting with "mb/".
    for (const EspeakVoiceInfo& v : EspeakWorker::Instance().Voices())
        EXPECT_FALSE(v.identifier.startsWith("mb/")) << v.identifier.constData();
    // Ids are derived from the voice, so they are the same in every run.
    EXPECT_EQ(modes[0].gModeID, EspeakModeId("zlw/cs"));
    // Different voices must get different mode ids.
    EXPECT_NE(modes[0].gModeID, modes[1].gModeID);

    AudioMixer mixer;
    auto destination = std::make_shared<MixerAudioDestination>(mixer);
    std::shared_ptr<ITTSCentralA> engine;
    // Selecting by mode id gives an engine bound to that voice. The static_cast relies on the
    // enumerator creating an EspeakEngine.
    EXPECT_EQ(voices->Select(modes[1].gModeID, &engine, destination), S_OK);
    ASSERT_NE(engine, nullptr);
    EXPECT_EQ(static_cast<EspeakEngine*>(engine.get())->Voice().language, QStringLiteral("sk"));
    std::shared_ptr<ITTSCentralA> none;
    // A freshly made uuid matches no voice, so Select must fail with E_INVALIDARG and leave its
    // output null.
    EXPECT_EQ(voices->Select(QUuid::createUuid(), &none, destination), E_INVALIDARG);
    EXPECT_EQ(none, nullptr);
}

} // namespace
