#pragma once
// Reading the program's text data files (braille table, key echo files):
// lines end with CR LF or a lone LF, a CR not followed by LF is dropped, a
// byte 0x1A ends the file, nothing is trimmed, text is Windows-1250.
#include <QString>
#include <QStringList>
#include <functional>

// The largest table file read: far more than any table could use (the
// shipped ones hold about 3 KB; a table has at most 256 entries). A larger
// file is damaged and refused before anything of it is read.
constexpr qint64 kMaxTextFileSize = qint64{16} * 1024 * 1024;

// What a larger file raises, as a damaged table is reported.
inline const QString kTextFileTooLargeMessage = QStringLiteral("File too large");

// Reads the file opened by its bare name line by line, handing each line to
// `take` until `take` returns false (its table is full) or the file ends:
// memory holds one line, and reading stops as soon as nothing more is used.
// Raises FileError when the file is missing or unreadable, VeltraError
// kTextFileTooLargeMessage when it is longer than kMaxTextFileSize.
void ReadTextFile(const QString& path, const std::function<bool(const QString&)>& take);

// Splits raw file bytes into lines by the rules above.
QStringList SplitTextLines(const QByteArray& bytes);
