#include "foundation/atomic_file.h"

#include "foundation/errors.h"

#include <QFileInfo>
#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
struct FdCloser {
    int fd;
    ~FdCloser() {
        if (fd >= 0) ::close(fd);
    }
};

[[noreturn]] void Fail(int err, const QByteArray& tempName) {
    if (!tempName.isEmpty()) ::unlink(tempName.constData());
    RaiseFileErrorFromErrno(err);
}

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

// Overwrites the file where it is: the new bytes over the old, then the
// length cut to the new size, then flushed. Over an existing file of the
// same size (ram.dat) this needs no new space on the disk.
void WriteInPlace(const QByteArray& target, const QByteArray& content, mode_t mode) {
    int fd = ::open(target.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, mode);
    if (fd < 0) RaiseFileErrorFromErrno(errno);
    FdCloser closer{fd};
    if (!WriteAll(fd, content)) RaiseFileErrorFromErrno(errno);
    if (::ftruncate(fd, static_cast<off_t>(content.size())) != 0 || ::fsync(fd) != 0)
        RaiseFileErrorFromErrno(errno);
    closer.fd = -1;
    if (::close(fd) != 0) RaiseFileErrorFromErrno(errno);
}

bool RenameCannotReplace(int err) {
    return err == EACCES || err == EPERM || err == EROFS || err == EXDEV || err == EBUSY;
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
    if (!WriteAll(fd, content)) Fail(errno, tempName);
    if (::fchmod(fd, mode) != 0 || ::fsync(fd) != 0) Fail(errno, tempName);
    closer.fd = -1;
    if (::close(fd) != 0) Fail(errno, tempName);
    if (::rename(tempName.constData(), target.constData()) != 0) {
        const int err = errno;
        ::unlink(tempName.constData());
        if (RenameCannotReplace(err) && exists) return WriteInPlace(target, content, mode);
        RaiseFileErrorFromErrno(err);
    }
}
