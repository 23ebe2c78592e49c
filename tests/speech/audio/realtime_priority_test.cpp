// Realtime scheduling for the audio path: where it is refused, the sound
// output goes on at normal priority and standard error says so once.
#include "speech/audio/audio_mixer.h"
#include "speech/audio/realtime_priority.h"
#include "speech/audio/sound_device.h"

#include <QCoreApplication>
#include <QTest>
#include <gtest/gtest.h>

#include <thread>

namespace {

struct RealtimeCase {
    const char* name;
    bool granted;
    const char* stderrText;
};

class RealtimeRequest : public ::testing::TestWithParam<RealtimeCase> {
protected:
    // Clears the injected request after every case, so later tests get the real one.
    void TearDown() override { SetRealtimeRequestForTesting({}); }
};

TEST_P(RealtimeRequest, TheSoundOutputPlaysAndARefusalIsSaidOnce) {
    const RealtimeCase& c = GetParam();
    int asked = 0;
    // Counts each realtime request and answers with the case's result instead of asking the
    // system.
    SetRealtimeRequestForTesting([&] {
        ++asked;
        return c.granted;
    });
    AudioMixer mixer;
    SoundDevice device(mixer);
    ::testing::internal::CaptureStderr();
    // Two threads of the audio path: the sound output's and another one.
    device.Open();
    const uint64_t start = mixer.FramesRendered();
    // Waits until the sound output has rendered more than four device periods past the start,
    // which shows it plays whatever the answer was.
    const bool rendering =
        QTest::qWaitFor([&] { return mixer.FramesRendered() > start + 4 * SoundDevice::kFrames; });
    bool other = false;
    // A second audio thread asks on its own; together with the sound output's thread this makes
    // the two requests counted below.
    std::thread([&] { other = MakeThisThreadRealtime(); }).join();
    device.Close();
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_TRUE(rendering);
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(other, c.granted);
    const std::string refused = RealtimeRefusedLine();
    const size_t first = err.find(refused);
    if (c.granted) {
        EXPECT_EQ(first, std::string::npos) << err;
    } else {
        ASSERT_NE(first, std::string::npos) << err;
        // There are two refusals, yet the refusal line must appear exactly once in the captured
        // standard error.
        EXPECT_EQ(err.find(refused, first + 1), std::string::npos) << "said more than once";
    }
}

INSTANTIATE_TEST_SUITE_P(Requests, RealtimeRequest,
                         ::testing::Values(RealtimeCase{"Granted", true, ""},
                                           RealtimeCase{"Refused", false, "once"}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
