/*
 * Looks up fields by references such as Amount(2), which GetRowNumber and ReferenceName split into
 * a row and a name. GetFieldValue walks the pages in order, reads the shown one from its live
 * controls and the others from their inflated text, and stops at the first non-empty value.
 * GetControlObject and GetControlObjectWithoutRow search the shown page only and return the widget
 * itself. Searches of live fields take their candidates from FieldsNamed, test each one again, and
 * come to the grids last.
 */
#include "reader/fillin/FieldReferences.h"

#include "reader/document/ActiveDocument.h"
#include "reader/document/ActivePage.h"
#include "reader/grid/AXGridBox.h"

#include "common/dialogs/Dialogs.h"
#include "common/crypto/PageCompression.h"
#include "common/text/TagText.h"
#include "common/text/Text.h"
#include "common/page/Fields.h"
#include "common/page/Kinds.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace reader {

int GetRowNumber(const QString& reference) {
    const int open = reference.indexOf('(');
    const int close = reference.indexOf(')');
    // Refuses empty brackets and a ")" that stands before the "(": in "Amount()" open is 6 and
    // close is 7, and 7 < 8 gives -1.
    if (open < 0 || close < 0 || close < open + 2)
        return -1;
    const QStringView inner = QStringView(reference).mid(open + 1, close - open - 1).trimmed();
    // Rows are nearly always plain digits, read here without the number parser.
    if (!inner.isEmpty() && inner.size() <= 9 &&
        std::all_of(inner.begin(), inner.end(), [](QChar c) { return c >= u'0' && c <= u'9'; })) {
        // At most nine digits get here, so the largest result is 999999999 and the int cannot
        // overflow.
        int digits = 0;
        for (QChar c : inner)
            digits = digits * 10 + (c.unicode() - u'0');
        return digits;
    }
    // Signed, decimal and longer texts take this path. "Amount(-1)" gives -1 too, so callers
    // cannot tell it from a reference without a row.
    bool ok = false;
    const double row = inner.toDouble(&ok);
    // The parser accepts "inf" and "nan", and a cast to int is undefined for them and for numbers
    // beyond its range, so they are turned away first.
    if (!ok || !std::isfinite(row) || std::fabs(row) > 2147483647.0)
        return -1;
    return static_cast<int>(common::RoundEven(row));
}

// A reference without "(" is taken whole, so "Amount" and " Amount (2)" both give "Amount".
QString ReferenceName(const QString& reference) {
    const int open = reference.indexOf('(');
    return (open < 0 ? reference : reference.left(open)).trimmed();
}

namespace {

// Case folding maps each code unit to one, so names of different lengths never match: the length is
// the cheap test on a page of many fields.
bool SameName(const QString& a, const QString& b) {
    return a.size() == b.size() && a.compare(b, Qt::CaseInsensitive) == 0;
}

std::string_view Trimmed(std::string_view text) {
    return common::page::Cut(text, common::page::NameCut::Spaces);
}

int NumericRow(std::string_view text) {
    return common::ValInt(text);
}

} // namespace

// A reference without a readable row carries -1 here, so among the boxes it matches only a control
// whose own RowNumber is -1.
QString GetCurrentPageFieldValue(ActivePage& page, const QString& reference) {
    const QString name = ReferenceName(reference);
    const int row = GetRowNumber(reference);
    PageControls& pc = page.PageControls();
    const NamedFields& named = pc.FieldsNamed(name);
    for (DropDownBox* e : named.DropDowns)
        if (e->vbControl && SameName(QString::fromStdString(e->values.FieldName), name) &&
            e->vbControl->RowNumber() == row) {
            const QString text = e->vbControl->Text().trimmed();
            if (!text.isEmpty())
                return text;
        }
    for (TextBox* e : named.Texts)
        if (e->vbControl && SameName(e->vbControl->FieldName(), name) && e->vbControl->RowNumber() == row) {
            const QString text = e->vbControl->Text().trimmed();
            if (!text.isEmpty())
                return text;
        }
    // A matching check box ends the search even when its value is 0, because the text "0" is not
    // empty. GetFieldValue then stops at this page as well.
    for (CheckBox* e : named.Checks)
        if (e->vbControl && SameName(QString::fromStdString(e->values.FieldName), name) &&
            e->vbControl->RowNumber() == row)
            return QString::number(e->vbControl->Value());
    for (auto& e : pc.GridBoxes())
        if (e->vbControl) {
            const QString value = e->vbControl->GetCellValueByFieldNameAndRow(name, row);
            if (!value.isEmpty())
                return value;
        }
    return {};
}

// Unlike the search of the live controls, the first field with the right name and row decides the
// result even when its value is empty.
QString GetStoredPageFieldValue(const std::string& pageText, const QString& reference) {
    using namespace common::page;
    const PageFields fields(common::GetValueView("CONTROLS", pageText), ReadingOf(FieldUse::Lookup));
    const QString name = ReferenceName(reference);
    const int row = GetRowNumber(reference);
    // The first field of that name and row: drop-down, check and text boxes before the grids' cells.
    bool matched = false;
    std::string found;
    // The callback hands nothing back to Each, so matched makes the calls after a hit return at
    // once and keeps the first hit from being overwritten.
    fields.Each([&](const PageField& f) {
        if (matched)
            return;
        if (f.kind != Kind::GridBox) {
            if (SameName(common::FromAnsi(Trimmed(f[Part::Name])), name) &&
                NumericRow(Trimmed(f[Part::Row])) == row) {
                found = Trimmed(f[Part::Value]);
                matched = true;
            }
            return;
        }
        // A grid keeps names, rows and values as three parallel lists, where one index describes
        // one cell; entry 0 is not read. With names[2] "Price", rows[2] "1" and values[2] "5",
        // Price(1) gives "5".
        const auto names = common::SplitBars(std::string(Trimmed(f[Part::Name])));
        const auto rows = common::SplitBars(std::string(Trimmed(f[Part::Row])));
        const auto values = common::SplitBars(std::string(Trimmed(f[Part::Value])));
        for (std::size_t i = 1; i < names.size(); ++i)
            if (SameName(common::FromAnsi(names[i]), name) && i < rows.size() && NumericRow(rows[i]) == row) {
                // A list of values shorter than the names still counts as a match, with an empty
                // value, instead of reading past its end.
                found = i < values.size() ? values[i] : std::string();
                matched = true;
                return;
            }
    });
    return common::FromAnsi(found);
}

