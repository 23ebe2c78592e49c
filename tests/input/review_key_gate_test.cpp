// Which key states in the main window open the screen review.
#include "input/key_codes.h"
#include "input/review_key_gate.h"

#include <gtest/gtest.h>

namespace {

struct GateCase {
    const char* name;
    int key;
    bool shift;
    MainWindowKeyState keys;
    bool started;
    bool opens;
};

class ReviewKeyGate : public ::testing::TestWithParam<GateCase> {};

TEST_P(ReviewKeyGate, OpensOnUpOrDownAloneAfterAStart) {
    const GateCase& c = GetParam();
    EXPECT_EQ(OpensScreenReview(c.key, c.shift, c.keys, c.started), c.opens);
}

// Key state fields: up, down, left, right, space.
INSTANTIATE_TEST_SUITE_P(
    KeyStates, ReviewKeyGate,
    ::testing::Values(
        GateCase{"UpAlone", vk::Up, false, {true, false, false, false, false}, true, true},
        GateCase{"DownAlone", vk::Down, false, {false, true, false, false, false}, true, true},
        GateCase{
            "UpBeforeAnyStart", vk::Up, false, {true, false, false, false, false}, false, false},
        GateCase{"ShiftUp", vk::Up, true, {true, false, false, false, false}, true, false},
        GateCase{
            "UpWithTheSpaceBar", vk::Up, false, {true, false, false, false, true}, true, false},
        GateCase{
            "UpWhileLeftIsDown", vk::Up, false, {true, false, true, false, false}, true, false},
        GateCase{
            "UpWhileRightIsDown", vk::Up, false, {true, false, false, true, false}, true, false},
        GateCase{
            "UpWhileDownIsDown", vk::Up, false, {true, true, false, false, false}, true, false},
        GateCase{
            "DownWhileUpIsDown", vk::Down, false, {true, true, false, false, false}, true, false},
        // The state is the one of the event: an Up event whose own key reads
        // as released (a late event) does not open.
        GateCase{"UpThatReadsAsReleased",
                 vk::Up,
                 false,
                 {false, false, false, false, false},
                 true,
                 false},
        GateCase{"LeftAlone", vk::Left, false, {false, false, true, false, false}, true, false},
        GateCase{"F4", vk::F4, false, {false, false, false, false, false}, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
