#pragma once
// The console's small routines: settings, the two logs, help, paths, names, service requests and the
// upkeep of the workflow database file.
#include <QString>
#include <functional>
#include <string>
#include <vector>

class QKeyEvent;
class QWidget;

namespace console {

// A value of config.ini (or another profile file); at most 254 characters, empty when missing.
std::string ReadIniValue(const std::string& section, const std::string& key, const std::string& file);
// Writes into config.ini of the working folder.
void WriteIniValue(const std::string& section, const std::string& key, const std::string& value);
// The working folder's config.ini.
std::string ConfigIni();
// One line of Console.log: date and time, " -- ", the text.
void WriteSysLog(const std::string& text);
// The error record of the module routines: shown in a box, then appended to ErrorLog.txt.
void WriteErrorLog(int number, const std::string& description);
// Reports a failure of a window's handler: box "Error in " + name, line in Console.log.
void ReportHandlerError(const std::string& procedure, const std::string& description);

// Opens the help page of the window that holds `control`, by its name in [HELP_CONTEXT].
void GetHelpContext(QWidget* control);
// Whether a key asks for the help page: Escape pressed once, while no list or menu is open (there it
// only closes that list) and not repeated by a key held down.
bool AsksForHelp(const QKeyEvent& key);
// The page that help opens; tests record it instead of opening a browser.
using HelpOpener = std::function<void(const QString& path)>;
void SetHelpOpener(HelpOpener opener);
// The help page of a topic: routewright-system_<topic>.html in the program folder.
QString HelpPagePath(const std::string& topic);

std::string GetAlignmentName(int alignment);
// The text before the last "\" or "/" (a text without either: its first character).
std::string GetParentFolder(const std::string& path);
// True when the name holds anything but digits, A-Z, a-z and "_".
bool HasBadNameCharacters(const std::string& name);
// Names that may become tables or columns: letters, digits and "_", not starting with a digit.
bool IsSafeName(const std::string& name);
std::string GetGUID();

// The connection text of a workflow database file.
std::string WorkflowConnectionText(const std::string& path);
// Where the search for a workflow database starts: the seed server folder's database beside the program
// (or the nearest of its folders that is there), empty when the program has none.
std::string WorkflowDatabaseSearchStart();
// The database path of a connection text: after "Data Source=" up to the next ";".
std::string DatabasePathOf(const std::string& connectionText);
// The path that ConnectString of [Database] names.
std::string GetWorkflowDatabasePath();
// Where a file dialog of the pages starts: the folder of the workflow database the person chose, with a
// trailing "/"; empty (the dialog's own start) when there is none.
std::string FileDialogStart();
// The connection text with the value of every password part ("Password=", "PWD=") replaced by "*".
std::string MaskPasswords(const std::string& connectionText);

// Hands the service a one-line request: Requests/<yyyymmddhhnnss>.txt under the server data root.
// An existing request is never replaced: a request in a second that already has one takes the next
// free second's name. Returns the file's path; throws std::runtime_error when it cannot be written.
std::string WriteServiceRequest(const std::string& line);
// True when no other connection holds the database: an exclusive transaction on a fresh connection
// can begin (and is rolled back at once).
bool IsDatabaseFree(const std::string& path);
// Compacts the database file in place: a compacted copy is made beside it, checked, and only then
// put in the file's place. False (the file untouched) on any failure.
bool CompactWorkflowDatabase(const std::string& path);

// Starts a program with its arguments (each handed over as it stands, no shell reads them) and waits,
// without a time limit, until it has ended. Throws std::runtime_error when it cannot be started.
void RunAndWait(const std::string& program, const std::vector<std::string>& arguments = {});

} // namespace console
