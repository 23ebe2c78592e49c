#pragma once
// A clean process for one test: a temporary current directory (the program
// opens its data files by bare name), the ini file inside it, message boxes
// and process ends captured instead of shown or taken.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

class TestEnvironment {
public:
    TestEnvironment();
    ~TestEnvironment();

    QString dir() const { return m_dir.path(); }
    QString path(const QString& name) const { return m_dir.filePath(name); }
    QString iniPath() const { return path(QStringLiteral("veltrabasic.ini")); }

    void writeFile(const QString& name, const QByteArray& content) const;
    QByteArray readFile(const QString& name) const;

    QStringList messages;  // texts of the message boxes shown, in order
    QList<int> endedWith;  // exit codes of EndProcessNow calls
    QStringList questions; // texts of the questions asked, in order
    bool answer = false;   // how every question is answered (false: the default button)

private:
    QTemporaryDir m_dir;
    QString m_oldCwd;
};

// Copies the run directory's data files (sound bank, braille table, key echo
// files) into the test's current directory, as the program finds them.
void CopyRunFiles(const TestEnvironment& env);
