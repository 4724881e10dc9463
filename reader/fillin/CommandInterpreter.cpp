/*
 * Runs the "|"-joined command list stored in a push button's Formula. A press arrives at
 * ButtonPressed, which goes on to cmd_Click or OptionClick; both split the list and hand its
 * pieces to MacroSwitch, which looks the keyword up in a table filled once by the constructor and
 * calls the function stored there. Those functions change the page's controls themselves, ask the
 * host window, or pass the work to the installed return and layout handlers. The run flags, the
 * imported file names and the consent to send live in the shared CommandState, so StartRun has to
 * clear the last two before a new list begins. A statement reports failure by throwing, and
 * MacroSwitch turns that into a message and a log entry, after which the list goes on.
 */
#include "reader/fillin/CommandInterpreter.h"

#include "reader/document/ActiveControl.h"
#include "reader/document/ActiveDocument.h"
#include "reader/document/PageContext.h"
#include "reader/document/ActivePage.h"
#include "reader/fillin/FieldReferences.h"
#include "reader/fillin/Mandatory.h"
#include "reader/fillin/Tokens.h"
#include "reader/fillin/Validation.h"
#include "reader/fillin/frmOptions.h"
#include "reader/grid/AXGridBox.h"
#include "reader/gridmath/GridMath.h"

#include "common/dialogs/Dialogs.h"
#include "common/text/TagText.h"
#include "common/text/Text.h"
#include "common/dialogs/WaitCursor.h"
#include "common/text/WorkingFolder.h"

#include <QApplication>
#include <QCursor>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <vector>
#include <stdexcept>

namespace reader {

// Built at the first call and then shared by the interpreters that are constructed without a state
// of their own. That sharing lets one of them see that another has a list running. A caller that
// needs isolation passes its own CommandState to the constructor.
CommandState& CurrentCommandState() {
    static CommandState state;
    return state;
}

namespace {

// Builds the exception without throwing it, so the caller writes the throw. Its text reaches the
// person through the message box in MacroSwitch.
std::runtime_error NotAvailable(const QString& keyword) {
    return std::runtime_error(("The " + keyword + " command is not available yet.").toStdString());
}

// The standard text of a calculated number: up to 15 significant digits, "." as the decimal sign and
// an exponent of at least two digits after "E".
QString NumberText(double value) {
    // Negative zero also compares equal to 0, so it comes out as "0" and not as "-0".
    if (value == 0)
        return "0";
    char digits[32];
    // Fifteen digits hide the binary rounding of a double: 0.1 + 0.2 is held as
    // 0.30000000000000004 and is written as "0.3". Numbers with up to 15 digits before the decimal
    // point stay in plain notation; 1000000000000000 has 16 and becomes "1E+15" once the letter is
    // replaced below. The longest result, with its sign, point and exponent, fits well within the
    // 32 characters.
    const auto written = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::general, 15);
    QString text = QString::fromLatin1(digits, written.ptr - digits);
    const qsizetype e = text.indexOf('e');
    if (e >= 0)
        text[e] = 'E';
    return text;
}

// Parses and evaluates; a failure of either shows its message and answers nothing, so the caller leaves
// its target as it was.
std::optional<double> Evaluate(const QString& expression) {
    gridmath::GridMath math;
    if (!math.StoreExpression(expression.toStdString())) {
        common::MsgBox("Cannot parse this expression: " + expression);
        return std::nullopt;
    }
    const double value = math.Eval();
    // An infinite or NaN result counts as a failure even when the evaluator reports no error, so
    // such a value cannot reach a field. In that case the description may be empty, and the
    // message names the expression instead.
    if (math.ErrorID() != 0 || !std::isfinite(value)) {
        const QString description = QString::fromStdString(math.ErrorDescription());
        common::MsgBox(description.isEmpty() ? "Cannot evaluate this expression: " + expression : description);
        return std::nullopt;
    }
    return value;
}

// Replaces each bracketed reference by the value that `read` gives for the text inside, left to right;
// a "[" without "]" after it answers nothing.
// A reference met again is read once; an expression names few, so they are looked up in order.
template <class Read> std::optional<QString> SubstituteReferences(const QString& expression, Read&& read) {
    QString out;
    out.reserve(expression.size() * 2);
    // The keys are views into expression, not copies, so expression must stay alive and unchanged
    // until the function returns. With "[A]+[B]*[A]", A = 2 and B = 3, read runs for A and B, the
    // second A is found here, and the result is "2+3*2".
    std::vector<std::pair<QStringView, QString>> known;
    qsizetype from = 0;
    while (true) {
        const qsizetype open = expression.indexOf('[', from);
        if (open < 0) {
            out += QStringView(expression).mid(from);
            return out;
        }
        const qsizetype close = expression.indexOf(']', open + 1);
        // What has been collected in out so far is dropped, so the caller gets either the whole
        // expression or nothing.
        if (close < 0)
            return std::nullopt;
        out += QStringView(expression).mid(from, open - from);
        const QStringView inner = QStringView(expression).mid(open + 1, close - open - 1);
        auto it = std::find_if(known.begin(), known.end(), [inner](const auto& k) { return k.first == inner; });
        if (it == known.end())
            it = known.insert(known.end(), {inner, read(inner.toString())});
        out += it->second;
        // The search goes on after the "]" of the original text, so a bracket inside a substituted
        // value is not taken for another reference.
        from = close + 1;
    }
}

} // namespace

