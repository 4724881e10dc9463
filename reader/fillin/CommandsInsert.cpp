// Push-button commands that enter values: a picked date or time, the entries of a drop-down box, and
// the position of a field or label.
#include "reader/fillin/CommandInterpreter.h"

#include "reader/document/ActiveDocument.h"
#include "reader/document/ActivePage.h"
#include "reader/fillin/FieldReferences.h"
#include "reader/fillin/InsertFormats.h"
#include "reader/fillin/Pickers.h"
#include "reader/grid/AXGridBox.h"

#include "common/dialogs/Dialogs.h"
#include "common/text/Text.h"
#include "common/page/Kinds.h"

#include <QApplication>
#include <QDate>
#include <QLocale>
#include <cmath>
#include <stdexcept>

namespace reader {

namespace {

// Only the first three characters decide the kind; the rest of the target, with its number, is
// read separately by GetRowNumber.
bool IsLabelTarget(const QString& target) {
    return common::page::KindOfArray(target.left(3).toStdString()) == common::page::Kind::LabelBox;
}

// A geometry field as a whole number; no number is a type mismatch.
int PixelField(const QStringList& fields, int position) {
    // Position 0 is the reference, so the callers ask for 1 to 4 and a parameter with fewer than
    // five fields throws here.
    if (position >= fields.size())
        throw std::runtime_error("Subscript out of range: the position needs a reference, left, width, top and "
                                 "height, separated by \"^\".");
    bool ok = false;
    const double value = fields[position].trimmed().toDouble(&ok);
    // The range test comes before the cast because converting a double outside the range of int is
    // undefined. Text such as "nan" or "inf" is turned away as well.
    if (!ok || !std::isfinite(value) || std::fabs(value) > 2147483647.0)
        throw std::runtime_error("Type mismatch: " + fields[position].toStdString() + " is no number.");
    // Halves go to the even neighbour: 12.5 becomes 12 and 13.5 becomes 14.
    return static_cast<int>(common::RoundEven(value));
}

} // namespace

// Finds the target, loads its text into PickerResult(), runs the calendar or the time dialog, then
// reads PickerResult() again and writes it to the target. Exceptions derived from std::exception
// are logged and shown here and do not reach the caller.
void CommandInterpreter::PutTheDate(const QString& parameter, bool date) {
    ActiveDocument& document = Document();
    try {
        const qsizetype caret = parameter.indexOf('^');
        const QString target = caret < 0 ? parameter : parameter.left(caret);
        const QString word = parameter.mid(caret + 1);
        // Without a caret there is no code and the picked text is used unchanged. A caret at the
        // very end gives a null character, which still goes through FormatInserted.
        const std::optional<QChar> code =
            caret < 0 ? std::nullopt : std::optional<QChar>(word.isEmpty() ? QChar() : word.at(0));
        // Field references are looked up without blanks, so "Due Date (2)" becomes "DueDate(2)".
        // The label test and the messages about labels use the target as written.
        QString compact = target;
        compact.remove(' ');
        ActivePage& page = document.Page();
        LabelControl* label = IsLabelTarget(target) ? page.Surface().lab.Find(GetRowNumber(target)) : nullptr;
        QWidget* control = label ? nullptr : GetControlObject(page, compact);

        if (label)
            PickerResult() = label->Text();
        else if (auto* box = qobject_cast<AXTextBox*>(control))
            PickerResult() = box->Text();
        else if (auto* combo = qobject_cast<AXCombo*>(control))
            PickerResult() = combo->Text();
        if (PickerResult().isEmpty()) {
            // today in the short form, with the whole year so the calendar reads it back as this year
            QString format = QLocale().dateFormat(QLocale::ShortFormat);
            // The test keeps a format that already has four letters from being doubled: replacing
            // "yy" in "yyyy" would give eight. "dd.MM.yy" becomes "dd.MM.yyyy".
            if (!format.contains("yyyy"))
                format.replace("yy", "yyyy");
            PickerResult() = QLocale().toString(QDate::currentDate(), format);
        }

        QWidget* parent = page.Surface().window();
        // the recipient picks with the normal pointer, not the busy one of the running list
        const bool busy = QApplication::overrideCursor() != nullptr;
        // Takes off one level of the override cursor; the matching call after the dialog puts one
        // level back, which keeps Qt's cursor stack balanced.
        if (busy)
            QApplication::restoreOverrideCursor();
        if (date) {
            frmCalendar picker(parent);
            picker.exec();
        } else {
            frmTime picker(parent);
            picker.exec();
        }
        if (busy)
            QApplication::setOverrideCursor(Qt::WaitCursor);

        QString shown = PickerResult();
        // Only the shown text is formatted, PickerResult() itself stays as picked. SysVarCalDate
        // changes only when the formatting yields a calendar value.
        if (code) {
            const InsertedValue formatted = FormatInserted(PickerResult(), *code);
            shown = formatted.shown;
            if (formatted.calendar)
                state_.SysVarCalDate = *formatted.calendar;
        }

        // The target is tested again, not the pointer, so a label reference whose number has no
        // label is reported as such and not as a missing field.
        if (IsLabelTarget(target)) {
            if (!label)
                throw std::runtime_error("Control array element " + std::to_string(GetRowNumber(target)) +
                                         " doesn't exist.");
            label->SetText(shown);
        } else if (auto* grid = qobject_cast<AXGridBox*>(control)) {
            // A grid is no single value, so the cell is addressed by the name and the row taken
            // from the reference.
            grid->SetCellValueByFieldNameAndRow(ReferenceName(compact), GetRowNumber(compact), shown);
        } else if (auto* box = qobject_cast<AXTextBox*>(control)) {
            box->SetText(shown);
        } else if (auto* combo = qobject_cast<AXCombo*>(control)) {
            combo->SetText(shown);
        } else {
            throw std::runtime_error("Object required: no field answers to " + compact.toStdString() + ".");
        }
    } catch (const std::exception& e) {
        const QString description = QString::fromStdString(e.what());
        document.WriteSysLog("Error in PutTheDate command: " + description.toStdString());
        common::MsgBox(description, common::MsgButtons::OK, common::MsgIcon::Information, "PutTheDate command");
    }
}

// Fills a drop-down box from a target and a list: "State(1)^North~South" hands "North|South" to
// the box.
void CommandInterpreter::PutList(const QString& parameter) {
    ActiveDocument& document = Document();
    try {
        const QStringList fields = parameter.split('^');
        const QString target = fields.value(0);
        QString entries = SubstituteVariables(fields.value(1), Tokens());
        // This runs after the substitution, so a "~" that arrives inside a variable's value
        // separates entries too.
        entries.replace('~', '|');
        ActivePage& page = document.Page();
        AXCombo* combo = nullptr;
        // The target is either a control array name with an index or a field reference with a row.
        // The number in parentheses means a control index in the first case and a table row in the
        // second.
        if (common::page::KindOfArray(target.left(3).toStdString()) == common::page::Kind::DropDownBox) {
            combo = page.Surface().cbo.Find(GetRowNumber(target));
        } else {
            QString compact = target;
            compact.remove(' ');
            combo = qobject_cast<AXCombo*>(GetControlObject(page, compact));
        }
        // Covers a reference that finds nothing as well as one that finds another kind of control,
        // since the cast gives null for both.
        if (!combo)
            throw std::runtime_error("Object doesn't support this property or method: " + target.toStdString() +
                                     " is no drop-down box.");
        combo->SetList(entries);
    } catch (const std::exception& e) {
        const QString description = QString::fromStdString(e.what());
        document.WriteSysLog("Error in the PutList command: " + description.toStdString());
        common::MsgBox(description, common::MsgButtons::OK, common::MsgIcon::Information, " command");
    }
}

// Moves and resizes the first element that answers to the reference. With "Total(2)^10^80^20^15"
// the field Total in row 2 gets left 10, width 80, top 20 and height 15.
void CommandInterpreter::SetControlPosition(const QString& parameter) {
    const QStringList fields = parameter.split('^');
    const QString reference = fields.value(0);
    const int row = GetRowNumber(reference);
    // A row of -1 leaves the reference whole as the name; otherwise the name is split off and its
    // blanks are removed.
    const QString name = row == -1 ? reference : ReferenceName(reference).remove(' ');
    PageControls& pc = Page().PageControls();

    // The element keeps the numbers as its 100 % geometry; the control shows them as they are.
    auto place = [&fields](auto& e, QWidget* control) {
        const common::page::BoxRef box = common::page::BoxOf(e.values);
        float* sides[] = {&box.Left, &box.Width, &box.Top, &box.Height};
        int values[4];
        for (int i = 0; i < 4; ++i)
            *sides[i] = static_cast<float>(values[i] = PixelField(fields, i + 1));
        // The fields come as left, width, top, height while Qt wants x, y, width, height, hence
        // the swapped middle indexes.
        control->setGeometry(values[0], values[2], values[1], values[3]);
    };
    // The kinds are tried in a fixed order and the first match ends the method, so a drop-down box
    // wins over a text box of the same name and row. If nothing matches, the numbers are not even
    // read.
    for (auto& e : pc.DropDownBoxes())
        if (e->vbControl && QString::fromStdString(e->values.FieldName) == name &&
            e->vbControl->RowNumber() == row)
            return place(*e, e->vbControl);
    for (auto& e : pc.TextBoxes())
        if (e->vbControl && e->vbControl->FieldName() == name && e->vbControl->RowNumber() == row)
            return place(*e, e->vbControl);
    for (auto& e : pc.CheckBoxes())
        if (e->vbControl && QString::fromStdString(e->values.FieldName) == name &&
            e->vbControl->RowNumber() == row)
            return place(*e, e->vbControl);
    // Labels are matched by control index alone, with the number in parentheses as the index; the
    // name is not compared. They come last so that a field with that name and row is preferred.
    for (auto& e : pc.LabelBoxes())
        if (e->vbControl && e->vbIndex == row)
            return place(*e, e->vbControl);
}

} // namespace reader