// An empty field does not end the search: if Amount(0) is empty on page 1 and "5" on page 3, the
// result is "5". Callers cannot tell a field that is empty everywhere from one that does not
// exist.
QString GetFieldValue(ActiveDocument& document, const QString& reference) {
    StoredPages& pages = document.Pages();
    for (int p = 1; p <= pages.Count(); ++p) {
        QString value;
        // When no page is loaded, even the current page number is read from its stored text.
        if (p == document.CurrentPageNumber() && document.HasPage()) {
            value = GetCurrentPageFieldValue(document.Page(), reference);
        } else {
            const StoredPage& stored = pages.Item(p);
            std::string text;
            // A page that cannot be inflated counts as having no value and the search goes on.
            // MandatoryCheck throws in the same case.
            if (common::TryDecompressPage(stored.CompressedText(), stored.DecompressedSize, text))
                value = GetStoredPageFieldValue(text, reference);
        }
        if (!value.isEmpty())
            return value;
    }
    return {};
}

QWidget* GetControlObject(ActivePage& page, const QString& reference) {
    const int row = GetRowNumber(reference);
    // Without a readable row the whole reference is the name, brackets included and untrimmed:
    // "Notes(a)" is looked up as "Notes(a)", not as "Notes".
    const QString name = row == -1 ? reference : ReferenceName(reference);
    PageControls& pc = page.PageControls();
    // For these two kinds the number in brackets is the control's index, not a field row. When no
    // control has that index, the search goes on with the fields of that name.
    const std::optional<common::page::Kind> kind = common::page::KindOfArray(name.toStdString());
    if (kind == common::page::Kind::AudioSignBox)
        for (auto& e : pc.AudioSignBoxes())
            if (e->vbControl && e->vbIndex == row)
                return e->vbControl;
    if (kind == common::page::Kind::LabelBox)
        for (auto& e : pc.LabelBoxes())
            if (e->vbControl && e->vbIndex == row)
                return e->vbControl;
    const NamedFields& named = pc.FieldsNamed(name);
    for (DropDownBox* e : named.DropDowns)
        if (e->vbControl && SameName(QString::fromStdString(e->values.FieldName), name) &&
            e->vbControl->RowNumber() == row)
            return e->vbControl;
    for (TextBox* e : named.Texts)
        if (e->vbControl && SameName(e->vbControl->FieldName(), name) && e->vbControl->RowNumber() == row)
            return e->vbControl;
    for (CheckBox* e : named.Checks)
        if (e->vbControl && SameName(QString::fromStdString(e->values.FieldName), name) &&
            e->vbControl->RowNumber() == row)
            return e->vbControl;
    // Grids are matched by column name alone and the row is ignored: Price(3) returns the first
    // grid with a Price column, and the caller has to find the cell.
    for (auto& e : pc.GridBoxes())
        if (e->vbControl)
            try {
                // Columns count from 1. The try stands inside the loop over the grids, so an
                // exception ends the search of this grid only and the next one is still looked at.
                for (int col = 1; col <= e->vbControl->GridNumOfCols; ++col)
                    if (SameName(e->vbControl->ColGetName(col), name))
                        return e->vbControl;
            } catch (const std::out_of_range&) {
                // a grid that claims more columns than it has cells: its other columns cannot match
            }
    return nullptr;
}

QWidget* GetControlObjectWithoutRow(ActiveDocument& document, const QString& fieldName) {
    // Only a row that can be read is refused: "Amount(2)" stops here, while "Amount(x)" gives -1
    // and is searched for as a plain name.
    if (GetRowNumber(fieldName) != -1) {
        common::MsgBox("Row number detected.", common::MsgButtons::OK, common::MsgIcon::Information,
                       "GetControlObjectWithoutRow Procedure");
        document.WriteSysLog("Error in the GetControlObjectWithoutRow Procedure: Row number detected. Should use "
                             "GetControlObject procedure.");
        return nullptr;
    }
    PageControls& pc = document.Page().PageControls();
    const NamedFields& named = pc.FieldsNamed(fieldName);
    // These comparisons respect letter case, unlike those in GetControlObject, so "amount" does
    // not find "Amount".
    for (DropDownBox* e : named.DropDowns)
        if (e->vbControl && QString::fromStdString(e->values.FieldName) == fieldName)
            return e->vbControl;
    for (TextBox* e : named.Texts)
        if (e->vbControl && e->vbControl->FieldName() == fieldName)
            return e->vbControl;
    for (CheckBox* e : named.Checks)
        if (e->vbControl && QString::fromStdString(e->values.FieldName) == fieldName)
            return e->vbControl;
    for (auto& e : pc.GridBoxes())
        if (e->vbControl)
            try {
                for (int col = 1; col <= e->vbControl->GridNumOfCols; ++col)
                    if (e->vbControl->ColGetName(col) == fieldName)
                        return e->vbControl;
            } catch (const std::out_of_range&) {
                // a grid that claims more columns than it has cells: its other columns cannot match
            }
    return nullptr;
}

} // namespace reader
