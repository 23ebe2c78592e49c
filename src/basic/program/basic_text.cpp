/*
 * Converts between UTF-8 and the device's one-byte text through QString and the Windows-1250
 * helpers.
 */
#include "basic/program/basic_text.h"

#include "foundation/cp1250.h"

#include <QByteArray>
#include <QString>

std::string Utf8ToDevice(std::string_view utf8) {
    QByteArray bytes =
        ToCp1250(QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())));
    // Every 0x1A byte in the converted text becomes "?".
    bytes.replace('\x1A', '?');
    return bytes.toStdString();
}

std::string DeviceToUtf8(std::string_view device) {
    return FromCp1250(QByteArray(device.data(), static_cast<qsizetype>(device.size())))
        .toUtf8()
        .toStdString();
}
