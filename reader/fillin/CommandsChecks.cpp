// Push-button commands that test what the recipient entered: a stop condition, the input rules of the
// text fields once more, and the row of a named field kept for later statements.
#include "reader/fillin/CommandInterpreter.h"

#include "reader/document/ActiveDocument.h"
#include "reader/document/ActivePage.h"
#include "reader/fillin/FieldReferences.h"

#include "common/dialogs/Dialogs.h"

#include <cstdlib>
#include <stdexcept>

namespace reader {

namespace {

// "equals", "does not equal", "contains" and "does not contain", in any letter case; the operands
// compare with theirs. Any other word never holds.
bool ConditionHolds(const QString& left, const QString& op, const QString& right) {
    const QString word = op.trimmed().toLower();
    if (word == "equals")
        return left == right;
    if (word == "does not equal")
        return left != right;
    // An empty right operand is part of every text, so "contains" then holds and "does not
    // contain" fails.
    if (word == "contains")
        return left.contains(right);
    if (word == "does not contain")
        return !left.contains(right);
    return false;
}

} // namespace

// Takes a left operand, an operator and a right operand, optionally followed by True and a
// message. "Total(1)^equals^0^True^Enter a total" sets the stop flag and shows the message when
// that field holds 0.
void CommandInterpreter::MacroStopCondition(const QString& parameter) {
    const TokenContext tokens = Tokens();
    const QString addressed = SubstituteUrlVariables(parameter, tokens);
    const qsizetype caret = addressed.indexOf('^');
    // Text without a caret, or whose first caret is its last character, is no condition:
    // "Total(1)^" clears the flag and returns. "Total(1)^equals" passes this test but has only two
    // fields, so it throws below.
    if (addressed.isEmpty() || caret < 0 || caret == addressed.size() - 1) {
        state_.ScriptStopFlag = false;
        return;
    }
    const QStringList fields = SubstituteVariables(addressed, tokens).split('^');
    // The message is taken from the parameter as written, so variables in it stay unreplaced,
    // while the operands come from the substituted text.
    const QStringList written = parameter.split('^');
    if (fields.size() < 3)
        throw std::runtime_error("Subscript out of range: the condition needs a left operand, an operator and a "
                                 "right operand, separated by \"^\".");
    ActivePage& page = Page();
    // An operand that ends in ")" is looked up as a field reference on the shown page; anything
    // else is compared as trimmed text.
    auto operand = [&page](const QString& field) {
        const QString text = field.trimmed();
        return text.endsWith(')') ? GetCurrentPageFieldValue(page, text) : text;
    };
    // A condition that does not hold leaves the flag as it was; it does not clear it.
    if (!ConditionHolds(operand(fields[0]), fields[1], operand(fields[2])))
        return;
    state_.ScriptStopFlag = true;
    if (fields.size() == 5 && fields[3].trimmed().toLower() == "true")
        common::MsgBox(written.value(4).trimmed(), common::MsgButtons::OK, common::MsgIcon::None);
}

void CommandInterpreter::CheckTextFormat() {
    for (auto& e : Page().PageControls().TextBoxes())
        if (e->vbControl) {
            // Each box gets a fresh cancel flag that is not read afterwards, so a refusal by one
            // box does not keep the later ones from being validated.
            bool cancel = false;
            e->vbControl->axText_Validate(cancel);
        }
}

void CommandInterpreter::GetRowNumberAndSetAsVariable(const QString& fieldName) {
    ActiveDocument& document = Document();
    QWidget* control = GetControlObjectWithoutRow(document, fieldName);
    std::optional<int> row;
    if (auto* box = qobject_cast<AXTextBox*>(control))
        row = box->RowNumber();
    else if (auto* combo = qobject_cast<AXCombo*>(control))
        row = combo->RowNumber();
    else if (auto* check = qobject_cast<AXCheckBox*>(control))
        row = check->RowNumber();
    // Both failures end here, a missing control and one of a kind without a row. SysVarSession
    // keeps its earlier value then.
    if (!row) {
        const QString description = control ? "Object doesn't support this property or method: " + fieldName +
                                                  " has no row number."
                                            : "Object required: no field is named " + fieldName + ".";
        common::MsgBox(description, common::MsgButtons::OK, common::MsgIcon::Information, " command");
        document.WriteSysLog("Error in the GetRowNumberAndSetAsVariable command: " + description.toStdString());
        return;
    }
    // The sign is dropped, so row -1 is stored as "1". ExecuteHTTP later puts this text in place
    // of [SysVarSession].
    state_.SysVarSession = QString::number(std::abs(*row));
}

} // namespace reader
