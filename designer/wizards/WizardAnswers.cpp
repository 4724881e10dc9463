/*
 * Copies the answers of a finished wizard into the starting values of a new element. TakeAnswers
 * looks at which kind of values the variant holds, and overload resolution picks the matching
 * Take. Each Take assigns without testing, so an answer the wizard left alone replaces the
 * starting value with the record's default, such as 0 or an empty text. The record is shared by
 * all wizards, so the same member can mean different things for different kinds.
 */
#include "designer/wizards/WizardAnswers.h"

#include <string>

namespace designer {
namespace {

using namespace common::page;

void Take(TextBoxValues& v, const ActiveWizard& w) {
    v.Text = w.DefaultText;
    v.IsRepeatingField = w.IsRepeatingField;
    v.RowNumber = w.RowNumber;
    v.FieldType = w.FieldType;
    v.TableName = w.TableName;
    v.FieldName = w.FieldName;
    v.DecimalPlaces = w.DecimalPlaces;
    v.MaxNumOfChars = w.MaxNumOfChars;
}

void Take(DropDownBoxValues& v, const ActiveWizard& w) {
    v.Text = w.DefaultText;
    v.List = w.List;
    v.FieldName = w.FieldName;
    v.IsRepeatingField = w.IsRepeatingField;
    v.RowNumber = w.RowNumber;
    v.FieldType = w.FieldType;
    v.TableName = w.TableName;
    v.DecimalPlaces = w.DecimalPlaces;
    v.WhichValue = w.WhichValue;
    v.Style = w.Style;
    // The drop-down box keeps as text the number that the check box below takes directly as its
    // value: 2 becomes "2".
    v.SelectValue = std::to_string(w.DefaultVal);
}

void Take(CheckBoxValues& v, const ActiveWizard& w) {
    v.Value = w.DefaultVal;
    v.FieldName = w.FieldName;
    v.OptionGroup = w.GroupName;
    v.IsRepeatingField = w.IsRepeatingField;
    v.TableName = w.TableName;
    v.RowNumber = w.RowNumber;
}

void Take(PushButtonValues& v, const ActiveWizard& w) {
    v.Purpose = w.Purpose;
    v.Text = w.Caption;
    // For a button this is the command list; the grid overload reads the same member as cell
    // flags.
    v.Formula = w.Formula;
}

void Take(AudioSignBoxValues& v, const ActiveWizard& w) {
    v.MessageToBeRead = w.SignatureStatement;
    v.FieldName = w.FieldName;
    v.LockFields = w.LockAfterSigning;
    v.WhichReturn = w.ReturnNum;
}

void Take(GridBoxValues& v, const ActiveWizard& w) {
    v.NumberOfColumns = w.NumCols;
    v.NumberOfRows = w.NumRows;
    v.GridFontNames = w.FontNames;
    v.GridFontSizes = w.FontSizes;
    // The wizard's Formula holds one "|0" per cell: every per-cell flag list of a new grid starts off.
    v.GridFontBolds = v.GridFontItalics = w.Formula;
    // With two cells the text is "|0|0", and the mandatory, locked and excluded lists all start
    // from it.
    v.CellsAreMandatory = v.CellsAreLocked = v.CellsAreExcluded = w.Formula;
    // The grid has no name member in the record: its name travels in TableName, and the column
    // names in ColName.
    v.GridName = w.TableName;
    v.CellFieldNames = w.ColName;
    v.CellDataType = w.ColDataType;
    v.ColCharWidth = w.ColMaxChars;
    v.CellWidths = w.CellWidths;
    v.CellLefts = w.CellLefts;
    v.CellHeights = w.CellHeights;
    v.CellValues = w.CellValue;
    v.CellTops = w.CellTops;
    v.CellAlignments = w.Aligns;
    v.CellBackColors = w.CellColors;
    v.CellTip = w.Tip;
    v.CellTag = w.Tag;
}

} // namespace

void TakeAnswers(NewElement& values, const ActiveWizard& answers) {
    std::visit(
        [&](auto& v) {
            // The requires test is settled at compile time for each type the variant can hold. A
            // type without a matching Take compiles to an empty branch and keeps its values. A
            // forgotten overload therefore gives no compile error, and a new one must be declared
            // above this function to be found.
            if constexpr (requires { Take(v, answers); })
                Take(v, answers);
        },
        values);
}

} // namespace designer
