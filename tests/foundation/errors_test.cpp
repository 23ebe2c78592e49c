// The messages of C library errno values: each value a message names maps to
// that message's Windows number, any other to an "I/O error" whose number is
// none of them.
#include "foundation/errors.h"

#include "testsupport/case_name.h"

#include <cerrno>
#include <gtest/gtest.h>

namespace {

// Each case gives an errno value, the code FileErrorCodeFromErrno must return for it, and the text
// a FileError built from that code must carry; name becomes the instance's name through the
// CaseName generator.
struct ErrnoCase {
    const char* name;
    int err;
    int code;
    const char* text;
};

class ErrnoMessages : public ::testing::TestWithParam<ErrnoCase> {};

// The message is checked on a FileError built from the code alone, so the text must follow from
// the code and not from the errno it came from.
TEST_P(ErrnoMessages, NameTheFault) {
    const ErrnoCase& c = GetParam();
    EXPECT_EQ(FileErrorCodeFromErrno(c.err), c.code);
    EXPECT_EQ(FileError(FileErrorCodeFromErrno(c.err)).message().toStdString(), c.text);
}

// Several errno values fold into one code (ENOENT and ENOTDIR both give 2, EACCES, EPERM and EROFS
// all give 5); an unlisted value gives kUnmappedErrnoBase plus the errno, and its text shows that
// number, e.g. EIO, which is 5 on Linux, expects "I/O error 1005".
INSTANTIATE_TEST_SUITE_P(
    Values, ErrnoMessages,
    ::testing::Values(ErrnoCase{"NoSuchFile", ENOENT, 2, "File not found"},
                      ErrnoCase{"NotADirectoryOnThePath", ENOTDIR, 2, "File not found"},
                      ErrnoCase{"NameTooLong", ENAMETOOLONG, 3, "Invalid filename"},
                      ErrnoCase{"TooManyOpenInTheProcess", EMFILE, 4, "Too many open files"},
                      ErrnoCase{"TooManyOpenInTheSystem", ENFILE, 4, "Too many open files"},
                      ErrnoCase{"AccessDenied", EACCES, 5, "File access denied"},
                      ErrnoCase{"NotPermitted", EPERM, 5, "File access denied"},
                      ErrnoCase{"ReadOnlyFileSystem", EROFS, 5, "File access denied"},
                      ErrnoCase{"DiskFull", ENOSPC, 101, "Disk full"},
                      ErrnoCase{"QuotaExceeded", EDQUOT, 101, "Disk full"},
                      ErrnoCase{"ReadError", EIO, kUnmappedErrnoBase + EIO, "I/O error 1005"},
                      ErrnoCase{"Interrupted", EINTR, kUnmappedErrnoBase + EINTR, "I/O error 1004"},
                      ErrnoCase{"BadDescriptor", EBADF, kUnmappedErrnoBase + EBADF,
                                "I/O error 1009"},
                      ErrnoCase{"NoDevice", ENXIO, kUnmappedErrnoBase + ENXIO, "I/O error 1006"}),
    CaseName());

} // namespace
