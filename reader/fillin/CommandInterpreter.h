#pragma once
// Runs the command list of a push button: statements joined by "|", each a keyword alone or a keyword,
// ":" and a parameter. Keywords are compared exactly; one the reader does not know does nothing.
#include "reader/fillin/CommandHandlers.h"
#include "reader/fillin/CommandHost.h"
#include "reader/fillin/Tokens.h"

#include <QHash>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>
#include <string>

namespace reader {

class ActiveDocument;
class ActivePage;
class frmOptions;

// The interpreter's process-wide state; nothing of it is saved.
struct CommandState {
    bool ScriptRunningFlag = false; // a push-button run is in progress
    bool ScriptStopFlag = false;    // the rest of the running list is skipped
    bool OptionRunFlag = false;     // an option run is in progress
    QString SysVarSession;          // the result of the last command that produces one
    QString SysVarCalDate;          // the last inserted date or time
    QString SysUploadCopyPathAndFile;
    QString OptionListText; // the captions the option list shows next time it opens
    // The files whose values a button's import read during the running list, and whether the person
    // agreed to the list's sends since.
    QStringList ImportedFiles;
    bool SendAgreed = false;
};
CommandState& CurrentCommandState();

class CommandInterpreter {
public:
    explicit CommandInterpreter(CommandHost& host, CommandState& state = CurrentCommandState());
    ~CommandInterpreter();
    CommandInterpreter(const CommandInterpreter&) = delete;
    CommandInterpreter& operator=(const CommandInterpreter&) = delete;

    // A click on a push button: runs the list of the current element (the button the press made current).
    void cmd_Click(int index);
    // Runs the list of the push button with that control index, from a drop-down, the option list or
    // the reading mode.
    void OptionClick(int index);
    // The page surface's press of button `index`: a click when the press made it current, else an
    // option run.
    void ButtonPressed(int index);

    void SetReturnCommands(ReturnCommands* handlers) { returnCommands_ = handlers; }
    void SetLayoutCommands(LayoutCommands* handlers) { layoutCommands_ = handlers; }

    CommandState& State() { return state_; }

private:
    struct Command {
        std::function<void(const QString& parameter)> run;
        bool marksChanged = false;
    };

    void MacroSwitch(const QString& statement);
    void StartRun();
    // False when the person, asked before a send that follows an import, says no.
    bool SendAfterImportAgreed(const QString& keyword, const QString& parameter);
    void BuildTable();
    ActiveDocument& Document();
    ActivePage& Page();

    void PutText(const QString& parameter, bool append);
    void Calculate(const QString& parameter);
    void CalculateInGrid(const QString& parameter);
    void HideButton(const QString& caption, bool hide);
    void SetControlVisibility(const QString& parameter);
    void SetPageSize(const QString& parameter, bool height);
    void PageGoToNumber(const QString& parameter);
    // Entering values (CommandsInsert.cpp)
    void PutTheDate(const QString& parameter, bool date);
    void PutList(const QString& parameter);
    void SetControlPosition(const QString& parameter);
    // Whole grids and columns (CommandsColumns.cpp)
    void GridClear(const QString& gridName);
    void FillColumnOnPage(const QString& parameter);
    // Conditions and checks (CommandsChecks.cpp)
    void MacroStopCondition(const QString& parameter);
    void CheckTextFormat();
    void GetRowNumberAndSetAsVariable(const QString& fieldName);
    TokenContext Tokens();
    // Option list and help (CommandsHelp.cpp)
    void ShowOptionList(const QString& captions);
    void MenuHelpItem(const QString& topic);
    void InsertContinuationPage(const QString& pageKey, bool returnToStartPage); // CommandsContinuation.cpp
    // Web addresses (CommandsWeb.cpp)
    void ExecuteHTTP(const QString& address);
    void HTTPPost(const QString& address);

    CommandHost& host_;
    CommandState& state_;
    ReturnCommands* returnCommands_ = nullptr;
    LayoutCommands* layoutCommands_ = nullptr;
    QHash<QString, Command> table_;
    QPointer<frmOptions> options_;
};

} // namespace reader
