/*
 * Turns error codes and breaks into the device-coded texts the console shows. Each name is looked
 * up by text id as the first error id plus the code's ordinal, so the tables must list the names
 * in BasicErrorCode order.
 */
#include "basic/program/basic_errors.h"

#include "foundation/cp1250.h"
#include "foundation/resource_localizer.h"
#include "foundation/string_ids.h"

namespace {
std::string DeviceText(const QString& text) {
    return ToCp1250(text).toStdString();
}
} // namespace

BasicError::BasicError(BasicErrorCode code, int position)
    : std::runtime_error("BASIC error"), code(code), position(position) {}

std::string BasicErrorName(BasicErrorCode code) {
    return DeviceText(Str(kStrBasicFirstError + static_cast<int>(code)));
}

// The in-line text gets the name as its first argument and the line as its second; a negative
// line, as for a directly typed statement, gives the name alone.
std::string BasicErrorMessage(BasicErrorCode code, int line) {
    const QString name = Str(kStrBasicFirstError + static_cast<int>(code));
    if (line < 0) return DeviceText(name);
    return DeviceText(Str(kStrBasicInLine).arg(name).arg(line));
}

std::string BasicBreakMessage(int line) {
    const QString name = Str(kStrBasicBreak);
    if (line < 0) return DeviceText(name);
    return DeviceText(Str(kStrBasicInLine).arg(name).arg(line));
}

std::string BasicRetypeText() {
    return DeviceText(Str(kStrRetype));
}
