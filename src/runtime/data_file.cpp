/*
 * Opens data.dta in the working directory for reading when it exists as a regular file, and
 * otherwise leaves no file open.
 */
#include "runtime/data_file.h"

#include "foundation/errors.h"

#include <QFileInfo>
#include <cerrno>

namespace {
const char kDataFileName[] = "data.dta";
}

void DataFile::OpenIfPresent() {
    // Closing first means a second open never keeps the earlier handle.
    Close();
    if (!QFileInfo(QString::fromLatin1(kDataFileName)).isFile()) return;
    m_file = std::fopen(kDataFileName, "r");
    // A file that exists but fails to open raises the file error for errno.
    if (!m_file) RaiseFileErrorFromErrno(errno);
}

void DataFile::Close() {
    if (m_file) std::fclose(m_file);
    m_file = nullptr;
}
