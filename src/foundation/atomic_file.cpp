#include "foundation/atomic_file.h"

#include "foundation/errors.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {
struct FdCloser {
    int fd;
    ~FdCloser() {
        if (fd >= 0) ::close(fd);
    }
};

// Writes all of the content at the descriptor's position; errno on failure.
bool WriteAll(int fd, const QByteArray& content) {
    const char* p = content.constData();
    qsizetype left = content.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, static_cast<size_t>(left));
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= n;
    }
    return true;
}

// The file a plain write would reach: symbolic links followed to their
// target (which need not exist yet). Gives up after as many links as the
// system allows, as open would.
QByteArray ResolveLinks(QByteArray path) {
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st {};
        if (::lstat(path.constData(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
        char buffer[PATH_MAX];
        const ssize_t n = ::readlink(path.constData(), buffer, sizeof buffer - 1);
        if (n < 0) return path;
        QByteArray target(buffer, n);
        if (!target.startsWith('/')) {
            const qsizetype slash = path.lastIndexOf('/');
            if (slash >= 0) target = path.left(slash + 1) + target;
        }
        path = target;
    }
    RaiseFileErrorFromErrno(ELOOP);
}

// Writes all of the content at the offset; errno on failure.
bool WriteAllAt(int fd, const QByteArray& content, off_t offset) {
    const char* p = content.constData();
    qsizetype left = content.size();
    while (left > 0) {
        ssize_t n = ::pwrite(fd, p, static_cast<size_t>(left), offset);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= n;
        offset += n;
    }
    return true;
}

// The whole content of an open file, or nothing when it cannot be read.
std::optional<QByteArray> ReadAll(int fd) {
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    QByteArray data(static_cast<qsizetype>(st.st_size), Qt::Uninitialized);
    qsizetype done = 0;
    while (done < data.size()) {
        ssize_t n = ::pread(fd, data.data() + done, static_cast<size_t>(data.size() - done), done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return std::nullopt;
        done += n;
    }
    return data;
}

// Overwrites the file where it is: the new bytes over the old, then the
// length cut to the new size, then flushed. Over an existing file of the
// same size (ram.dat) this needs no new space on the disk. Space a longer
// content needs is reserved before anything is overwritten, and a write that
// fails midway puts the old bytes back, so a failed save leaves the old file.
void WriteInPlace(const QByteArray& target, const QByteArray& content, mode_t mode) {
    int fd = ::open(target.constData(), O_RDWR | O_CREAT | O_CLOEXEC, mode);
    if (fd < 0 && errno == EACCES) fd = ::open(target.constData(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) RaiseFileErrorFromErrno(errno);
    FdCloser closer{fd};
    const std::optional<QByteArray> old = ReadAll(fd);
    const off_t oldSize = old ? static_cast<off_t>(old->size()) : 0;
    if (old && content.size() > old->size()) {
        const int err =
            ::posix_fallocate(fd, oldSize, static_cast<off_t>(content.size()) - oldSize);
        if (err != 0 && err != EOPNOTSUPP && err != EINVAL) {
            [[maybe_unused]] int ignored = ::ftruncate(fd, oldSize);
            RaiseFileErrorFromErrno(err);
        }
    }
    auto restoreAndFail = [&](int err) {
        if (old) {
            WriteAllAt(fd, *old, 0);
            [[maybe_unused]] int ignored = ::ftruncate(fd, oldSize);
            ::fsync(fd);
        }
        RaiseFileErrorFromErrno(err);
    };
    if (!WriteAllAt(fd, content, 0)) restoreAndFail(errno);
    if (::ftruncate(fd, static_cast<off_t>(content.size())) != 0 || ::fsync(fd) != 0)
        restoreAndFail(errno);
    closer.fd = -1;
    if (::close(fd) != 0) RaiseFileErrorFromErrno(errno);
}

// A rename cannot stand in for the plain write: no new file may be made or
// renamed there, or the disk has no room for a second copy (an existing file
// written in place may need none).
bool RenameCannotReplace(int err) {
    return err == EACCES || err == EPERM || err == EROFS || err == EXDEV || err == EBUSY ||
           err == ENOSPC || err == EDQUOT;
}
} // namespace

void ReplaceFileContents(const QString& path, const QByteArray& content) {
    const QByteArray target = ResolveLinks(QFile::encodeName(path));
    mode_t mode = 0666 & ~[] {
        mode_t m = ::umask(0);
        ::umask(m);
        return m;
    }();
    bool inPlace = false;
    bool exists = false;
    struct stat st {};
    if (::stat(target.constData(), &st) == 0) {
        exists = true;
        if (S_ISDIR(st.st_mode)) RaiseFileErrorFromErrno(EISDIR);
        // A plain write would fail on a file we may not write; the rename
        // would not, so test first.
        if (::faccessat(AT_FDCWD, target.constData(), W_OK, AT_EACCESS) != 0)
            RaiseFileErrorFromErrno(errno);
        mode = st.st_mode & 07777;
        // A new file would belong to us and stand alone: keep another
        // user's file and the file behind further hard links as they are.
        inPlace = st.st_uid != ::geteuid() || st.st_nlink > 1 || !S_ISREG(st.st_mode);
    } else if (errno != ENOENT) {
        RaiseFileErrorFromErrno(errno);
    }
    if (inPlace) return WriteInPlace(target, content, mode);

    QByteArray tempName = target + ".tmp-XXXXXX";
    int fd = ::mkstemp(tempName.data());
    if (fd < 0) {
        // No new file may be made beside it (a directory the user cannot
        // write to): an existing file can still be written where it is.
        if (RenameCannotReplace(errno) && exists) return WriteInPlace(target, content, mode);
        RaiseFileErrorFromErrno(errno);
    }
    FdCloser closer{fd};
    // The copy beside it did not fit: the file itself may still be overwritten.
    auto failTemp = [&](int err) {
        ::unlink(tempName.constData());
        if ((err == ENOSPC || err == EDQUOT) && exists) {
            if (closer.fd >= 0) ::close(std::exchange(closer.fd, -1));
            return WriteInPlace(target, content, mode);
        }
        RaiseFileErrorFromErrno(err);
    };
    if (!WriteAll(fd, content)) return failTemp(errno);
    if (::fchmod(fd, mode) != 0 || ::fsync(fd) != 0) return failTemp(errno);
    closer.fd = -1;
    if (::close(fd) != 0) return failTemp(errno);
    if (::rename(tempName.constData(), target.constData()) != 0) {
        const int err = errno;
        ::unlink(tempName.constData());
        if (RenameCannotReplace(err) && exists) return WriteInPlace(target, content, mode);
        RaiseFileErrorFromErrno(err);
    }
}

void RemoveLeftoverTemporaries(const QString& path) {
    const QFileInfo info(path);
    const QString prefix = info.fileName() + QStringLiteral(".tmp-");
    QDir dir = info.dir();
    const QStringList names = dir.entryList({prefix + QStringLiteral("??????")},
                                            QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& name : names) {
        const QString suffix = name.mid(prefix.size());
        const bool madeHere =
            suffix.size() == 6 && std::all_of(suffix.begin(), suffix.end(), [](QChar c) {
                return c.unicode() < 128 && c.isLetterOrNumber();
            });
        if (!madeHere) continue;
        // Only a regular file of this name, never what a link points to.
        struct stat st {};
        const QByteArray local = QFile::encodeName(dir.filePath(name));
        if (::lstat(local.constData(), &st) == 0 && S_ISREG(st.st_mode))
            ::unlink(local.constData());
    }
}