// Host and state are held by reference and must outlive the interpreter. The functions in the
// table capture this, which is why the object can be neither copied nor moved.
CommandInterpreter::CommandInterpreter(CommandHost& host, CommandState& state) : host_(host), state_(state) {
    BuildTable();
}

// The option window is held through a QPointer, which turns null when the window has already been
// destroyed elsewhere; the delete then does nothing.
CommandInterpreter::~CommandInterpreter() {
    delete options_.data(); // its choice would run through this interpreter
}

// Gives commands a document that is sure to have a page, or throws. Inside a statement the
// exception ends in MacroSwitch as a message, so the commands need no check of their own. The host
// is asked at each call because a statement may close or replace the document; do not keep the
// reference across statements.
ActiveDocument& CommandInterpreter::Document() {
    ActiveDocument* document = host_.CommandDocument();
    if (!document || !document->HasPage())
        throw std::runtime_error("No form is open.");
    return *document;
}

ActivePage& CommandInterpreter::Page() {
    return Document().Page();
}

// The context points at the open document and the shared state, so build it anew for a statement
// and do not store it. Like Document, this throws when no form is open.
TokenContext CommandInterpreter::Tokens() {
    ActiveDocument& document = Document();
    TokenContext tokens;
    tokens.document = &document;
    tokens.state = &state_;
    tokens.macAddress = QString::fromStdString(document.Shell().macAddress());
    return tokens;
}

void CommandInterpreter::ButtonPressed(int index) {
    ActiveDocument* document = host_.CommandDocument();
    if (!document || !document->HasPage())
        return;
    ActiveControl& current = document->Context().Active();
    // The index alone is not enough, since the current element may be of another kind and carry
    // the same number. The test belongs here because cmd_Click ignores its index and runs whatever
    // element is current.
    const bool pressed =
        current.ControlObject.Kind == common::page::Kind::PushButton && current.ControlObject.Index == index;
    if (pressed)
        cmd_Click(index);
    else
        OptionClick(index);
}

void CommandInterpreter::cmd_Click(int /*index*/) {
    ActiveDocument* document = host_.CommandDocument();
    if (!document)
        return;
    document->WriteSysLog("Script Begins");
    // Message boxes and input boxes can let further clicks through while a list is running. Such a
    // click ends here, before it can clear the stop flag or the import record of the list in
    // progress.
    if (state_.ScriptRunningFlag)
        return;
    state_.ScriptRunningFlag = true;
    state_.ScriptStopFlag = false;
    StartRun();
    document->WriteSysLog("Script 1");
    // The list is copied before its first statement runs, so a statement that changes the page or
    // the current element does not alter what is still to run.
    const QString list = common::FromAnsi(document->Context().Active().Formula);
    // The three layout commands are looked for anywhere in the list's text, so the question comes
    // before the first statement and not halfway through the run. Declining sets the stop flag;
    // the loop below then ends at once, and the closing steps still take place.
    if (document->SizeFactor() != 1.0f &&
        (list.contains("ControlGroupInsert") || list.contains("ControlGroupRemove") ||
         list.contains("DocumentSectionInsert"))) {
        const auto answer = common::MsgBox("This screen needs to be resized to 100% in order for this script to "
                                           "run.\r\n\r\nWould you like to resize now?",
                                           common::MsgButtons::YesNo, common::MsgIcon::None, "Before we begin . . .");
        if (answer == common::MsgAnswer::Yes) {
            host_.Zoom(100);
            common::Delay(0.2);
        } else {
            state_.ScriptStopFlag = true;
        }
    }
    document->WriteSysLog("Script 2");
    for (const QString& piece : list.split('|')) {
        if (state_.ScriptStopFlag)
            break;
        // Trimming matters because keywords are compared exactly: in "PageNext | MenuFileSave" the
        // spaces around the bar would otherwise keep both from being found.
        MacroSwitch(piece.trimmed());
    }
    // This line must be reached after each run that set the flag, or later clicks would be
    // ignored. Failed statements do get here, because MacroSwitch catches their exceptions; a
    // return added between the two places would break that.
    state_.ScriptRunningFlag = false;
    state_.ScriptStopFlag = false;
    host_.EnableCommands(true);
    // The document is asked for again because the list may have closed it, for example with
    // MenuFileClose. The pointer taken at the start must not be used after the loop.
    if (ActiveDocument* still = host_.CommandDocument())
        still->WriteSysLog("Script Ends");
    host_.ShowProgress(100);
}

