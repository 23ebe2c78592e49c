#pragma once
// Making file writes fail on purpose, also when the tests run as root (who
// ignores file permissions).
#include <sys/resource.h>
#include <sys/types.h>

// While alive, the process acts as an unprivileged user (effective uid
// "nobody"), so permission bits count. The test directory is opened up so
// that user can still work in it.
class ScopedUnprivilegedUser {
public:
    explicit ScopedUnprivilegedUser(const char* dirToOpen);
    ~ScopedUnprivilegedUser();

private:
    bool m_switched = false;
};

// While alive, no file may grow beyond `bytes`: writes past it fail as on a
// full disk (EFBIG, reported as "Disk full").
class ScopedFileSizeLimit {
public:
    explicit ScopedFileSizeLimit(rlim_t bytes);
    ~ScopedFileSizeLimit();

private:
    rlimit m_old{};
    void (*m_oldHandler)(int) = nullptr;
};

// While alive, a small file system of its own (tmpfs of `bytes`) is mounted
// on `dir`, so a disk can be filled for real. The mount is made in a mount
// namespace of the calling thread alone, so nothing outside the test sees it
// and a test that dies leaves no mount behind. Mounting needs root (or
// CAP_SYS_ADMIN); where it is not allowed, mounted() is false and reason()
// says why.
class ScopedSmallFileSystem {
public:
    ScopedSmallFileSystem(const char* dir, const char* bytes);
    ~ScopedSmallFileSystem();
    bool mounted() const { return m_mounted; }
    const char* reason() const { return m_reason; }

private:
    bool m_mounted = false;
    const char* m_reason = "";
    const char* m_dir;
};

// Fills the file system of `dir` with one file until no byte more fits.
void FillFileSystem(const char* dir);
