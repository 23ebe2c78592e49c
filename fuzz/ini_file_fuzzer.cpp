// Any bytes as the ini file: every key it names can be read, one key can be
// written and read back, and every line the write does not concern is still
// in the file, byte for byte.
#include "foundation/errors.h"
#include "foundation/ini_file.h"

#include <QDir>
#include <QFile>
#include <QList>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {
// The lines without their ends. CRs at a line's end are dropped: a last line
// that ends in a CR without an LF gets a line end when a line is added after
// it, and then reads as a line with a CR LF end; its bytes are all kept.
QList<QByteArray> Lines(const QByteArray& bytes) {
    QList<QByteArray> lines = bytes.split('\n');
    for (QByteArray& l : lines)
        while (l.endsWith('\r'))
            l.chop(1);
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    return lines;
}

// The key part of a "key=value" line, as the reader sees it.
QString KeyOf(const QByteArray& line) {
    const qsizetype eq = line.indexOf('=');
    return eq < 0 ? QString() : QString::fromUtf8(line.left(eq)).trimmed();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("fuzz.ini"));
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
            std::abort();
    }
    IniFile ini(path);

    // Read every key the file names, in every section it names.
    QString section;
    for (const QByteArray& line : Lines(bytes)) {
        const QByteArray t = line.trimmed();
        if (t.startsWith('[') && t.indexOf(']') > 0) {
            section = QString::fromUtf8(t.mid(1, t.indexOf(']') - 1)).trimmed();
            continue;
        }
        const QString key = KeyOf(line);
        if (!key.isEmpty()) {
            ini.ReadString(section, key, QString());
            ini.ReadInteger(section, key, 7);
        }
    }

    // Write one key and read it back.
    const QString kSection = QStringLiteral("Voice");
    const QString kKey = QStringLiteral("pitch");
    try {
        ini.WriteInteger(kSection, kKey, 123);
    } catch (const VeltraError&) {
        std::abort(); // the file is ours and writable
    }
    if (ini.ReadInteger(kSection, kKey, -1) != 123) std::abort();

    // No other line is lost: each line of the old file that is not a "pitch"
    // entry is in the new one, in the same order.
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) std::abort();
    const QList<QByteArray> after = Lines(f.readAll());
    qsizetype at = 0;
    for (const QByteArray& line : Lines(bytes)) {
        if (KeyOf(line).compare(kKey, Qt::CaseInsensitive) == 0) continue;
        while (at < after.size() && after[at] != line)
            ++at;
        if (at == after.size()) std::abort();
        ++at;
    }
    return 0;
}