void CommandInterpreter::OptionClick(int index) {
    state_.OptionRunFlag = true;
    state_.ScriptStopFlag = false;
    // A choice from an option list that a running list opened belongs to that list's run.
    if (!state_.ScriptRunningFlag)
        StartRun();
    try {
        ActiveDocument& document = Document();
        ActiveControl& current = document.Context().Active();
        // This has to come before Formula is read: the list is taken from the active control,
        // which PushButtonTest is given the index to work on.
        current.PushButtonTest(document.Page(), index);
        const QString list = common::FromAnsi(current.Formula);
        // The loop does not test the stop flag itself. After a stop the remaining pieces still go
        // to MacroSwitch, which returns at its own test.
        for (const QString& piece : list.split('|'))
            MacroSwitch(piece);
        host_.EnableCommands(true);
    } catch (const std::exception&) {
        // the run ends here; its statements have reported their own failures
    }
    state_.OptionRunFlag = false;
}

// Splits at the first colon only, so a parameter may hold more of them: "InsertText:Start^10:30"
// gives the keyword "InsertText" and the parameter "Start^10:30". A failing statement does not set
// the stop flag, so the next one still runs; commands meant to end the list set the flag
// themselves.
void CommandInterpreter::MacroSwitch(const QString& statement) {
    const qsizetype colon = statement.indexOf(':');
    const QString keyword = colon < 0 ? statement : statement.left(colon);
    const QString parameter = colon < 0 ? QString() : statement.mid(colon + 1);
    if (state_.ScriptStopFlag)
        return;
    const auto it = table_.constFind(keyword);
    if (it == table_.constEnd())
        return;
    // Asked before the command starts and before the wait cursor appears. A refusal ends the whole
    // list, so statements that follow the send do not run as if it had taken place.
    if (!SendAfterImportAgreed(keyword, parameter)) {
        state_.ScriptStopFlag = true;
        return;
    }
    common::WaitCursor busy;
    try {
        it->run(parameter);
        // Reached only when the command did not throw, so a failed command does not mark the page
        // here. The document is fetched anew because the command may have closed it, and the mark
        // goes to the page that is current after the command, which can differ from the one before
        // it.
        if (it->marksChanged)
            if (ActiveDocument* document = host_.CommandDocument(); document && document->HasPage())
                document->Page().SetIsDirty(true);
    } catch (const std::exception& e) {
        // The normal pointer comes back before the message box, which would otherwise wait for an
        // answer under the busy cursor.
        busy.Restore();
        const QString description = QString::fromStdString(e.what());
        if (ActiveDocument* document = host_.CommandDocument())
            document->WriteSysLog("Error in Macro Switch Procedure: " + description.toStdString());
        common::MsgBox(description, common::MsgButtons::OK, common::MsgIcon::Information, "Macro Switch Procedure");
    }
}

// Forgets the imports and the consent of the previous list, so an agreement given for one run does
// not cover the sends of the next.
void CommandInterpreter::StartRun() {
    state_.ImportedFiles.clear();
    state_.SendAgreed = false;
}

