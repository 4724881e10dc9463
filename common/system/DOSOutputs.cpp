/*
 * Starts a program with its arguments, gathers its output and emits it piece by piece from one
 * blocking loop. A single deadline covers that loop, so the waits inside it get the time that
 * remains. The command line and the gathered output outlive a run; a run that cannot start leaves
 * the earlier output in place and emits no closing empty piece.
 */
#include "common/system/DOSOutputs.h"

#include "common/dialogs/Dialogs.h"
#include "common/text/Text.h"

#include <QDeadlineTimer>
#include <QProcess>

namespace common {

DOSOutputs::DOSOutputs(QObject* parent) : QObject(parent) {}

std::string DOSOutputs::ExecuteCommand(const std::string& commandLine) {
    if (!commandLine.empty())
        commandLine_ = commandLine;
    if (commandLine_.empty()) {
        MsgBox(QStringLiteral("Command Line empty"), MsgButtons::OK, MsgIcon::Critical);
        return {};
    }

    const QStringList words = QProcess::splitCommand(FromAnsi(commandLine_));
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    // A command that asks for input meets the end of its input at once instead of waiting out the
    // time limit.
    process.setStandardInputFile(QProcess::nullDevice());
    if (!words.isEmpty())
        process.start(words.first(), words.mid(1));
    if (words.isEmpty() || !process.waitForStarted()) {
        MsgBox(QStringLiteral("File or command not found"), MsgButtons::OK, MsgIcon::Critical);
        return {};
    }

    outputs_.clear();
    const QDeadlineTimer deadline(timeLimitMs_);
    auto drain = [&] {
        while (process.bytesAvailable() > 0) {
            const QByteArray piece = process.read(PieceSize);
            outputs_.append(piece.constData(), static_cast<std::size_t>(piece.size()));
            emit ReceiveOutputs(piece);
        }
    };
    for (;;) {
        // The state changes inside the waits below, so draining before the check takes what the
        // process wrote just before it ended.
        drain();
        if (process.state() == QProcess::NotRunning)
            break;
        if (deadline.hasExpired()) {
            // A command that never closes its output must not hold the program for ever.
            process.kill();
            process.waitForFinished();
            drain();
            break;
        }
        if (!process.waitForReadyRead(static_cast<int>(deadline.remainingTime())) &&
            process.state() != QProcess::NotRunning && !deadline.hasExpired()) {
            // Output closed while the process still runs: let it finish within the limit.
            process.waitForFinished(static_cast<int>(deadline.remainingTime()));
        }
    }
    emit ReceiveOutputs(QByteArray());
    return outputs_;
}

} // namespace common
