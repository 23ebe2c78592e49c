/*
 * Checks MixerWaveList, which plays named waves from a sound bank through an AudioMixer. It covers
 * pitch, looping, volume, restarting, lookup by exact name, the bounded PlayAndWait and replacing
 * the bank from a file. Most tests build a BankFixture, set an item's loop, rate or volume, call
 * Play, then pull samples from the mixer by hand with Render and measure them with the signal
 * helpers, so nothing sounds until the test renders. The PlayAndWait tests either run a thread
 * that renders like a device or render nothing at all, so that the wait runs into its bound. Bank
 * files for the load tests are built with soundbank::Encode and written through TestEnvironment.
 */
#include "speech/audio/mixer_wave_list.h"
#include "testsupport/signal_measures.h"

#include "foundation/errors.h"
#include "speech/audio/audio_mixer.h"
#include "speech/audio/sound_bank.h"
#include "testsupport/test_environment.h"

#include <gtest/gtest.h>

#include <QFile>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <functional>
#include <thread>

namespace {

// Mixer rate in frames per second: one second of output is kRate frames, and the pitch and wait
// tests convert between time and frames with it.
constexpr int kRate = 48000;
// Chunk size handed to RenderFrames; a single Render(mixer, kPeriod) call also serves as one short
// window for peak checks right after a change.
constexpr int kPeriod = 256;

std::vector<float> Render(AudioMixer& mixer, int frames) {
    return RenderFrames(mixer, frames, kPeriod);
}

// A wave list loaded with the bank the build generates, on a test-owned
// mixer that renders only when the test says so.
struct BankFixture {
    // The constructor body runs after both members exist, so the bank is loaded into a list
    // already built on the mixer; the path comes from the build through VELTRA_SOUND_BANK_FILE.
    BankFixture() { waves.LoadFromFile(QStringLiteral(VELTRA_SOUND_BANK_FILE)); }
    // Declared before waves, so it is constructed first and destroyed last, outliving the list
    // built from it.
    AudioMixer mixer{kRate};
    MixerWaveList waves{mixer};
};

// Turns the encoder's byte vector into the QByteArray that TestEnvironment::writeFile takes;
// Encode throws soundbank::FormatError for waves it cannot store.
QByteArray BankBytes(const std::vector<soundbank::Wave>& w) {
    const std::vector<uint8_t> b = soundbank::Encode(w);
    return QByteArray(reinterpret_cast<const char*>(b.data()), static_cast<qsizetype>(b.size()));
}

} // namespace

TEST(BankNote, A440FromSixtyFourSamplesSoundsAt440HzThroughTheMixer) {
    BankFixture f;
    // snd10 holds one 64-sample period, so a playback rate of 64 × 440 = 28160 samples per second
    // repeats it 440 times a second; the tolerance of 4.4 Hz is 1%.
    f.waves.SetLooped(QStringLiteral("snd10"), true);
    f.waves.SetFrequency(QStringLiteral("snd10"), 64 * 440.0);
    f.waves.Play(QStringLiteral("snd10"));
    const double measured = FrequencyByZeroCrossings(Render(f.mixer, kRate), kRate);
    EXPECT_NEAR(measured, 440.0, 4.4);
}

TEST(BankNote, LoopsUntilStoppedAndStopSilencesItAtOnce) {
    BankFixture f;
    const QString n = QStringLiteral("snd13");
    f.waves.SetLooped(n, true);
    f.waves.SetFrequency(n, 64 * 400.0);
    f.waves.Play(n);
    // At 64 × 400 = 25600 samples per second the 64-sample wave lasts 2.5 ms, so this second of
    // rendering passes its end about 400 times, and it must still be sounding afterwards.
    Render(f.mixer, kRate); // a second: far longer than the 64-sample wave
    EXPECT_GT(Peak(Render(f.mixer, kPeriod)), 0.3f);
    f.waves.Stop(n);
    // Exactly zero within the very next 256 frames, so Stop leaves no tail.
    EXPECT_EQ(Peak(Render(f.mixer, kPeriod)), 0.0f);
}

TEST(BankNote, VolumeAppliesAlsoWhilePlaying) {
    BankFixture f;
    const QString n = QStringLiteral("snd10");
    f.waves.SetLooped(n, true);
    f.waves.SetFrequency(n, 64 * 1000.0);
    f.waves.Play(n);
    const float full = Peak(Render(f.mixer, kPeriod));
    // The voice is already playing; the test expects -2000 to scale its peak to a tenth of full
    // (within 1% of full) and -10000 to give exact silence.
    f.waves.SetVolume(n, -2000);
    EXPECT_NEAR(Peak(Render(f.mixer, kPeriod)), full * 0.1f, full * 0.01f);
    f.waves.SetVolume(n, -10000);
    EXPECT_EQ(Peak(Render(f.mixer, kPeriod)), 0.0f);
}