// Asks at most once per run after a yes: SendAgreed stays set until StartRun clears it, so further
// sends in the same list pass without a question. Without an import in the run, or for a keyword
// outside the list, the answer is true at once. A new command that sends data out must be added to
// the list here, or it will run unasked.
bool CommandInterpreter::SendAfterImportAgreed(const QString& keyword, const QString& parameter) {
    // The commands that send the document, its values or an address made of them somewhere else.
    static const QStringList sending = {"MenuFileEmail",
                                        "MenuFileReturnToSender",
                                        "GetFromWeb",
                                        "GetValueFromHTTPPost",
                                        "GetValueFromEncryptedHTTPPost",
                                        "GoToHTTPAddress",
                                        "HTTPPost",
                                        "HTTPFileUpload",
                                        "HTTPShellOut",
                                        "PostFile",
                                        "FillPageFromWebService"};
    if (state_.ImportedFiles.isEmpty() || state_.SendAgreed || !sending.contains(keyword))
        return true;
    QString address = parameter.trimmed();
    // Return to sender usually has no parameter, so the question names the first return address
    // that is not blank, in the order URL, FTP, e-mail, LAN. With a blank URL and both an FTP and
    // an e-mail address set, the FTP address is shown.
    if (keyword == "MenuFileReturnToSender")
        if (ActiveDocument* document = host_.CommandDocument())
            for (const std::string* a : {&document->ReturnURLAddress, &document->ReturnFTPAddress,
                                         &document->ReturnEmailAddress, &document->ReturnLANAddress})
                if (address.isEmpty() && !common::Trim(*a).empty())
                    address = common::FromAnsi(common::Trim(*a));
    const auto answer = common::MsgBox(
        "This button has filled the form with the values of " + state_.ImportedFiles.join(", ") +
            " and now sends to " + (address.isEmpty() ? QStringLiteral("another place") : address) +
            ".\r\n\r\nDo you want it to send?",
        common::MsgButtons::YesNo, common::MsgIcon::Question, "Before we send . . .");
    if (answer != common::MsgAnswer::Yes) {
        if (ActiveDocument* document = host_.CommandDocument())
            document->WriteSysLog("A send after an import was declined: " + keyword.toStdString());
        return false;
    }
    state_.SendAgreed = true;
    return true;
}

