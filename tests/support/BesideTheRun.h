#pragma once
// Another program at work on a database while a run of ours stores into it: the `sqlite3` shell (Debian
// package sqlite3) opens the file read-write as any database viewer, report or backup would, does one
// thing and closes, which leaves it the last connection on the file if the run has lost its locks.
#include "tests/support/Waits.h"

#include <QProcess>
#include <QString>
#include <csignal>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <thread>

namespace testsupport {

struct OtherProgram {
    const char* what;
    // The statements the shell is given; empty for the held lock, which the shell keeps while the run
    // goes on.
    const char* statements;
};

inline const OtherProgram OtherPrograms[] = {
    {"reads a count and closes", "SELECT count(*) FROM sqlite_schema;"},
    {"holds a write lock while the run goes on, then closes", ""},
    {"checkpoints the log and truncates it", "PRAGMA wal_checkpoint(TRUNCATE);"},
    {"asks for the rollback journal", "PRAGMA journal_mode=DELETE;"},
};

// Runs `other` on the database while the run (process `pid`, held still by SIGSTOP) waits, then lets
// the run go on; the shell's answer is returned. The held lock is taken once the run goes on again, kept
// for `lockMs` while it runs (less than the run's wait for a lock), and then given up.
inline std::string BesideTheRun(const OtherProgram& other, const std::string& database, qint64 pid,
                                int lockMs = 1000) {
    QProcess shell;
    shell.setProcessChannelMode(QProcess::MergedChannels);
    shell.start("sqlite3", {"-batch", QString::fromStdString(database)});
    EXPECT_TRUE(shell.waitForStarted(kGuardMs)) << "the sqlite3 shell (Debian package sqlite3) did not start";
    std::string said;
    if (*other.statements) {
        shell.write(other.statements);
        shell.closeWriteChannel();
        EXPECT_TRUE(shell.waitForFinished(kGuardMs));
        said = shell.readAll().trimmed().toStdString();
        ::kill(static_cast<pid_t>(pid), SIGCONT);
        return said;
    }
    // The run may have been held inside its own write: it goes on, and the lock is taken between two of
    // its commits.
    ::kill(static_cast<pid_t>(pid), SIGCONT);
    shell.write(".timeout 60000\nBEGIN IMMEDIATE;\nSELECT 'held';\n");
    while (!said.ends_with("held") && shell.waitForReadyRead(kGuardMs))
        said += shell.readAll().trimmed().toStdString();
    EXPECT_EQ(said, "held") << "the other program took no lock";
    std::this_thread::sleep_for(std::chrono::milliseconds(lockMs));
    shell.write("COMMIT;\n");
    shell.closeWriteChannel();
    EXPECT_TRUE(shell.waitForFinished(kGuardMs));
    return said + shell.readAll().trimmed().toStdString();
}

} // namespace testsupport
