#include "foundation/file_locations.h"

#include "foundation/settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <unistd.h>

// The installed data directory as seen from the directory of the installed
// executable; the build passes the one its install rules use.
#ifndef VELTRA_DATA_DIR_FROM_BIN
#define VELTRA_DATA_DIR_FROM_BIN "../share/veltrabasic"
#endif

namespace {
// The file whose absence ends the program at start-up: a directory without it
// is no run directory.
const QString kMarkerFile = QStringLiteral("sounds.dat");
const QString kProgramDirName = QStringLiteral("veltrabasic");
const QString kConfigFileName = QStringLiteral("veltrabasic.ini");

bool HoldsDataFiles(const QString& dir) {
    return !dir.isEmpty() && QFileInfo::exists(QDir(dir).filePath(kMarkerFile));
}

// An XDG base directory: the variable when it names an absolute path, else
// the default below the home directory.
QString BaseDir(const QString& variable, const QString& home, const QString& fallback) {
    if (!variable.isEmpty() && QDir::isAbsolutePath(variable)) return QDir::cleanPath(variable);
    return QDir::cleanPath(QDir(home).filePath(fallback));
}

QString InstalledDataDir(const QString& executablePath) {
    QDir bin = QFileInfo(executablePath).absoluteDir();
    return QDir::cleanPath(bin.filePath(QStringLiteral(VELTRA_DATA_DIR_FROM_BIN)));
}

bool IsWritableDir(const QString& dir) {
    QFileInfo info(dir);
    return info.isDir() && ::access(QFile::encodeName(dir).constData(), W_OK | X_OK) == 0;
}

QString UnableToWrite(const QString& path) {
    return QStringLiteral("Unable to write to %1").arg(QDir::toNativeSeparators(path));
}
} // namespace

const QStringList& DataFileNames() {
    static const QStringList names = {
        kMarkerFile, QStringLiteral("czech.vbt"), QStringLiteral("czech.eky"),
        QStringLiteral("english.eky"), QStringLiteral("slovak.eky"),
        // Example BASIC programs a learner can LIST and change.
        QStringLiteral("hadani.bas"), QStringLiteral("nasobilka.bas"), QStringLiteral("pocty.bas")};
    return names;
}

FileLocationFacts CurrentFileLocationFacts() {
    FileLocationFacts facts;
    facts.currentDir = QDir::currentPath();
    facts.executablePath = QCoreApplication::applicationFilePath();
    facts.executableDirWritable = IsWritableDir(QFileInfo(facts.executablePath).absolutePath());
    facts.xdgDataHome = qEnvironmentVariable("XDG_DATA_HOME");
    facts.xdgConfigHome = qEnvironmentVariable("XDG_CONFIG_HOME");
    facts.home = QDir::homePath();
    return facts;
}

FileLocationPlan PlanFileLocations(const FileLocationFacts& facts) {
    FileLocationPlan plan;
    const QString installed = InstalledDataDir(facts.executablePath);
    const bool isInstalled = HoldsDataFiles(installed);

    if (facts.executableDirWritable && !isInstalled)
        plan.configPath = ConfigPathForExecutable(facts.executablePath);
    else
        plan.configPath = QDir(BaseDir(facts.xdgConfigHome, facts.home, QStringLiteral(".config")))
                              .filePath(kConfigFileName);

    if (HoldsDataFiles(facts.currentDir)) return plan;
    plan.workingDir = QDir(BaseDir(facts.xdgDataHome, facts.home, QStringLiteral(".local/share")))
                          .filePath(kProgramDirName);
    // A run directory started from elsewhere (a launcher) serves as the
    // source when nothing is installed.
    const QString runDir = QFileInfo(facts.executablePath).absolutePath();
    if (isInstalled)
        plan.dataSource = installed;
    else if (HoldsDataFiles(runDir))
        plan.dataSource = runDir;
    return plan;
}

QStringList FillDataDirectory(const QString& dir, const QString& source) {
    QStringList failed;
    if (source.isEmpty()) return failed;
    for (const QString& name : DataFileNames()) {
        const QString from = QDir(source).filePath(name);
        const QString to = QDir(dir).filePath(name);
        if (QFileInfo::exists(to) || !QFileInfo::exists(from)) continue;
        // QFile::copy writes a temporary file and renames it without
        // replacing: a second instance starting at the same moment either
        // finds the whole file or loses the race harmlessly.
        if (!QFile::copy(from, to) && !QFileInfo::exists(to)) failed << to;
    }
    return failed;
}

QString ApplyFileLocations(const FileLocationPlan& plan) {
    SetConfigFilePath(plan.configPath);
    // A missing configuration directory is made here; one that cannot be
    // made shows as the ini file's own write error at start-up.
    QDir().mkpath(QFileInfo(plan.configPath).absolutePath());

    if (plan.workingDir.isEmpty()) return {};
    QString problem;
    if (!QDir().mkpath(plan.workingDir) || !IsWritableDir(plan.workingDir)) {
        problem = UnableToWrite(plan.workingDir);
    } else {
        const QStringList failed = FillDataDirectory(plan.workingDir, plan.dataSource);
        if (failed.isEmpty() && QDir::setCurrent(plan.workingDir)) return {};
        problem = UnableToWrite(failed.isEmpty() ? plan.workingDir : failed.first());
    }
    // This session works in a temporary copy; what it saves there is lost
    // with the temporary directory, but the window opens and Exit works.
    QTemporaryDir temporary(QDir(QDir::tempPath()).filePath(kProgramDirName + "-XXXXXX"));
    if (temporary.isValid()) {
        temporary.setAutoRemove(false);
        FillDataDirectory(temporary.path(), plan.dataSource);
        QDir::setCurrent(temporary.path());
    } else if (!plan.dataSource.isEmpty()) {
        QDir::setCurrent(plan.dataSource);
    }
    return problem;
}

QString SetUpFileLocations() {
    return ApplyFileLocations(PlanFileLocations(CurrentFileLocationFacts()));
}