void CommandInterpreter::BuildTable() {
    using Menu = CommandHost::MenuCommand;
    // The second argument tells MacroSwitch whether to mark the page as changed after success.
    // Adding a keyword twice replaces the earlier entry.
    auto add = [this](const char* keyword, bool marks, std::function<void(const QString&)> run) {
        table_[QString(keyword)] = Command{std::move(run), marks};
    };
    auto menu = [this](Menu m) { return [this, m](const QString&) { host_.RunMenu(m); }; };
    // The handler is looked up when the command runs, not when the table is built, so
    // SetReturnCommands may be called after construction. The lambda keeps the bare keyword
    // pointer, so pass a string literal or other text that lives as long as the table; the same
    // holds for layout below.
    auto returning = [this](const char* keyword) {
        return [this, keyword](const QString& parameter) {
            if (!returnCommands_)
                throw NotAvailable(keyword);
            returnCommands_->Run(keyword, parameter.toStdString(), state_);
        };
    };
    auto layout = [this](const char* keyword) {
        return [this, keyword](const QString& parameter) {
            if (!layoutCommands_)
                throw NotAvailable(keyword);
            layoutCommands_->Run(keyword, parameter.toStdString(), state_);
        };
    };

    // Entering values
    add("InsertText", true, [this](const QString& p) { PutText(p, false); });
    add("AppendText", true, [this](const QString& p) { PutText(p, true); });
    add("InsertDate", true, [this](const QString& p) { PutTheDate(p, true); });
    add("InsertTime", true, [this](const QString& p) { PutTheDate(p, false); });
    add("InsertDropDownList", true, [this](const QString& p) { PutList(p); });
    add("Calculate", true, [this](const QString& p) { Calculate(p); });
    add("CalculateInGrid", true, [this](const QString& p) { CalculateInGrid(p); });
    add("SetControlPosition", true, [this](const QString& p) { SetControlPosition(p); });
    add("GridClear", true, [this](const QString& p) { GridClear(p); });
    // marked, or the values are lost at the next page change
    add("FillColumnOnPage", true, [this](const QString& p) { FillColumnOnPage(p); });
    // Script control and checks
    add("CheckMandatoryFields", false, [this](const QString&) {
        if (!host_.MandatoryFieldsComplete())
            state_.ScriptStopFlag = true;
    });
    add("MacroStopCondition", false, [this](const QString& p) { MacroStopCondition(p); });
    add("CheckTextFormat", false, [this](const QString&) { CheckTextFormat(); });
    add("ValidateFields", false,
        [this](const QString& p) { TallywrightValidate(Document(), p, common::WorkingFolder()); });
    add("ShowMessageBox", false, [this](const QString& p) {
        common::MsgBox(p, common::MsgButtons::OK, common::MsgIcon::None,
                       QString::fromStdString(Document().NameOfDocument()));
    });
    add("InputBoxToVariable", false, [this](const QString& p) {
        // "title~prompt": anything after a second "~" is not used.
        const QStringList parts = p.split('~');
        // Without a "~" the whole parameter is the prompt, under a standard title; "Name~Who
        // signs?" gives the title "Name" and the prompt "Who signs?". When the box returns no
        // answer, SysVarSession becomes empty and does not keep the result of an earlier command.
        const auto answer = parts.size() < 2 ? common::InputBox(p, QStringLiteral("Input Needed"))
                                             : common::InputBox(parts[1], parts[0]);
        state_.SysVarSession = answer.value_or(QString());
    });
    add("GetRowNumberAndSetAsVariable", false, [this](const QString& p) { GetRowNumberAndSetAsVariable(p); });
    // Push buttons, option list, visibility and help
    add("HideButton", true, [this](const QString& p) { HideButton(p, true); });
    add("RevealPushButton", true, [this](const QString& p) { HideButton(p, false); });
    add("OptionListBox", false, [this](const QString& p) { ShowOptionList(p); });
    add("ConsolidateButtonsInListBox", false, [this](const QString& p) { ShowOptionList(p); });
    add("SetControlVisibility", true, [this](const QString& p) { SetControlVisibility(p); });
    add("MenuHelpItem", false, [this](const QString& p) { MenuHelpItem(p); });
    // Document and page
    add("GUIDClear", true, [this](const QString&) { Document().DocumentGUID.clear(); });
    add("LockForm", false, [this](const QString&) { Document().SetIsLocked(-1); });
    add("SaveFileWithoutPrompts", false, [this](const QString&) { Document().DocumentSave(4); });
    add("PageHeight", true, [this](const QString& p) { SetPageSize(p, true); });
    add("PageWidth", true, [this](const QString& p) { SetPageSize(p, false); });
    add("PageFirst", false, [this](const QString&) { host_.NavigatePage("first"); });
    add("PagePrevious", false, [this](const QString&) { host_.NavigatePage("previous"); });
    add("PageNext", false, [this](const QString&) { host_.NavigatePage("next"); });
    add("PageLast", false, [this](const QString&) { host_.NavigatePage("last"); });
    add("PageGoToNumber", false, [this](const QString& p) { PageGoToNumber(p); });
    add("InsertContinuationPage", true, [this](const QString& p) { InsertContinuationPage(p, false); });
    add("InsertContinuationPageNoNav", true, [this](const QString& p) { InsertContinuationPage(p, true); });
    add("ControlGroupInsert", true, layout("ControlGroupInsert"));
    add("ControlGroupRemove", true, layout("ControlGroupRemove"));
    add("DocumentSectionInsert", true, layout("DocumentSectionInsert"));
    // Main-window menu commands
    add("MenuFileOpen", false, [this](const QString& p) {
        // A parameter of spaces alone counts as empty, so it leads to the Open dialog and is not
        // tried as a path.
        host_.OpenDocument(p.trimmed().isEmpty() ? std::string() : p.toStdString());
    });
    add("MenuFileClose", false, menu(Menu::Close));
    add("MenuFileSave", false, menu(Menu::Save));
    add("MenuFileSaveAs", false, menu(Menu::SaveAs));
    add("MenuFileDocumentProperties", false, menu(Menu::Properties));
    add("MenuFilePrinterSetup", false, menu(Menu::PrinterSetup));
    add("MenuFilePrint", false, menu(Menu::Print));
    add("MenuFileEmail", false, returning("MenuFileEmail"));
    add("MenuFileReturnToSender", false, menu(Menu::ReturnToSender));
    add("MenuEditClearForm", true, menu(Menu::ClearForm));
    add("MenuEditImportFormData", true, menu(Menu::ImportFormData));
    add("MenuEditImportSpecificFormData", true, returning("MenuEditImportSpecificFormData"));
    add("MenuHelp", false, menu(Menu::Help));
    add("MenuViewZoom", false,
        [this](const QString& p) { host_.Zoom(static_cast<int>(common::RoundEven(common::Val(p.toStdString())))); });
    // Web, import and export
    add("GetFromWeb", false, returning("GetFromWeb"));
    add("GetValueFromHTTPPost", false, returning("GetValueFromHTTPPost"));
    add("GetValueFromEncryptedHTTPPost", false, returning("GetValueFromEncryptedHTTPPost"));
    add("GoToHTTPAddress", false, [this](const QString& p) { ExecuteHTTP(p); });
    add("HTTPPost", false, [this](const QString& p) { HTTPPost(p); });
    add("HTTPFileUpload", false, returning("HTTPFileUpload"));
    add("HTTPShellOut", false, returning("HTTPShellOut"));
    add("PostFile", false, returning("PostFile"));
    add("FillPageFromWebService", true, returning("FillPageFromWebService"));
    add("ImportDataFromPage", true, returning("ImportDataFromPage"));
    add("ExportDataToPage", true, returning("ExportDataToPage"));
}

