/*
 * Checks how the program picks its working directory, the directory its data files are copied from
 * and its ini file, against a small file tree built inside the test's directory. PlanFileLocations
 * turns FileLocationFacts into a FileLocationPlan and is checked case by case without touching the
 * disk. ApplyFileLocations then carries a plan out: it makes the working directory current, copies
 * in missing data files and sets what ConfigFilePath returns, which SaveRamImage and ReadSettings
 * then follow. It returns an empty string on success and a message otherwise. Because it changes
 * the process's current directory, tests that depend on it set it themselves.
 */
#include "foundation/errors.h"
#include "foundation/file_locations.h"
#include "foundation/ram_image.h"
#include "foundation/settings.h"
#include "testsupport/case_name.h"
#include "testsupport/qstring_printer.h"
#include "testsupport/test_environment.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {
// A small machine inside the test's directory:
//   run/               a run directory (program and data files)
//   bare/veltrabasic   a program with no data files anywhere
//   usr/bin/veltrabasic, usr/share/veltrabasic/*   an installed program
//   home/              the user's home, empty
class Machine {
public:
    // Every data file gets different contents in run/ and in usr/share, so a later read tells
    // which copy reached the working directory; the program files are empty because only where
    // they lie matters.
    Machine() {
        for (const QString& name : DataFileNames()) {
            put("run/" + name, "run " + name.toUtf8());
            put("usr/share/veltrabasic/" + name, "installed " + name.toUtf8());
        }
        put("run/veltrabasic", "");
        put("bare/veltrabasic", "");
        put("usr/bin/veltrabasic", "");
        QDir().mkpath(at("home"));
    }

    // A path inside the machine; empty stays empty.
    QString at(const QString& relative) const {
        // cleanPath gives expected paths one normal form; an empty relative path stays empty so a
        // plan field expected to be empty compares equal.
        return relative.isEmpty() ? QString() : QDir::cleanPath(env.dir() + "/" + relative);
    }
    // Parent directories are made first; a failure throws std::runtime_error, which ends the test
    // as a failure.
    void put(const QString& relative, const QByteArray& content) const {
        QDir().mkpath(QFileInfo(at(relative)).absolutePath());
        QFile f(at(relative));
        if (!f.open(QIODevice::WriteOnly) || f.write(content) != content.size())
            throw std::runtime_error("cannot write machine file");
    }
    // A file that cannot be opened reads as "<missing>", so it never matches an expected content,
    // not even an empty one.
    QByteArray read(const QString& path) const {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }

    // The two empty values are left for the caller; PlanningLocations fills the XDG homes after
    // this call.
    FileLocationFacts facts(const QString& cwd, const QString& exe,
                            bool exeDirWritable = true) const {
        return FileLocationFacts{at(cwd), at(exe), exeDirWritable, {}, {}, at("home")};
    }

    // Every path at() returns lies under this environment's directory.
    TestEnvironment env;
};

// Every path is relative to the machine, and an empty one expects an empty plan field.
struct PlanCase {
    const char* name;
    const char* cwd;
    const char* exe;
    bool exeDirWritable;
    // An XDG variable starting with "/" names a directory inside the machine;
    // anything else is passed as it is (a relative value must be ignored).
    const char* xdgData;
    const char* xdgConfig;
    // With an empty dataSource too, as in RunDirectoryStaysAsItIs, nothing is copied and the
    // program works where it started.
    const char* workingDir; // empty: stays in the current directory
    const char* dataSource;
    const char* configPath;
};

class PlanningLocations : public ::testing::TestWithParam<PlanCase> {};

TEST_P(PlanningLocations, ChoosesWorkingDirectorySourceAndIni) {
    Machine m;
    const PlanCase& c = GetParam();
    FileLocationFacts facts = m.facts(c.cwd, c.exe, c.exeDirWritable);
    // "/xdg/data" becomes the machine's xdg/data; "xdg/data" is passed unchanged as a relative
    // value; "" stays empty because it does not start with "/".
    auto xdg = [&](const QString& v) { return v.startsWith('/') ? m.at(v.mid(1)) : v; };
    facts.xdgDataHome = xdg(c.xdgData);
    facts.xdgConfigHome = xdg(c.xdgConfig);

    FileLocationPlan plan = PlanFileLocations(facts);
    EXPECT_EQ(plan.workingDir, m.at(c.workingDir));
    EXPECT_EQ(plan.dataSource, m.at(c.dataSource));
    EXPECT_EQ(plan.configPath, m.at(c.configPath));
}

