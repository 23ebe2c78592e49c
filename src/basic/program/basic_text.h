#pragma once
// Text between the outside world (UTF-8: files, terminals, the window's
// Unicode) and BASIC's one-byte characters (Windows-1250, as on the device).
#include <string>
#include <string_view>

// Characters that Windows-1250 lacks become "?".
std::string Utf8ToDevice(std::string_view utf8);
std::string DeviceToUtf8(std::string_view device);
