/*
 * Sets up the process state for one test. The constructor creates a temporary directory, makes it
 * current, points the config file into it, installs handlers that capture messages, process ends
 * and questions, then fixes the language and resets the settings. The destructor removes the
 * handlers, clears the config path and restores the old working directory.
 */
#include "testsupport/test_environment.h"

#include "foundation/resource_localizer.h"
#include "foundation/settings.h"
#include "foundation/ui_services.h"

#include <QDir>
#include <QFile>
#include <stdexcept>

TestEnvironment::TestEnvironment() {
    // It throws before anything is changed, so a failed set-up leaves the working directory alone.
    if (!m_dir.isValid()) throw std::runtime_error("no temporary directory");
    m_oldCwd = QDir::currentPath();
    QDir::setCurrent(m_dir.path());
    SetConfigFilePathForTesting(iniPath());
    SetMessageHandler([this](const QString& text) { messages.append(text); });
    SetEndProcessHandler([this](int code) { endedWith.append(code); });
    SetQuestionHandler([this](const QString& text) {
        questions.append(text);
        // Each question is answered with `answer` as it stands at the moment the question is
        // asked.
        return answer;
    });
    SetCurrentLanguage(1000);
    // Settings are reset only after the ini path points into the empty directory.
    ResetSettingsToDefaults();
}

TestEnvironment::~TestEnvironment() {
    SetMessageHandler({});
    SetEndProcessHandler({});
    SetQuestionHandler({});
    SetConfigFilePathForTesting(QString());
    // The old directory is restored in the destructor body, before the QTemporaryDir member is
    // destroyed and deletes the test directory.
    QDir::setCurrent(m_oldCwd);
}

void TestEnvironment::writeFile(const QString& name, const QByteArray& content) const {
    QFile f(path(name));
    // An existing file is truncated, and a short write counts as a failure.
    if (!f.open(QIODevice::WriteOnly) || f.write(content) != content.size())
        throw std::runtime_error("cannot write test file");
}

QByteArray TestEnvironment::readFile(const QString& name) const {
    QFile f(path(name));
    // A missing file reads as empty, the same as an empty file.
    if (!f.open(QIODevice::ReadOnly)) return QByteArray();
    return f.readAll();
}

void CopyRunFiles(const TestEnvironment& env) {
    QDir run(QStringLiteral(VELTRA_BUILD_DIR "/run"));
    const QStringList patterns{QStringLiteral("*.dat"), QStringLiteral("*.vbt"),
                               QStringLiteral("*.eky")};
    for (const QString& name : run.entryList(patterns, QDir::Files)) {
        if (name == QStringLiteral("ram.dat")) continue;
        // QFile::copy does not overwrite an existing file, so a file written by the test
        // beforehand is kept.
        QFile::copy(run.filePath(name), env.path(name));
    }
    // The tests' build generates the sound bank even where the run directory is not laid out.
    if (!QFile::exists(env.path(QStringLiteral("sounds.dat"))))
        QFile::copy(QStringLiteral(VELTRA_SOUND_BANK_FILE), env.path(QStringLiteral("sounds.dat")));
}