// Zero and negative sizes are ignored without a message, while a positive value that is not whole
// is reported: "0" returns quietly, but "12.5" passes the first test and then throws. Both tests
// come before the page is touched.
void CommandInterpreter::SetPageSize(const QString& parameter, bool height) {
    if (common::Val(parameter.toStdString()) <= 0)
        return;
    bool ok = false;
    const long value = parameter.trimmed().toLong(&ok);
    if (!ok)
        throw std::runtime_error("Type mismatch: " + parameter.toStdString() + " is no whole number.");
    if (height)
        Page().SetHeight(value);
    else
        Page().SetWidth(value);
}

void CommandInterpreter::PageGoToNumber(const QString& parameter) {
    // Text that does not begin with 0 to 9 is ignored quietly, so "-1" does nothing, whereas "3a"
    // gets past this test and throws below. The comparison with '9' shuts out the digits of other
    // scripts, which isDigit accepts. Whether the page exists is not checked here; the number goes
    // to the host as it is.
    if (parameter.trimmed().isEmpty() || !parameter.at(0).isDigit() || parameter.at(0).unicode() > '9')
        return;
    bool ok = false;
    const int page = parameter.trimmed().toInt(&ok);
    if (!ok)
        throw std::runtime_error("Type mismatch: " + parameter.toStdString() + " is no page number.");
    host_.NavigateToPage(page);
}

void CommandInterpreter::PutText(const QString& parameter, bool append) {
    // The added "^" makes sure that there is a second field: "Name^Hello" yields "Name" and
    // "Hello", and "Name" alone yields an empty text, which clears the target unless appending.
    // Anything after a second "^" is not used.
    const QStringList fields = (parameter.endsWith('^') ? parameter : parameter + '^').split('^');
    const QString target = fields.value(0);
    const QString written = fields.value(1);
    ActiveDocument& document = Document();
    const TokenContext tokens = Tokens();
    QString compact = target;
    compact.remove(' ');
    QWidget* control = GetControlObject(document.Page(), compact);
    if (auto* label = qobject_cast<LabelControl*>(control)) {
        label->SetText(append ? label->Text() + written : SubstituteVariables(written, tokens));
        return;
    }
    const QString text = SubstituteVariables(written, tokens);
    if (auto* box = qobject_cast<AXTextBox*>(control))
        box->SetText(append ? box->Text() + text : text);
    else if (auto* combo = qobject_cast<AXCombo*>(control))
        combo->SetText(append ? combo->Text() + text : text);
    else if (auto* grid = qobject_cast<AXGridBox*>(control)) {
        // For a grid the target text names both the column and the row, so it is taken apart again
        // here. Appending reads the cell first and writes the joined text back to the same cell.
        const QString name = ReferenceName(compact);
        const int row = GetRowNumber(compact);
        grid->SetCellValueByFieldNameAndRow(name, row,
                                            append ? grid->GetCellValueByFieldNameAndRow(name, row) + text : text);
    }
}

