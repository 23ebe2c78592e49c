// Saving a file fails only where a plain write would: the replacement by
// rename where it can be done, writing in place where a rename cannot stand
// in for a plain write, and through symbolic links to their target.
#include "foundation/atomic_file.h"
#include "foundation/errors.h"
#include "testsupport/file_faults.h"
#include "testsupport/test_environment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

struct SaveCase {
    const char* name;
    const char* dir;     // the directory the file lies in, made for the case
    mode_t dirMode;      // its permissions (owned by the test's own user)
    mode_t fileMode;     // the existing file's permissions; 0: no file
    bool asOtherUser;    // save as another, unprivileged user
    rlim_t sizeLimit;    // 0: no limit
    const char* failure; // the expected error text; nullptr: the save succeeds
};

void PrintTo(const SaveCase& c, std::ostream* os) {
    *os << c.name;
}

class SaveLikeAPlainWrite : public ::testing::TestWithParam<SaveCase> {};

TEST_P(SaveLikeAPlainWrite, SucceedsOrFailsAsAPlainWriteWould) {
    const SaveCase& c = GetParam();
    if (c.asOtherUser && ::geteuid() != 0) GTEST_SKIP() << "needs root to act as another user";
    TestEnvironment env;
    QDir(env.dir()).mkdir(QString::fromLatin1(c.dir));
    const QString dir = env.path(QString::fromLatin1(c.dir));
    const QString file = dir + QStringLiteral("/ram.dat");
    const QByteArray old = "old content of the file";
    if (c.fileMode) {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(old);
        f.close();
        ::chmod(QFile::encodeName(file).constData(), c.fileMode);
    }
    ::chmod(QFile::encodeName(dir).constData(), c.dirMode);
    const QByteArray content(64, 'n');
    QString error;
    {
        std::optional<ScopedUnprivilegedUser> user;
        if (c.asOtherUser) user.emplace(env.dir().toLocal8Bit().constData());
        std::optional<ScopedFileSizeLimit> limit;
        if (c.sizeLimit) limit.emplace(c.sizeLimit);
        try {
            ReplaceFileContents(file, content);
        } catch (const FileError& e) {
            error = e.message();
        }
    }
    ::chmod(QFile::encodeName(dir).constData(), 0755);
    QFile f(file);
    const QByteArray now = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    if (c.failure) {
        EXPECT_EQ(error, QString::fromLatin1(c.failure));
        if (c.fileMode && c.sizeLimit == 0) {
            EXPECT_EQ(now, old);
        }
    } else {
        EXPECT_EQ(error, QString());
        EXPECT_EQ(now, content);
        // Still the test user's file, with its permissions.
        EXPECT_EQ(QFileInfo(file).ownerId(), ::getuid());
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(file).constData(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, c.fileMode ? c.fileMode : st.st_mode & 07777);
    }
    // No temporary file is ever left behind.
    EXPECT_EQ(QDir(dir).entryList(QDir::Files | QDir::Hidden),
              c.fileMode ? QStringList{QStringLiteral("ram.dat")} : QStringList{});
}

