/*
 * Checks the process-wide RAM image: LoadRamImage fills it from ram.dat, SaveRamImage writes all
 * kRamSize bytes back, and Peek reads a byte at a truncated address. The image is shared by every
 * test, so each test that uses it calls ClearRamImage first. Failures throw FileError with the
 * same messages FileErrorCodeFromErrno's codes give. A failed save leaves the old file, its
 * permissions and no temporary file behind. A load also removes temporary files that an
 * interrupted save left beside ram.dat.
 */
#include "foundation/errors.h"
#include "foundation/ram_image.h"
#include "testsupport/file_faults.h"
#include "testsupport/test_environment.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {
// Values wrap at 256: Bytes(300, 1) holds 1 to 255, then 0, 1 and so on.
QByteArray Bytes(int count, int firstValue) {
    QByteArray b(count, 0);
    for (int i = 0; i < count; ++i)
        b[i] = static_cast<char>((firstValue + i) & 0xFF);
    return b;
}
} // namespace

// The size of ram.dat before the load; -1: no file.
struct LoadCase {
    const char* name;
    int fileSize; // -1: no file
};

class RamLoad : public ::testing::TestWithParam<LoadCase> {};

// Loads a file of the given size filled with 1, 2, 3 ..., then saves: the
// image holds the first 65536 bytes at most, the rest zero, and the saved
// file is always exactly the image.
TEST_P(RamLoad, FillsTheImageFromTheFileStartAndSavesAllOfIt) {
    TestEnvironment env;
    const int size = GetParam().fileSize;
    if (size >= 0) env.writeFile("ram.dat", Bytes(size, 1));
    // Fills the image with 0xEE first, so a 0 read at an address past the loaded part must have
    // been written by the clear or the load.
    RamImage().fill(0xEE);
    ClearRamImage();
    LoadRamImage();
    // -1 and 0 give 0 loaded bytes, 10 gives 10, and kRamSize + 100 gives kRamSize.
    const int loaded = std::min(std::max(size, 0), kRamSize);
    // 9 and 10 are the last and first address past TenBytes' data; address a expects (1 + a) &
    // 0xFF, so 65535 expects 0 even when loaded.
    for (int a : {0, 9, 10, 50730, 65535}) {
        const uint8_t expected = a < loaded ? static_cast<uint8_t>((1 + a) & 0xFF) : 0;
        EXPECT_EQ(Peek(a), expected) << "address " << a;
    }
    SaveRamImage();
    QByteArray saved = env.readFile("ram.dat");
    ASSERT_EQ(saved.size(), kRamSize);
    EXPECT_EQ(saved.left(loaded), Bytes(loaded, 1));
    EXPECT_EQ(saved.mid(loaded), QByteArray(kRamSize - loaded, 0));
}

INSTANTIATE_TEST_SUITE_P(Sizes, RamLoad,
                         ::testing::Values(LoadCase{"NoFile", -1}, LoadCase{"Empty", 0},
                                           LoadCase{"TenBytes", 10}, LoadCase{"Exact", kRamSize},
                                           LoadCase{"Longer", kRamSize + 100}),
                         [](const auto& info) { return std::string(info.param.name); });

// Peek takes a fractional address and truncates it: 50730.9 reads the byte at 50730, the address
// given kReviewLockAddress, and 50731.0 the next one, still 0.
TEST(RamPeek, TruncatesTheAddress) {
    ClearRamImage();
    RamImage()[kReviewLockAddress] = 1;
    EXPECT_EQ(Peek(50730.9), 1);
    EXPECT_EQ(Peek(50731.0), 0);
    // Cleared again so no later test sees the byte.
    ClearRamImage();
}

// Write permission only, so the file exists but cannot be read.
TEST(RamLoadFailure, UnreadableFileIsAccessDenied) {
    TestEnvironment env;
    env.writeFile("ram.dat", "abc");
    QFile::setPermissions(env.path("ram.dat"), QFile::WriteOwner);
    ScopedUnprivilegedUser user(env.dir().toLocal8Bit().constData());
    try {
        LoadRamImage();
        FAIL() << "the load should have failed";
    } catch (const FileError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("File access denied"));
    }
}

