/*
 * Routes a failure to the thread's innermost collector if there is one, otherwise to a message box
 * plus a log line or a clipboard copy, as the style in the shared settings says. Guarded turns
 * escaping exceptions into ReportError calls. Collectors nest through a thread-local pointer, and
 * Replay sends what they held through ReportError again.
 */
#include "common/Errors.h"

#include "common/dialogs/Dialogs.h"
#include "common/Log.h"
#include "common/text/Text.h"

#include <QClipboard>
#include <QGuiApplication>
#include <exception>
#include <system_error>
#include <utility>

namespace common {

namespace {

thread_local ReportCollector* collector = nullptr;

ErrorSettings& Settings() {
    static ErrorSettings settings;
    return settings;
}

void ShowAndLog(const std::string& procedure, const std::string& description) {
    const std::string title = "Error in " + procedure;
    MsgBox(FromAnsi(description), MsgButtons::OK, MsgIcon::Information, FromAnsi(title));
    const std::string line = title + ": " + description;
    // logPath counts only in the other branch: WriteErrorLog picks its own file in the working
    // folder and adds no time stamp.
    if (Settings().style == ErrorStyle::ErrorsLog)
        WriteErrorLog(line);
    else
        AppendSessionLog(Settings().logPath, line);
}

} // namespace

void SetErrorSettings(const ErrorSettings& settings) {
    Settings() = settings;
}

const ErrorSettings& GetErrorSettings() {
    return Settings();
}

void ReportNumberedError(int number, const std::string& description, const std::string& titleSuffix) {
    try {
        const QString numberText = QString::number(number);
        if (QClipboard* clipboard = QGuiApplication::clipboard()) {
            clipboard->clear();
            // Number and description are joined without a separator: 5 and "Bad" give "5Bad".
            clipboard->setText(numberText + FromAnsi(description));
        }
        const QString text = FromAnsi(description) + QStringLiteral("\r\n\r\nThis message has ") +
                             QStringLiteral("been saved to the clipboard for your convenience.") +
                             QStringLiteral("\r\n\r\nProcedure Terminating.");
        MsgBox(text, MsgButtons::OK, MsgIcon::Critical,
               QStringLiteral("Error # ") + numberText + FromAnsi(titleSuffix));
    } catch (...) {
        // Reporting a failure must not become a second one.
    }
}

// Collectors must end in the reverse order of their creation and on the same thread, as local
// variables do; otherwise the pointer would be left on a dead one.
ReportCollector::ReportCollector() : outer_(collector) {
    collector = this;
}

ReportCollector::~ReportCollector() {
    collector = outer_;
}

std::vector<HeldReport> ReportCollector::Take() {
    // Leaves the list empty, so a second call returns only newer reports. Those not taken are lost
    // with the collector.
    return std::exchange(held_, {});
}

void ReportCollector::Replay(const std::vector<HeldReport>& reports) {
    // Where a collector is alive on the calling thread, the reports land in it instead of being
    // shown.
    for (const HeldReport& r : reports)
        ReportError(r.procedure, r.description, r.number);
}

void ReportError(const std::string& procedure, const std::string& description, int number) {
    try {
        if (collector) {
            collector->held_.push_back({procedure, description, number});
            return;
        }
        if (Settings().style == ErrorStyle::ResumeTool)
            ReportNumberedError(number, description,
                                procedure.empty() ? std::string() : " in " + procedure + ".");
        else
            ShowAndLog(procedure, description);
    } catch (...) {
        // A log that cannot be written leaves the box as the only trace; the caller goes on.
    }
}

bool Guarded(const std::string& procedure, const std::function<void()>& body) {
    try {
        body();
        return true;
    } catch (const std::system_error& e) {
        // system_error derives from std::exception, so its handler must come first or the error
        // code would be lost and reported as 0.
        ReportError(procedure, e.what(), e.code().value());
    } catch (const std::exception& e) {
        ReportError(procedure, e.what());
    } catch (...) {
        ReportError(procedure, "Unknown error");
    }
    return false;
}

} // namespace common