TEST(BankNote, PlayingAnItemAgainStartsItOverInsteadOfAddingASecondVoice) {
    BankFixture f;
    const QString n = QStringLiteral("snd10");
    f.waves.SetLooped(n, true);
    f.waves.SetFrequency(n, 64 * 500.0);
    f.waves.Play(n);
    const float once = Peak(Render(f.mixer, kRate / 10));
    // A second Play on a sounding item: a peak close to the first one's shows that no second voice
    // of the same wave was added on top.
    f.waves.Play(n);
    EXPECT_NEAR(Peak(Render(f.mixer, kRate / 10)), once, 0.01f);
}

// Every operation finds its item by exact name.
struct LookupCase {
    // Test-name suffix, returned by the instantiation's name generator.
    const char* name;
    std::function<void(MixerWaveList&)> call;
    // The name the error message must quote, exactly as it was passed.
    const char* missing;
};

class WaveLookup : public ::testing::TestWithParam<LookupCase> {};

// Each call must throw a VeltraError whose message quotes the name; reaching FAIL means the call
// returned normally.
TEST_P(WaveLookup, RaisesNotFoundWithTheName) {
    BankFixture f;
    try {
        GetParam().call(f.waves);
        FAIL() << "no error";
    } catch (const VeltraError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Wave '%1' not found").arg(GetParam().missing));
    }
}

// Near misses of names: an absent channel, a malformed set, upper case, an unknown click, a bare
// prefix and a trailing blank; none of them may match.
INSTANTIATE_TEST_SUITE_P(
    Operations, WaveLookup,
    ::testing::Values(
        LookupCase{"LoopedOfAnAbsentChannel", [](MixerWaveList& w) { w.SetLooped("snd91", true); },
                   "snd91"},
        LookupCase{"RateOfANegativeSet", [](MixerWaveList& w) { w.SetFrequency("snd1-1", 128); },
                   "snd1-1"},
        LookupCase{"VolumeIsCaseSensitive", [](MixerWaveList& w) { w.SetVolume("BEEP", 0); },
                   "BEEP"},
        LookupCase{"PlayOfAnUnknownClick", [](MixerWaveList& w) { w.Play("click99"); }, "click99"},
        LookupCase{"WaitOfAPrefix", [](MixerWaveList& w) { w.PlayAndWait("click"); }, "click"},
        LookupCase{"StopWithATrailingBlank", [](MixerWaveList& w) { w.Stop("beep "); }, "beep "}),
    [](const auto& info) { return std::string(info.param.name); });

// A thread stands in for the sound device and renders the mixer in kPeriod chunks until told to
// stop; PlayAndWait must block until the beep has been rendered to its end.
TEST(PlayAndWait, ReturnsWhenTheDeviceHasPlayedTheWaveToItsEnd) {
    BankFixture f;
    std::atomic<bool> stop{false};
    std::atomic<uint64_t> framesAtReturn{0};
    std::thread device([&] {
        std::vector<float> buffer(kPeriod);
        while (!stop)
            f.mixer.Render(buffer.data(), kPeriod);
    });
    f.waves.PlayAndWait(QStringLiteral("beep"));
    // Read right after PlayAndWait returns. The device thread keeps rendering, so this is only a
    // lower bound: 80 ms × 48 frames per ms = 3840.
    framesAtReturn = f.mixer.FramesRendered();
    // Stop and join the renderer before asserting, so the thread never touches f after the fixture
    // is destroyed.
    stop = true;
    device.join();
    // The beep lasts 80 ms at 48 kHz: the call did not return before that.
    EXPECT_GE(framesAtReturn.load(), 3840u);
}

TEST(PlayAndWait, AStalledDeviceCannotHoldItLongerThanTheBoundAndTheWaveIsStopped) {
    BankFixture f;
    const QString n = QStringLiteral("click2");
    // Nothing renders: the wait runs out at the bound and the item is stopped,
    // so it does not start sounding later when the device comes back.
    f.waves.PlayAndWait(n);
    EXPECT_EQ(Peak(Render(f.mixer, kPeriod)), 0.0f);
}

struct BoundCase {
    const char* name;
    const char* item;
    double rate; // 0: the wave's own
    // Expected wave length in milliseconds at that rate, before kWaitMargin is added.
    long long lengthMs;
};

class WaitBound : public ::testing::TestWithParam<BoundCase> {};

// WaitBound reports the bound PlayAndWait would use at the item's current rate: the wave's length
// in milliseconds plus kWaitMargin.
TEST_P(WaitBound, IsTheWaveLengthPlusTheMargin) {
    BankFixture f;
    const QString n = QString::fromLatin1(GetParam().item);
    if (GetParam().rate != 0) f.waves.SetFrequency(n, GetParam().rate);
    EXPECT_EQ(f.waves.WaitBound(n).count(),
              GetParam().lengthMs + MixerWaveList::kWaitMargin.count());
}

// Dropping the beep's rate from its own to 24000 raises its expected length from 81 to 161 ms;
// with rate 1 the expected length stops at 60001 ms, the one-minute cap, not the full stretched
// length.
INSTANTIATE_TEST_SUITE_P(
    Items, WaitBound,
    ::testing::Values(BoundCase{"BeepAtItsOwnRate", "beep", 0, 81},
                      BoundCase{"BeepAtHalfRateTakesTwiceAsLong", "beep", 24000, 161},
                      BoundCase{"NoteAtZeroRateOnlyTheMargin", "snd11", -1, 1},
                      BoundCase{"TinyRateIsCappedAtAMinute", "beep", 1, 60001}),
    [](const auto& info) { return std::string(info.param.name); });