// Read-only for everyone; the save runs inside a ScopedUnprivilegedUser scope.
TEST(RamSaveFailure, ReadOnlyFileIsAccessDeniedAndKeepsItsContent) {
    TestEnvironment env;
    env.writeFile("ram.dat", "old");
    QFile::setPermissions(env.path("ram.dat"), QFile::ReadOwner | QFile::ReadOther);
    {
        ScopedUnprivilegedUser user(env.dir().toLocal8Bit().constData());
        EXPECT_THROW(
            {
                try {
                    SaveRamImage();
                } catch (const FileError& e) {
                    // Code 5 is the one ErrnoMessages gives for EACCES, EPERM and EROFS.
                    EXPECT_EQ(e.code(), 5);
                    EXPECT_EQ(e.message(), QStringLiteral("File access denied"));
                    // Rethrown so that EXPECT_THROW also sees a FileError.
                    throw;
                }
            },
            FileError);
    }
    EXPECT_EQ(env.readFile("ram.dat"), QByteArray("old"));
}

// A size limit of 1000 bytes, below kRamSize, makes the save fail partway through.
TEST(RamSaveFailure, FullDiskIsReportedAndTheOldFileStaysWhole) {
    TestEnvironment env;
    const QByteArray old = Bytes(kRamSize, 7);
    env.writeFile("ram.dat", old);
    QFile::setPermissions(env.path("ram.dat"), QFile::ReadOwner | QFile::WriteOwner);
    ClearRamImage();
    {
        ScopedFileSizeLimit limit(1000);
        try {
            SaveRamImage();
            FAIL() << "the save should have failed";
        } catch (const FileError& e) {
            EXPECT_EQ(e.message(), QStringLiteral("Disk full"));
        }
    }
    EXPECT_EQ(env.readFile("ram.dat"), old);
    // The mask 0xF0FF drops Qt's User permission bits, which show what the running user may do,
    // and keeps the owner, group and other bits.
    EXPECT_EQ(QFile::permissions(env.path("ram.dat")) & 0xF0FF,
              QFile::ReadOwner | QFile::WriteOwner);
    // No temporary file is left beside it.
    EXPECT_EQ(QDir(env.dir()).entryList(QDir::Files), QStringList{QStringLiteral("ram.dat")});
}

// Owner read and write plus group read must survive a save that rewrites the whole file.
TEST(RamSave, ReplacementKeepsThePermissions) {
    TestEnvironment env;
    env.writeFile("ram.dat", "x");
    const auto perms = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup;
    QFile::setPermissions(env.path("ram.dat"), perms);
    ClearRamImage();
    SaveRamImage();
    EXPECT_EQ(env.readFile("ram.dat").size(), kRamSize);
    EXPECT_EQ(QFile::permissions(env.path("ram.dat")) & 0xF0FF, perms);
}

// A start removes what a save cut short by a crash left: its own temporary
// names beside ram.dat, and nothing else.
TEST(RamLoad, RemovesTheTemporariesOfAnInterruptedSave) {
    TestEnvironment env;
    env.writeFile("ram.dat", Bytes(16, 1));
    // The removed names are "ram.dat.tmp-" followed by exactly six letters or digits; the kept
    // ones each break one part of that rule.
    const QStringList leftovers = {QStringLiteral("ram.dat.tmp-Ab3xQ9"),
                                   QStringLiteral("ram.dat.tmp-000000")};
    const QStringList kept = {
        QStringLiteral("ram.dat"),
        QStringLiteral("ram.dat.tmp-short"),          // not six characters
        QStringLiteral("ram.dat.tmp-toolong1"),       // more than six
        QStringLiteral("ram.dat.tmp-ab_d.f"),         // not letters and digits
        QStringLiteral("veltrabasic.ini.tmp-Ab3xQ9"), // another file's temporary
        QStringLiteral("notes.txt"),
    };
    for (const QString& name : leftovers + kept)
        if (name != QStringLiteral("ram.dat")) env.writeFile(name, "x");
    // A directory with a matching name is not removed, and neither is a matching file in a
    // subdirectory.
    QDir(env.dir()).mkdir(QStringLiteral("ram.dat.tmp-dir123")); // a directory stays
    QDir(env.dir()).mkdir(QStringLiteral("sub"));
    env.writeFile(QStringLiteral("sub/ram.dat.tmp-Ab3xQ9"), "x"); // another directory's stays
    ClearRamImage();
    LoadRamImage();
    QStringList expected = kept;
    expected << QStringLiteral("ram.dat.tmp-dir123") << QStringLiteral("sub");
    expected.sort();
    QStringList now =
        QDir(env.dir()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    now.sort();
    EXPECT_EQ(now, expected);
    EXPECT_TRUE(QFile::exists(env.path(QStringLiteral("sub/ram.dat.tmp-Ab3xQ9"))));
    // The load still reads ram.dat after the cleanup, since Bytes(16, 1) starts with 1.
    EXPECT_EQ(Peek(0), 1);
}
