#pragma once
// The process-wide settings and their moves between memory and the ini file.
#include "foundation/ini_file.h"

#include <QString>

// Whether the program leaves to a screen reader what it says itself (focus,
// controls and their values, dialog titles, typed characters): when one is
// found running, always, or never. Kept in the ini file as 0, 1 and 2.
enum class ScreenReaderMode { Automatic = 0, Always = 1, Never = 2 };

struct AppSettings {
    bool voiceallowed = false;
    bool veltrasounds = true;
    int sndvolume = 0;
    bool braillekeys = false;
    bool sapi5 = false;
    ScreenReaderMode screenreader = ScreenReaderMode::Automatic;
};

AppSettings& Settings();
// Back to the start-up defaults (voice not allowed, sounds on at full volume,
// braille keyboard and the desktop voice off).
void ResetSettingsToDefaults();

// The ini file lies beside the executable: its path with the extension
// replaced by ".ini", unless start-up chose another place (file_locations.h).
// Tests point it elsewhere.
QString ConfigFilePath();
void SetConfigFilePath(const QString& path);           // empty restores the default
void SetConfigFilePathForTesting(const QString& path); // empty restores the default
// The rule for a given executable path, exposed for its tests.
QString ConfigPathForExecutable(const QString& executablePath);
IniFile ConfigFile();

void ReadLanguage();
void WriteLanguage();
// Reads the general settings when the file exists; otherwise (first run)
// stores whether any voice exists as "voiceallowed". Returns whether the file existed.
bool ReadSettings(bool voiceEnumeratorExists);
void SaveSettings();
// Writes the screen reader choice alone (its menu item changes nothing else).
void WriteScreenReaderMode();
