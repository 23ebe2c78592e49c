#include "foundation/text_file.h"

#include "foundation/cp1250.h"
#include "foundation/errors.h"

#include <cerrno>
#include <cstdio>
#include <memory>
#include <sys/stat.h>

namespace {
// Splits bytes into lines as they arrive, by the rules in text_file.h.
class LineSplitter {
public:
    // Hands each complete line to take; false once take refused one or the
    // end-of-file byte came.
    template <typename Take> bool Feed(const char* data, size_t size, Take&& take) {
        for (size_t i = 0; i < size; ++i) {
            const char c = data[i];
            if (c == 0x1A) {
                m_ended = true;
                return false;
            }
            if (c == '\n') {
                const QString line = FromCp1250(m_line);
                m_line.clear();
                m_pending = false;
                if (!take(line)) return false;
            } else if (c == '\r') {
                m_pending = true; // dropped unless it precedes LF; either way not stored
            } else {
                m_line.append(c);
                m_pending = true;
            }
        }
        return true;
    }
    // The last line, when it has no LF.
    template <typename Take> void Finish(Take&& take) {
        if (m_pending) take(FromCp1250(m_line));
        m_pending = false;
    }
    bool ended() const { return m_ended; }

private:
    QByteArray m_line;
    bool m_pending = false; // a line has started (so a last line without LF counts)
    bool m_ended = false;
};
} // namespace

QStringList SplitTextLines(const QByteArray& bytes) {
    QStringList lines;
    auto take = [&lines](const QString& line) {
        lines.append(line);
        return true;
    };
    LineSplitter splitter;
    splitter.Feed(bytes.constData(), static_cast<size_t>(bytes.size()), take);
    splitter.Finish(take);
    return lines;
}

void ReadTextFile(const QString& path, const std::function<bool(const QString&)>& take) {
    QByteArray name = path.toLocal8Bit();
    std::unique_ptr<FILE, int (*)(FILE*)> f(std::fopen(name.constData(), "rb"), &std::fclose);
    if (!f) RaiseFileErrorFromErrno(errno);
    struct stat st {};
    if (::fstat(::fileno(f.get()), &st) == 0 && S_ISREG(st.st_mode) &&
        st.st_size > kMaxTextFileSize)
        throw VeltraError(kTextFileTooLargeMessage);
    LineSplitter splitter;
    char buf[65536];
    qint64 total = 0;
    for (;;) {
        size_t n = std::fread(buf, 1, sizeof buf, f.get());
        // A file that is not a regular one has no size to check first.
        total += static_cast<qint64>(n);
        if (total > kMaxTextFileSize) throw VeltraError(kTextFileTooLargeMessage);
        if (!splitter.Feed(buf, n, take)) {
            // The table is full: nothing more of the file is used.
            if (!splitter.ended()) return;
            break;
        }
        if (n < sizeof buf) {
            if (std::ferror(f.get())) RaiseFileErrorFromErrno(errno ? errno : EIO);
            break;
        }
    }
    splitter.Finish(take);
}
