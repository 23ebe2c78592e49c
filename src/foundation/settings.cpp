/*
 * Holds the process-wide AppSettings and moves them to and from the ini file. Every read or write
 * builds a fresh IniFile from ConfigFilePath, so a path set with SetConfigFilePath applies to the
 * next call. The language is kept apart from AppSettings, in the localizer's current base.
 */
#include "foundation/settings.h"

#include "foundation/resource_localizer.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace {
AppSettings g_settings;
QString g_configPathOverride;
} // namespace

AppSettings& Settings() {
    return g_settings;
}
void ResetSettingsToDefaults() {
    g_settings = AppSettings();
}

// Only the last dot ends the base name, so "a.b.exe" gives "a.b.ini". A dot at position 0 is not
// treated as an extension, so ".x" gives ".x.ini". A name with no dot gets ".ini" appended.
QString ConfigPathForExecutable(const QString& executablePath) {
    QFileInfo info(executablePath);
    QString name = info.fileName();
    qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    QString base = dot > 0 ? name.left(dot) : name;
    return info.absoluteDir().filePath(base + QStringLiteral(".ini"));
}

QString ConfigFilePath() {
    // A non-empty override wins. Setting an empty path falls back to the rule beside the
    // executable.
    if (!g_configPathOverride.isEmpty()) return g_configPathOverride;
    return ConfigPathForExecutable(QCoreApplication::applicationFilePath());
}

void SetConfigFilePath(const QString& path) {
    g_configPathOverride = path;
}

void SetConfigFilePathForTesting(const QString& path) {
    SetConfigFilePath(path);
}

IniFile ConfigFile() {
    return IniFile(ConfigFilePath());
}

void ReadLanguage() {
    SetCurrentLanguage(
        ConfigFile().ReadInteger(QStringLiteral("environment"), QStringLiteral("language"), 1000));
}

void WriteLanguage() {
    ConfigFile().WriteInteger(QStringLiteral("environment"), QStringLiteral("language"),
                              CurrentLanguage());
}

bool ReadSettings(bool voiceEnumeratorExists) {
    IniFile ini = ConfigFile();
    // Sections and keys match without regard to case, so "Voice" and "voice" name the same
    // section. Settings that are not read keep their values in memory.
    if (ini.exists()) {
        g_settings.voiceallowed = ini.ReadBool("voice", "voiceallowed", true);
        g_settings.veltrasounds = ini.ReadBool("sounds", "veltrasounds", true);
        g_settings.sndvolume = ini.ReadInteger("sounds", "sndvolume", 0);
        g_settings.braillekeys = ini.ReadBool("keyboard", "braillekeys", false);
        g_settings.sapi5 = ini.ReadBool("Voice", "sapi5", false);
        const int mode = ini.ReadInteger("voice", "screenreader", 0);
        // Any stored value other than 1 or 2, including a missing key, reads as Automatic.
        g_settings.screenreader = mode == 1   ? ScreenReaderMode::Always
                                  : mode == 2 ? ScreenReaderMode::Never
                                              : ScreenReaderMode::Automatic;
        return true;
    }
    // On a first run only voiceallowed is written. The write also creates the file, so the next
    // start takes the branch above.
    g_settings.voiceallowed = voiceEnumeratorExists;
    ini.WriteBool("voice", "voiceallowed", g_settings.voiceallowed);
    return false;
}

void SaveSettings() {
    IniFile ini = ConfigFile();
    ini.WriteBool("voice", "voiceallowed", g_settings.voiceallowed);
    ini.WriteBool("sounds", "veltrasounds", g_settings.veltrasounds);
    ini.WriteInteger("sounds", "sndvolume", g_settings.sndvolume);
    ini.WriteBool("keyboard", "braillekeys", g_settings.braillekeys);
}

void WriteScreenReaderMode() {
    // The enum's values 0, 1 and 2 are the numbers stored in the file.
    ConfigFile().WriteInteger("voice", "screenreader", static_cast<int>(g_settings.screenreader));
}
