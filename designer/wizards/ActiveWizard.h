#pragma once
// The wizard result record: the answers of one creation wizard, read once by the canvas when the
// wizard has closed. CurrentWizard holds the record of the wizard being shown and nothing otherwise.
#include <QVariant>
#include <memory>
#include <string>

class QComboBox;
class QWidget;

namespace designer {

class ActiveDocument;

class ActiveWizard {
public:
    bool CancelFlag = false;
    int Style = 0, DecimalPlaces = 0, WhichValue = 0, MaxNumOfChars = 0;
    std::string Aligns, FontBolds, FontItalics, FontNames, FontSizes, Tag, Tip, CellColors, CellLefts,
        CellWidths, CellHeights, CellTops, ColName, ColDataType, ColMaxChars, CellValue;
    int ReturnNum = 0, NumCols = 0;
    std::string OutputFormat;
    int NumRows = 0;
    std::string List, DefaultText, FieldType, SignatureStatement;
    int LockAfterSigning = 0;
    std::string Formula, Purpose, Caption;
    int DefaultVal = 0;
    std::string GroupName;
    int RowNumber = 0;
    std::string FieldName, TableName;
    int IsRepeatingField = 0;

    static QVariant ValToString(int value) { return QString(value != 0 ? "True" : "False"); }
    // The row numbers "0" .. "100", "0" shown.
    static void SetRowCombo(QComboBox& box);
    // An empty entry, the main table (shown), then the document's other tables page by page.
    static void SetTableList(QComboBox& box, ActiveDocument& document);
    // The form's table and row boxes are usable only while its repeating box is checked.
    static void ControlGridOptions(QWidget& form);
    // The check on leaving the form's field-name box: a name that a field of the document already has
    // in the row that `rowText` names is refused and emptied; a long name is warned about.
    static void Validate(QWidget& form, ActiveDocument& document, const std::string& rowText);
    // True when the form's field, table and row answers fit together; otherwise shows why.
    static bool FinalCheck(QWidget& form);
};

// The record of the creation wizard being shown; empty between wizards and once the document closes.
std::unique_ptr<ActiveWizard>& CurrentWizard();

} // namespace designer
