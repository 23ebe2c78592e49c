/*
 * Covers TTrackBar, a horizontal slider that calls onChange after every change of its position.
 * The tests check how the maximum, minimum and position setters clamp one another, the starting
 * range and steps, the keys that move it, and what happens when onChange throws. A change made by
 * a program call passes the error on to the caller. A change made by a key shows the error as a
 * message and leaves the bar usable. RecordingBar logs the position that onChange sees, so the
 * tests can compare the exact sequence of changes.
 */
#include "foundation/errors.h"
#include "speech/track_bar.h"
#include "testsupport/test_environment.h"

#include <QTest>
#include <gtest/gtest.h>

#include <vector>

namespace {
// A track bar whose change handler records the position it saw.
struct RecordingBar {
    RecordingBar() {
        // The handler reads Position() when it runs, so it records the value after the change.
        bar.onChange = [this] { seen.push_back(bar.Position()); };
    }
    TTrackBar bar;
    std::vector<int> seen;
};

struct Range {
    int min, max, position;
};

struct RangeCase {
    const char* name;
    Range start;
    // Applied in this order, as the voice selection does: maximum, minimum, position.
    int newMax, newMin, newPosition;
    Range expected;
    std::vector<int> changes; // positions the change handler saw, in order
};

class TrackBarRange : public ::testing::TestWithParam<RangeCase> {};

// The starting state is reached through the same setters, and the log is then cleared, so only the
// changes from the second round are compared.
TEST_P(TrackBarRange, FollowsTheRangeRules) {
    const RangeCase& c = GetParam();
    RecordingBar r;
    // Reach the starting state the way the program does.
    r.bar.SetMax(c.start.max);
    r.bar.SetMin(c.start.min);
    r.bar.SetPosition(c.start.position);
    r.seen.clear();

    r.bar.SetMax(c.newMax);
    r.bar.SetMin(c.newMin);
    r.bar.SetPosition(c.newPosition);

    EXPECT_EQ(r.bar.minimum(), c.expected.min);
    EXPECT_EQ(r.bar.maximum(), c.expected.max);
    EXPECT_EQ(r.bar.Position(), c.expected.position);
    EXPECT_EQ(r.seen, c.changes);
}

// Example: from 0..10 at 0, a maximum of 350 changes nothing and a minimum of 50 pushes the
// position to 50, then 150. From 50..350, a maximum of 40 is below the minimum and is dropped.
// Setting the same position reports nothing. A shrinking maximum of 200 clamps 255 to 200, and the
// later 255 clamps to 200 again, so no second change is reported.
INSTANTIATE_TEST_SUITE_P(
    Cases, TrackBarRange,
    ::testing::Values(
        RangeCase{"RangeAboveTheOldOneClampsThePositionOnce",
                  {0, 10, 0},
                  350,
                  50,
                  150,
                  {50, 350, 150},
                  {50, 150}},
        RangeCase{"SamePositionRunsNothing", {0, 10, 4}, 10, 0, 4, {0, 10, 4}, {}},
        RangeCase{"MaximumBelowTheMinimumIsIgnored", {50, 350, 150}, 40, 0, 20, {0, 350, 20}, {20}},
        RangeCase{"MinimumAboveTheMaximumIsIgnored", {0, 10, 5}, 10, 11, 5, {0, 10, 5}, {}},
        RangeCase{
            "ShrinkingMaximumClampsThePosition", {0, 255, 255}, 200, 0, 255, {0, 200, 200}, {200}},
        RangeCase{"PositionBelowTheMinimumEndsAtTheMinimum",
                  {60, 200, 100},
                  200,
                  60,
                  0,
                  {60, 200, 60},
                  {60}},
        RangeCase{"PositionAboveTheMaximumEndsAtTheMaximum",
                  {0, 255, 10},
                  255,
                  0,
                  999,
                  {0, 255, 255},
                  {255}}),
    [](const auto& info) { return std::string(info.param.name); });

// A page step of 2 is why PageUp and PageDown move by two in the key cases below.
TEST(TrackBar, StartsAtZeroToTenWithPageStepTwo) {
    TTrackBar bar;
    EXPECT_EQ(bar.minimum(), 0);
    EXPECT_EQ(bar.maximum(), 10);
    EXPECT_EQ(bar.Position(), 0);
    EXPECT_EQ(bar.pageStep(), 2);
    EXPECT_EQ(bar.singleStep(), 1);
    EXPECT_EQ(bar.orientation(), Qt::Horizontal);
}

struct KeyCase {
    const char* name;
    Qt::Key key;
    int expected; // from position 5 in 0..10
};

class TrackBarKeys : public ::testing::TestWithParam<KeyCase> {};

// Every key must produce exactly one change, reported once with the new position.
TEST_P(TrackBarKeys, MoveAsOnADesktopTrackBar) {
    RecordingBar r;
    r.bar.SetPosition(5);
    r.seen.clear();
    QTest::keyClick(&r.bar, GetParam().key);
    EXPECT_EQ(r.bar.Position(), GetParam().expected);
    EXPECT_EQ(r.seen, std::vector<int>{GetParam().expected});
}

INSTANTIATE_TEST_SUITE_P(Keys, TrackBarKeys,
                         ::testing::Values(KeyCase{"UpLowers", Qt::Key_Up, 4},
                                           KeyCase{"DownRaises", Qt::Key_Down, 6},
                                           KeyCase{"LeftLowers", Qt::Key_Left, 4},
                                           KeyCase{"RightRaises", Qt::Key_Right, 6},
                                           KeyCase{"PageUpLowersByTwo", Qt::Key_PageUp, 3},
                                           KeyCase{"PageDownRaisesByTwo", Qt::Key_PageDown, 7},
                                           KeyCase{"HomeGoesToTheMinimum", Qt::Key_Home, 0},
                                           KeyCase{"EndGoesToTheMaximum", Qt::Key_End, 10}),
                         [](const auto& info) { return std::string(info.param.name); });

// The position is stored before onChange runs, so it is 3 even though the handler threw. SetMin(5)
// clamps the position and so throws as well. SetMax(10) changes nothing and never calls the
// handler. The error goes only to the caller, and no message is shown.
TEST(TrackBar, AnErrorOfAChangeMadeByTheProgramIsRaisedByTheCall) {
    TestEnvironment env;
    TTrackBar bar;
    bar.onChange = [] { throw VeltraError(QStringLiteral("engine refused")); };
    EXPECT_THROW(bar.SetPosition(3), VeltraError);
    EXPECT_EQ(bar.Position(), 3);
    EXPECT_THROW(bar.SetMin(5), VeltraError); // clamps the position: a change
    EXPECT_NO_THROW(bar.SetMax(10));          // no change at all
    EXPECT_TRUE(env.messages.isEmpty());
}

// The first key's error becomes a message. The position 1 it reached is kept, so the second key
// moves on to 2.
TEST(TrackBar, AnErrorOfAChangeMadeByTheUserIsShownAndTheBarStaysUsable) {
    TestEnvironment env;
    TTrackBar bar;
    bool fail = true;
    std::vector<int> seen;
    bar.onChange = [&] {
        seen.push_back(bar.Position());
        if (fail) throw VeltraError(QStringLiteral("engine refused"));
    };
    QTest::keyClick(&bar, Qt::Key_Right);
    EXPECT_EQ(env.messages, QStringList{QStringLiteral("engine refused")});
    fail = false;
    QTest::keyClick(&bar, Qt::Key_Right);
    EXPECT_EQ(seen, (std::vector<int>{1, 2}));
    EXPECT_NO_THROW(bar.SetPosition(0)); // no error left over from the user's change
}
} // namespace
