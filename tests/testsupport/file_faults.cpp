/*
 * Test helpers that make file writes fail on purpose. Each class is a guard that changes
 * process-wide state in its constructor and undoes it in its destructor. ScopedUnprivilegedUser
 * drops the effective uid, but only when running as root. ScopedFileSizeLimit lowers the soft
 * RLIMIT_FSIZE with SIGXFSZ ignored, so oversize writes return an error. ScopedSmallFileSystem
 * mounts a sized tmpfs in a private mount namespace, which FillFileSystem can then use up
 * completely.
 */
#include "testsupport/file_faults.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sched.h>
#include <stdexcept>
#include <string>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
constexpr uid_t kNobody = 65534;
}

ScopedUnprivilegedUser::ScopedUnprivilegedUser(const char* dirToOpen) {
    // When not root, permission bits already apply, so nothing is switched and the destructor does
    // nothing.
    if (::geteuid() != 0) return;
    ::chmod(dirToOpen, 0777);
    // The chmod runs while still root, because afterwards the new user could not change the mode
    // of a directory it does not own. Only the effective uid changes; the real and saved uid stay
    // 0, which is what lets the destructor's seteuid(0) succeed.
    if (::seteuid(kNobody) != 0) throw std::runtime_error("cannot switch to an unprivileged user");
    m_switched = true;
}

ScopedUnprivilegedUser::~ScopedUnprivilegedUser() {
    // A destructor must not throw, and going on would leave every later test running under the
    // wrong user, so the process is aborted instead.
    if (m_switched && ::seteuid(0) != 0) std::abort();
}

ScopedFileSizeLimit::ScopedFileSizeLimit(rlim_t bytes) {
    // Exceeding the limit raises SIGXFSZ, which would end the process.
    m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    ::getrlimit(RLIMIT_FSIZE, &m_old);
    // Starting from the old limit keeps rlim_max unchanged; only the soft limit is lowered, and
    // the destructor can raise it again because it never exceeds that hard limit.
    rlimit limit = m_old;
    limit.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &limit);
}

ScopedFileSizeLimit::~ScopedFileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &m_old);
    // The handler is restored only after the limit, so no write made in between can raise SIGXFSZ
    // with its default action.
    std::signal(SIGXFSZ, m_oldHandler);
}

ScopedSmallFileSystem::ScopedSmallFileSystem(const char* dir, const char* bytes) : m_dir(dir) {
    // On failure m_reason is set and m_mounted stays false, so the destructor unmounts nothing and
    // the test can skip.
    if (::unshare(CLONE_NEWNS) != 0) {
        m_reason = "mounting a small file system is not allowed here (unshare of the mount "
                   "namespace failed; it needs root or CAP_SYS_ADMIN)";
        return;
    }
    // Mounts made from now on stay in this namespace.
    ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr);
    // For example, bytes "64k" gives "size=64k,mode=0755"; the text is passed to tmpfs unchanged,
    // so its size suffixes work.
    const std::string options = std::string("size=") + bytes + ",mode=0755";
    if (::mount("veltra-test", dir, "tmpfs", 0, options.c_str()) != 0) {
        m_reason = "mounting a small tmpfs is not allowed here";
        return;
    }
    m_mounted = true;
}

ScopedSmallFileSystem::~ScopedSmallFileSystem() {
    // MNT_DETACH detaches lazily, so a file still open inside the mount does not make the unmount
    // fail with EBUSY.
    if (m_mounted) ::umount2(m_dir, MNT_DETACH);
}

void FillFileSystem(const char* dir) {
    const std::string name = std::string(dir) + "/filler";
    int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    // If the filler cannot be created, nothing is filled and no error is reported.
    if (fd < 0) return;
    char block[4096] = {};
    // Large writes first, then single bytes, so the last free byte is taken too.
    for (size_t size : {sizeof block, size_t{512}, size_t{1}}) {
        // Each size's loop ends at the first short or failed write (ENOSPC gives -1). The next,
        // smaller size then takes whatever space remains.
        while (::write(fd, block, size) == static_cast<ssize_t>(size)) {
        }
    }
    ::fsync(fd);
    ::close(fd);
}