INSTANTIATE_TEST_SUITE_P(Cases, SaveLikeAPlainWrite,
                         ::testing::Values(SaveCase{"WritableFileInADirectoryTheUserCannotWrite",
                                                    "locked", 0755, 0666, true, 0, nullptr},
                                           SaveCase{"AnotherUsersFileInAStickyDirectory", "sticky",
                                                    01777, 0666, true, 0, nullptr},
                                           SaveCase{"ReadOnlyFileIsStillRefused", "locked", 0755,
                                                    0644, true, 0, "File access denied"},
                                           SaveCase{"NoNewFileInADirectoryTheUserCannotWrite",
                                                    "locked", 0755, 0, true, 0,
                                                    "File access denied"},
                                           SaveCase{"AFullDiskIsStillReportedWhenWritingInPlace",
                                                    "locked", 0755, 0666, true, 10, "Disk full"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SaveReplacement, IsAtomicWhereItCanBe) {
    TestEnvironment env;
    env.writeFile("ram.dat", "old");
    struct stat st1 {
    }, st2{};
    ::stat(QFile::encodeName(env.path("ram.dat")).constData(), &st1);
    ReplaceFileContents(env.path("ram.dat"), "new");
    ::stat(QFile::encodeName(env.path("ram.dat")).constData(), &st2);
    EXPECT_EQ(env.readFile("ram.dat"), QByteArray("new"));
    // A new file took the old one's place by rename.
    EXPECT_NE(st1.st_ino, st2.st_ino);
}

TEST(SaveReplacement, WritesThroughASymbolicLinkToItsTarget) {
    TestEnvironment env;
    QDir(env.dir()).mkdir(QStringLiteral("real"));
    env.writeFile("real/ram.dat", "old");
    // A relative link, and a link to a target that does not exist yet.
    ASSERT_EQ(::symlink("real/ram.dat", QFile::encodeName(env.path("ram.dat")).constData()), 0);
    ASSERT_EQ(::symlink("real/new.ini", QFile::encodeName(env.path("veltra.ini")).constData()), 0);
    ReplaceFileContents(env.path("ram.dat"), "new");
    ReplaceFileContents(env.path("veltra.ini"), "ini");
    EXPECT_TRUE(QFileInfo(env.path("ram.dat")).isSymLink());
    EXPECT_TRUE(QFileInfo(env.path("veltra.ini")).isSymLink());
    EXPECT_EQ(env.readFile("real/ram.dat"), QByteArray("new"));
    EXPECT_EQ(env.readFile("real/new.ini"), QByteArray("ini"));
    // The next save reaches the target again.
    ReplaceFileContents(env.path("ram.dat"), "newer");
    EXPECT_EQ(env.readFile("real/ram.dat"), QByteArray("newer"));
}

// A full disk, made for real on a small file system: a save that fits over
// the existing file succeeds; one that cannot fit fails and leaves the old
// file whole; nothing is left behind either way.
struct FullDiskCase {
    const char* name;
    int oldSize; // the existing ram.dat; -1: none
    int newSize; // what is saved
    bool succeeds;
};

void PrintTo(const FullDiskCase& c, std::ostream* os) {
    *os << c.name;
}

class SaveOnAFullDisk : public ::testing::TestWithParam<FullDiskCase> {};

TEST_P(SaveOnAFullDisk, WritesInPlaceWhereTheFileFitsAndElseKeepsTheOldFile) {
    const FullDiskCase& c = GetParam();
    TestEnvironment env;
    QDir(env.dir()).mkdir(QStringLiteral("disk"));
    const QByteArray disk = QFile::encodeName(env.path(QStringLiteral("disk")));
    ScopedSmallFileSystem fs(disk.constData(), "256k");
    if (!fs.mounted()) GTEST_SKIP() << fs.reason();
    const QString file = env.path(QStringLiteral("disk/ram.dat"));
    const QByteArray old(c.oldSize > 0 ? c.oldSize : 0, 'o');
    if (c.oldSize >= 0) {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(old), old.size());
    }
    FillFileSystem(disk.constData());
    const QByteArray content(c.newSize, 'n');
    QString error;
    try {
        ReplaceFileContents(file, content);
    } catch (const FileError& e) {
        error = e.message();
    }
    QFile f(file);
    const QByteArray now = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    if (c.succeeds) {
        EXPECT_EQ(error, QString());
        EXPECT_EQ(now, content);
    } else {
        EXPECT_EQ(error, QStringLiteral("Disk full"));
        EXPECT_EQ(QFile::exists(file), c.oldSize >= 0);
        EXPECT_EQ(now, old);
    }
    QStringList expected{QStringLiteral("filler")};
    if (c.oldSize >= 0) expected.prepend(QStringLiteral("ram.dat"));
    QStringList entries = QDir(QFile::decodeName(disk)).entryList(QDir::Files | QDir::Hidden);
    entries.sort();
    expected.sort();
    EXPECT_EQ(entries, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SaveOnAFullDisk,
    ::testing::Values(FullDiskCase{"SameSizeOverTheOldFile", 65536, 65536, true},
                      FullDiskCase{"SmallerOverTheOldFile", 65536, 1000, true},
                      FullDiskCase{"LargerThanTheRoomLeft", 1000, 65536, false},
                      FullDiskCase{"NoOldFile", -1, 65536, false}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
