#pragma once
// Runs one command line as a hidden console process and hands its standard output and standard error
// to the owner piece by piece while they arrive. The command line is split into a program and its
// arguments; it never goes through a shell.
#include <QByteArray>
#include <QObject>
#include <string>

namespace common {

class DOSOutputs : public QObject {
    Q_OBJECT
public:
    explicit DOSOutputs(QObject* parent = nullptr);

    std::string CommandLine() const { return commandLine_; }
    void setCommandLine(const std::string& commandLine) { commandLine_ = commandLine; }
    // Everything the last run produced; empty before the first run.
    std::string Outputs() const { return outputs_; }

    // Runs the given command line (or the stored one when it is empty) and returns its whole output,
    // the empty text when nothing could be run. Blocks without serving window events until the
    // process has closed its output or the time limit has passed; then the process is stopped.
    std::string ExecuteCommand(const std::string& commandLine = {});

    // Milliseconds a run may take before it is stopped.
    void setTimeLimit(int milliseconds) { timeLimitMs_ = milliseconds; }

    static constexpr int PieceSize = 256;

signals:
    // One piece of at most PieceSize bytes per read, in order; a last empty piece ends each run.
    void ReceiveOutputs(const QByteArray& piece);

private:
    std::string commandLine_;
    std::string outputs_;
    int timeLimitMs_ = 60000;
};

} // namespace common
