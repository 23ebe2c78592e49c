#pragma once
// Where the program finds and keeps its files.
//
// Started in a run directory (a current directory that holds the data files)
// the program works there, as it always has. Started anywhere else it works in
// a per-user directory ($XDG_DATA_HOME/veltrabasic, by default
// ~/.local/share/veltrabasic) that is filled once from the installed data
// files, so each user keeps their own "ram.dat" and "data.dta" and may edit
// their own key echo files.
//
// The ini file lies beside the executable, unless that directory is not
// writable or the program is an installed one (its data files lie in the
// installation's share directory); then it is $XDG_CONFIG_HOME/veltrabasic.ini
// (by default ~/.config/veltrabasic.ini), one per user.
#include <QString>
#include <QStringList>

// The data files the program opens by bare name in its current directory.
const QStringList& DataFileNames();

// What the rule depends on, gathered from the process and its environment.
struct FileLocationFacts {
    QString currentDir;
    QString executablePath;
    bool executableDirWritable = true;
    // The variables as set; empty or relative values count as unset.
    QString xdgDataHome;
    QString xdgConfigHome;
    QString home;
};
FileLocationFacts CurrentFileLocationFacts();

struct FileLocationPlan {
    // The directory to work in; empty means staying in the current one.
    QString workingDir;
    // Where the working directory's missing data files come from; empty when
    // no installed copy was found.
    QString dataSource;
    QString configPath;
};
FileLocationPlan PlanFileLocations(const FileLocationFacts& facts);

// Copies each data file that the directory lacks from the source, never
// replacing one that is there (a user's edited key echo file stays). A copy
// appears whole or not at all. Returns the paths it could not write.
QStringList FillDataDirectory(const QString& dir, const QString& source);

// Carries out a plan: creates and fills the per-user directory, makes it the
// current directory and points the settings at the ini file. When the
// per-user directory cannot be created or written, the program works in a
// fresh temporary copy for this session instead, so its window still opens
// and it can still end; the returned text then tells the user which path
// failed. Empty when all went well.
QString ApplyFileLocations(const FileLocationPlan& plan);

// The whole rule for this process.
QString SetUpFileLocations();
