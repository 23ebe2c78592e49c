// A logout, a closed terminal and Ctrl+C end the program in order: the
// signal reaches the GUI thread (never running the end inside the signal),
// what must be kept is kept, ram.dat is saved, the process ends.
#include "foundation/ram_image.h"
#include "foundation/signal_exit_keepers.h"
#include "foundation/ui_services.h"
#include "shell/signal_exit.h"
#include "testsupport/test_environment.h"

#include <QCoreApplication>
#include <QTest>
#include <QThread>
#include <csignal>
#include <gtest/gtest.h>

namespace {

struct SignalCase {
    const char* name;
    int signal;
};

void PrintTo(const SignalCase& c, std::ostream* os) {
    *os << c.name;
}

class SignalExit : public ::testing::TestWithParam<SignalCase> {};

TEST_P(SignalExit, ReachesTheGuiThreadThroughTheEventLoop) {
    QList<int> received;
    bool onGuiThread = false;
    InstallSignalExit([&](int signal) {
        received.append(signal);
        onGuiThread = QThread::currentThread() == QCoreApplication::instance()->thread();
    });
    ASSERT_EQ(::raise(GetParam().signal), 0);
    // Nothing ran inside the signal: the handler waits for the event loop.
    EXPECT_TRUE(received.isEmpty());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !received.isEmpty(); }, 5000));
    RemoveSignalExit();
    EXPECT_EQ(received, QList<int>{GetParam().signal});
    EXPECT_TRUE(onGuiThread);
}

INSTANTIATE_TEST_SUITE_P(Signals, SignalExit,
                         ::testing::Values(SignalCase{"Terminate", SIGTERM},
                                           SignalCase{"HangUp", SIGHUP},
                                           SignalCase{"Interrupt", SIGINT}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SignalExitEnd, KeepsWhatIsRegisteredSavesTheRamImageAndEnds) {
    TestEnvironment env;
    RamImage().fill(0);
    RamImage()[7] = 99;
    bool ramSavedBeforeKeeper = true;
    const int keeper = AddSignalExitKeeper([&] {
        ramSavedBeforeKeeper = QFile::exists(env.path(QStringLiteral("ram.dat")));
        env.writeFile(QStringLiteral("kept.txt"), "kept");
    });
    const int removed =
        AddSignalExitKeeper([&] { env.writeFile(QStringLiteral("removed.txt"), "x"); });
    RemoveSignalExitKeeper(removed);
    EXPECT_THROW(EndOnSignal(SIGTERM), ProcessEnded);
    RemoveSignalExitKeeper(keeper);
    EXPECT_EQ(env.endedWith, QList<int>{128 + SIGTERM});
    EXPECT_EQ(env.readFile(QStringLiteral("kept.txt")), QByteArray("kept"));
    EXPECT_FALSE(QFile::exists(env.path(QStringLiteral("removed.txt"))));
    EXPECT_FALSE(ramSavedBeforeKeeper) << "keepers run before the RAM image is saved";
    const QByteArray ram = env.readFile(QStringLiteral("ram.dat"));
    ASSERT_EQ(ram.size(), kRamSize);
    EXPECT_EQ(ram[7], 99);
    ClearRamImage();
}

} // namespace