// An installed program started from home works in home/.local/share/veltrabasic filled from
// usr/share/veltrabasic, with its ini in home/.config, whether or not its bin is writable. A run
// directory started from home copies from run but keeps its ini beside the program. A read-only
// run directory is worked in where it is, with a per-user ini, and bare has no source at all.
INSTANTIATE_TEST_SUITE_P(
    Layouts, PlanningLocations,
    ::testing::Values(
        PlanCase{"RunDirectoryStaysAsItIs", "run", "run/veltrabasic", true, "", "", "", "",
                 "run/veltrabasic.ini"},
        PlanCase{"InstalledStartedFromHomeUsesPerUserDirectories", "home", "usr/bin/veltrabasic",
                 false, "", "", "home/.local/share/veltrabasic", "usr/share/veltrabasic",
                 "home/.config/veltrabasic.ini"},
        PlanCase{"InstalledKeepsIniPerUserEvenInAWritableBin", "home", "usr/bin/veltrabasic", true,
                 "", "", "home/.local/share/veltrabasic", "usr/share/veltrabasic",
                 "home/.config/veltrabasic.ini"},
        PlanCase{"InstalledStartedInARunDirectoryWorksThere", "run", "usr/bin/veltrabasic", false,
                 "", "", "", "", "home/.config/veltrabasic.ini"},
        PlanCase{"XdgVariablesNameTheDirectories", "home", "usr/bin/veltrabasic", false,
                 "/xdg/data", "/xdg/config", "xdg/data/veltrabasic", "usr/share/veltrabasic",
                 "xdg/config/veltrabasic.ini"},
        PlanCase{"RelativeXdgVariablesAreIgnored", "home", "usr/bin/veltrabasic", false, "xdg/data",
                 "xdg/config", "home/.local/share/veltrabasic", "usr/share/veltrabasic",
                 "home/.config/veltrabasic.ini"},
        PlanCase{"CopiedFolderOnAReadOnlyDiskKeepsIniPerUser", "run", "run/veltrabasic", false, "",
                 "", "", "", "home/.config/veltrabasic.ini"},
        PlanCase{"RunDirectoryStartedElsewhereFillsPerUserDirectoryFromIt", "home",
                 "run/veltrabasic", true, "", "", "home/.local/share/veltrabasic", "run",
                 "run/veltrabasic.ini"},
        PlanCase{"NoDataFilesAnywhereLeavesNoSource", "home", "bare/veltrabasic", true, "", "",
                 "home/.local/share/veltrabasic", "", "bare/veltrabasic.ini"}),
    CaseName());

// The installed program started from home with a bin it cannot write, which the table plans as
// home/.local/share/veltrabasic filled from usr/share/veltrabasic, with
// home/.config/veltrabasic.ini.
FileLocationPlan InstalledPlan(const Machine& m) {
    return PlanFileLocations(m.facts("home", "usr/bin/veltrabasic", false));
}

// On a first start the per-user directory does not exist yet: every data file is copied from the
// installed copy, and the directory becomes current.
TEST(ApplyingLocations, FirstStartFillsThePerUserDirectoryAndWorksThere) {
    Machine m;
    const FileLocationPlan plan = InstalledPlan(m);
    EXPECT_EQ(ApplyFileLocations(plan), QString());

    EXPECT_EQ(QDir::currentPath(), plan.workingDir);
    for (const QString& name : DataFileNames())
        EXPECT_EQ(m.read(m.at("home/.local/share/veltrabasic/" + name)),
                  "installed " + name.toUtf8())
            << name.toStdString();
    EXPECT_EQ(ConfigFilePath(), m.at("home/.config/veltrabasic.ini"));

    // What the program saves lands in the user's directories.
    ClearRamImage();
    SaveRamImage();
    EXPECT_EQ(m.read(m.at("home/.local/share/veltrabasic/ram.dat")).size(), kRamSize);
    // The first ReadSettings(true) returns false and writes an ini holding only voiceallowed=1, in
    // the per-user config directory.
    EXPECT_FALSE(ReadSettings(true));
    EXPECT_EQ(m.read(m.at("home/.config/veltrabasic.ini")), "[voice]\nvoiceallowed=1\n");
}