// Takes "target=expression", fills in the field values, evaluates, and writes the result into a
// text box or combo box; another kind of target is left as it is. With Price "$1,200.50" and Qty
// empty, "Total=[Price]*[Qty]" is evaluated as "1200.50 *0 " and writes "0". If parsing or
// evaluation fails, the target keeps its old value.
void CommandInterpreter::Calculate(const QString& parameter) {
    const QStringList parts = parameter.split('=');
    if (parts.size() < 2)
        throw std::runtime_error("Subscript out of range: the calculation has no \"=\".");
    ActivePage& page = Page();
    QString target = parts[0];
    target.remove('[').remove(']');
    QWidget* control = GetControlObject(page, target);
    QString expression = parts[1];
    expression.remove(' ');
    // Only the values lose their currency signs and thousands separators: the expression's own commas
    // separate function arguments.
    const auto substituted = SubstituteReferences(expression, [&page](const QString& reference) {
        QString value = GetCurrentPageFieldValue(page, reference).trimmed();
        value.remove('$').remove(',');
        // An empty field counts as 0, also when it held nothing but a currency sign, so the
        // operators around it still have an operand.
        return (value.isEmpty() ? QString("0") : value) + ' ';
    });
    if (!substituted) {
        common::MsgBox("Cannot parse this expression: " + expression);
        return;
    }
    const auto value = Evaluate(*substituted);
    if (!value)
        return;
    if (auto* box = qobject_cast<AXTextBox*>(control)) {
        box->SetText(NumberText(*value));
        bool cancel = false;
        box->axText_Validate(cancel);
    } else if (auto* combo = qobject_cast<AXCombo*>(control)) {
        combo->SetText(NumberText(*value));
    }
}

// Works like Calculate, but reads and writes the cells of one named grid. "G~C=[A]*[B]" splits
// into the grid "G", the target cell "C" and the expression "[A]*[B]"; the "~" has to stand before
// the "=".
void CommandInterpreter::CalculateInGrid(const QString& parameter) {
    const qsizetype tilde = parameter.indexOf('~');
    const QStringList parts = parameter.split('=');
    if (tilde < 0 || parts.size() < 2)
        throw std::runtime_error("Subscript out of range: the grid calculation needs \"~\" and \"=\".");
    const QString gridName = parameter.left(tilde);
    const QString cell = parts[0].mid(tilde + 1);
    QString expression = parts[1];
    AXGridBox* grid = nullptr;
    int lowest = 0;
    // Several grids on the page may carry the same name. The one with the lowest control index is
    // taken, whatever their order in the collection.
    for (auto& e : Page().PageControls().GridBoxes())
        if (e->vbControl && e->vbControl->GridName() == gridName && (!grid || e->vbIndex < lowest)) {
            grid = e->vbControl;
            lowest = e->vbIndex;
        }
    expression.remove(' ');
    const auto substituted = SubstituteReferences(expression, [grid](const QString& reference) {
        // With no grid of that name the references count as 0 and the expression is still
        // evaluated, so a faulty expression is reported even then; the result is not written
        // anywhere.
        if (!grid)
            return QString("0");
        const QString value = grid->GetCellValueByFieldNameAndRow(ReferenceName(reference), GetRowNumber(reference));
        return NumberText(common::Val(value.toStdString()));
    });
    if (!substituted) {
        common::MsgBox("Cannot parse this expression: " + expression);
        return;
    }
    QString cleaned = *substituted;
    // Cell values have already passed through NumberText and hold no "$", so this removes the
    // signs typed into the expression itself.
    cleaned.remove('$');
    const auto value = Evaluate(cleaned);
    if (value && grid)
        grid->SetCellValueByFieldNameAndRow(ReferenceName(cell), GetRowNumber(cell), NumberText(*value));
}

// Acts on all the page's buttons whose caption equals the text exactly, so two buttons with the
// same caption are hidden or shown together; a caption that matches none changes nothing. The
// selection is discarded first, before the widgets change.
void CommandInterpreter::HideButton(const QString& caption, bool hide) {
    Document().Context().DiscardSelection(); // the pressed button's handles go with it
    for (auto& e : Page().PageControls().PushButtons())
        if (e->vbControl && e->vbControl->Text() == caption) {
            // The stored value and the widget are set together, so what the page records about the
            // button agrees with what is on the screen.
            e->values.ShouldHide = hide ? -1 : 0;
            e->vbControl->setVisible(!hide);
        }
}

} // namespace reader