// Loads a one-wave bank over the generated one while snd10 loops; afterwards only 'only' is
// listed, the looping voice is silent, and snd10 is no longer found.
TEST(LoadFromFile, ReplacesTheCollectionAndStopsWhatPlayed) {
    TestEnvironment env;
    BankFixture f;
    f.waves.SetLooped(QStringLiteral("snd10"), true);
    f.waves.Play(QStringLiteral("snd10"));
    // Two 16-bit samples at 8000 Hz named 'only', written and then loaded under the same relative
    // name.
    env.writeFile(QStringLiteral("other.dat"),
                  BankBytes({{"only", 8000, soundbank::SampleFormat::Pcm16, {0.5f, -0.5f}}}));
    f.waves.LoadFromFile(QStringLiteral("other.dat"));
    EXPECT_EQ(f.waves.Names(), QStringList{QStringLiteral("only")});
    EXPECT_EQ(Peak(Render(f.mixer, kPeriod)), 0.0f);
    EXPECT_THROW(f.waves.Play(QStringLiteral("snd10")), VeltraError);
}

// Builds its own mixer and list instead of BankFixture, so only the two-wave file is loaded. Both
// waves are Float32 at the mixer's own rate, so the first rendered sample is the stored 0.25 of
// the first 'tone', not the 0.75 of the second.
TEST(LoadFromFile, FindsTheFirstOfTwoWavesWithTheSameName) {
    TestEnvironment env;
    AudioMixer mixer(kRate);
    MixerWaveList waves(mixer);
    env.writeFile(QStringLiteral("twice.dat"),
                  BankBytes({{"tone", kRate, soundbank::SampleFormat::Float32, {0.25f, 0.25f}},
                             {"tone", kRate, soundbank::SampleFormat::Float32, {0.75f, 0.75f}}}));
    waves.LoadFromFile(QStringLiteral("twice.dat"));
    waves.Play(QStringLiteral("tone"));
    const std::vector<float> out = Render(mixer, kPeriod);
    EXPECT_NEAR(out[0], 0.25f, 1e-6f);
}

struct BadFileCase {
    const char* name;
    std::function<void(const TestEnvironment&)> prepare;
    const char* error;
};

class BadBankFile : public ::testing::TestWithParam<BadFileCase> {};

// A refused file must leave the generated bank in place; snd11 still being listed afterwards shows
// that the old collection survived.
TEST_P(BadBankFile, IsRefusedAndTheOldCollectionStays) {
    TestEnvironment env;
    BankFixture f;
    GetParam().prepare(env);
    try {
        f.waves.LoadFromFile(QStringLiteral("sounds.dat"));
        FAIL() << "accepted";
    } catch (const VeltraError& e) {
        // Apart from a missing file, the message wraps the decoder's fault text as 'The sound bank
        // sounds.dat is damaged: <fault>.'
        EXPECT_EQ(e.message(), QString::fromUtf8(GetParam().error));
    }
    EXPECT_TRUE(f.waves.Names().contains(QStringLiteral("snd11")));
}

INSTANTIATE_TEST_SUITE_P(
    Files, BadBankFile,
    ::testing::Values(
        BadFileCase{"Missing", [](const TestEnvironment&) {}, "File not found"},
        BadFileCase{"TruncatedHeader",
                    [](const TestEnvironment& e) {
                        // The magic plus one version byte: 9 of the 16 header bytes.
                        e.writeFile(QStringLiteral("sounds.dat"), QByteArray("VLTSNDBK\x01", 9));
                    },
                    "The sound bank sounds.dat is damaged: the header is truncated (9 of 16 "
                    "bytes)."},
        BadFileCase{
            "ZeroLengthWave",
            [](const TestEnvironment& e) {
                QByteArray b = BankBytes({{"beep", kRate, soundbank::SampleFormat::Pcm16, {0.1f}}});
                // The single Pcm16 sample is the last 2 bytes. Chopping it leaves the 32-bit
                // little-endian sample count as the last 4 bytes, and zeroing its low byte turns 1
                // into 0.
                b.chop(2);
                b[b.size() - 4] = 0; // sample count 1 -> 0
                e.writeFile(QStringLiteral("sounds.dat"), b);
            },
            "The sound bank sounds.dat is damaged: wave 'beep' has no samples."},
        BadFileCase{"NotABank",
                    [](const TestEnvironment& e) {
                        // 64 bytes of 'x' are long enough for a header, so the magic check is what
                        // refuses this file.
                        e.writeFile(QStringLiteral("sounds.dat"), QByteArray(64, 'x'));
                    },
                    "The sound bank sounds.dat is damaged: it is not a sound bank (the file "
                    "does not start with VLTSNDBK)."}),
    [](const auto& info) { return std::string(info.param.name); });