// The user's edited czech.eky and ram.dat keep their contents; only sounds.dat, which is missing,
// is copied from the installed data.
TEST(ApplyingLocations, LaterStartsKeepTheUsersFilesAndAddOnlyMissingOnes) {
    Machine m;
    m.put("home/.local/share/veltrabasic/czech.eky", "edited by the user");
    m.put("home/.local/share/veltrabasic/ram.dat", "the user's memory");
    EXPECT_EQ(ApplyFileLocations(InstalledPlan(m)), QString());

    EXPECT_EQ(m.read(m.at("home/.local/share/veltrabasic/czech.eky")), "edited by the user");
    EXPECT_EQ(m.read(m.at("home/.local/share/veltrabasic/ram.dat")), "the user's memory");
    EXPECT_EQ(m.read(m.at("home/.local/share/veltrabasic/sounds.dat")), "installed sounds.dat");
}

TEST(ApplyingLocations, RunDirectoryIsLeftAlone) {
    Machine m;
    // The plan for a run directory leaves the current directory as it is, so the test sets it
    // first and then checks that it did not move.
    QDir::setCurrent(m.at("run"));
    EXPECT_EQ(ApplyFileLocations(PlanFileLocations(m.facts("run", "run/veltrabasic"))), QString());
    EXPECT_EQ(QDir::currentPath(), m.at("run"));
    EXPECT_EQ(ConfigFilePath(), m.at("run/veltrabasic.ini"));
    // No per-user directory is made when the plan does not need one.
    EXPECT_FALSE(QFileInfo::exists(m.at("home/.local")));
}

// A file where a directory must be: root cannot get around this, unlike
// permissions.
struct BlockedCase {
    // The path, relative to the machine, at which a plain file is put.
    const char* name;
    const char* fileInTheWay;
};

class BlockedPerUserDirectory : public ::testing::TestWithParam<BlockedCase> {};

// Blocked by a file, ApplyFileLocations names the planned working directory and still works: in a
// new directory under the system's temporary path, outside the machine, filled from the installed
// data, leaving the file in the way untouched.
TEST_P(BlockedPerUserDirectory, NamesThePathAndWorksInATemporaryCopy) {
    Machine m;
    m.put(GetParam().fileInTheWay, "in the way");
    const FileLocationPlan plan = InstalledPlan(m);
    const QString problem = ApplyFileLocations(plan);

    EXPECT_EQ(problem, "Unable to write to " + plan.workingDir);
    const QString cwd = QDir::currentPath();
    EXPECT_TRUE(cwd.startsWith(QDir::tempPath())) << cwd.toStdString();
    EXPECT_NE(cwd, m.env.dir());
    for (const QString& name : DataFileNames())
        EXPECT_EQ(m.read(QDir(cwd).filePath(name)), "installed " + name.toUtf8());
    EXPECT_EQ(m.read(m.at(GetParam().fileInTheWay)), "in the way");
    // The session can still save its memory, so Exit still ends it.
    ClearRamImage();
    EXPECT_NO_THROW(SaveRamImage());

    // The process leaves the temporary working directory before removing it, since that directory
    // lies outside the test environment.
    QDir::setCurrent(m.env.dir());
    QDir(cwd).removeRecursively();
}

INSTANTIATE_TEST_SUITE_P(FileInPlace, BlockedPerUserDirectory,
                         ::testing::Values(BlockedCase{"OfTheDirectory",
                                                       "home/.local/share/veltrabasic"},
                                           BlockedCase{"OfAParent", "home/.local"}),
                         CaseName());

// One installed data file is missing: setup still succeeds and copies the rest, and the missing
// file is left for start-up to report. The relative paths below resolve against the new working
// directory.
TEST(ApplyingLocations, MissingInstalledDataLeavesTheMissingFileToStartUp) {
    Machine m;
    QFile::remove(m.at("usr/share/veltrabasic/czech.vbt"));
    EXPECT_EQ(ApplyFileLocations(InstalledPlan(m)), QString());
    EXPECT_EQ(QDir::currentPath(), m.at("home/.local/share/veltrabasic"));
    EXPECT_TRUE(QFileInfo::exists("sounds.dat"));
    EXPECT_FALSE(QFileInfo::exists("czech.vbt"));
}

// home/.config is a file, yet ApplyFileLocations succeeds; the problem shows only when the
// first-run ReadSettings(true) tries to write the ini, as a VeltraError naming the ini's full
// path.
TEST(ApplyingLocations, UnusableConfigDirectoryShowsAsTheIniWriteError) {
    Machine m;
    m.put("home/.config", "in the way");
    EXPECT_EQ(ApplyFileLocations(InstalledPlan(m)), QString());
    try {
        ReadSettings(true);
        ADD_FAILURE() << "the first-run write succeeded";
    } catch (const VeltraError& e) {
        EXPECT_EQ(e.message(), "Unable to write to " + m.at("home/.config/veltrabasic.ini"));
    }
}
} // namespace
