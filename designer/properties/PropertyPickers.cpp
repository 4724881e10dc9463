// The helps over a value cell of the Properties window: a list of the values a property can take, laid
// over the cell with the current value preselected, and a small button at the row's end that opens a
// colour dialog, an image file dialog, the field list or the reference editor.
#include "designer/properties/frmCtlProps.h"

#include "common/Dialogs.h"
#include "common/Errors.h"
#include "common/Text.h"
#include "common/ValueRules.h"
#include "common/WorkingFolder.h"
#include "designer/properties/frmFieldList.h"
#include "designer/properties/frmSec508Refs.h"

#include <QFontDatabase>
#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace designer {

namespace {

// How a list finds the item of the current value.
enum Rule {
    FirstChar,  // the item's first character is the whole value ("2" gives "2 - Center")
    LeftChar,   // the same test, for the field-type words ("L" gives "Limited")
    WholeName,  // the item is the value
    SameBoolean // the item and the value are the same Boolean
};

const char* const kRuleNames[] = {"cboValSelect", "cboValLeftCharSelect", "cboValNameSelect", "cboValTrueFalse"};

struct ValueList {
    std::initializer_list<const char*> names;
    std::initializer_list<const char*> items; // empty: the font names
    Rule rule;
};

const ValueList kLists[] = {
    {{"Alignment", "ColAlignment"}, {"0 - Left", "1 - Right", "2 - Center"}, FirstChar},
    {{"Appearance"}, {"0 - Flat", "1 - Inset"}, FirstChar},
    {{"BackStyle"}, {"0 - Transparent", "1 - Opaque"}, FirstChar},
    {{"BorderStyle"}, {"0 - None", "1 - Solid"}, FirstChar},
    {{"FieldType", "ColDataType"}, {"Currency", "Decimal", "Integer", "Limited", "Unlimited"}, LeftChar},
    {{"FontName", "GridFontName", "CellFontName"}, {}, WholeName},
    {{"FillStyle"},
     {"0 - Solid", "1 - Transparent", "2 - Horizontal Lines", "3 - Vertical Lines", "4 - Upward Diagonal Lines",
      "5 - Downward Diagonal Lines", "6 - Cross", "7 - Diagonal Cross"},
     FirstChar},
    {{"WhichValue"}, {"0 - Text", "1 - Item Num"}, FirstChar},
    {{"IsAddPage",      "LockAfterSign",  "IsRepeatingField", "Value",          "IsMandatory",    "IsReadOnly",
      "IsStricken",     "IsUnderlined",   "IsItalic",         "IsBold",         "CellIsMandatory", "ColIsLocked",
      "RowIsLocked",    "GridTopHeader",  "GridLeftHeader",   "GridFontBold",   "GridFontItalic", "CellFontBold",
      "CellFontItalic", "CanStretch",     "ShouldHide",       "FixedPosition",  "PrintBorder",    "IsVisible"},
     {"False", "True"},
     SameBoolean},
    {{"LinePattern"}, {"1 - Solid", "2 - Dash", "3 - Dot", "4 - Dash-Dot", "5 - Dash-Dot-Dot", "6 - Inside Solid"}, FirstChar},
    {{"Orientation"}, {"0 - None Set", "1 - Horizontal", "2 - Vertical"}, FirstChar},
    {{"Shape"},
     {"0 - Rectangle", "1 - Square", "2 - Oval", "3 - Circle", "4 - RoundedRectangle", "5 - RoundedSquare"},
     FirstChar},
    {{"Style"}, {"0 - Select/Write", "1 - Select Only"}, FirstChar},
};

// The border styles that only a shape draws.
const char* const kShapeBorders[] = {"2 - Dash", "3 - Dot", "4 - Dash-Dot", "5 - Dash-Dot-Dot"};

const ValueList* ListOf(const QString& name) {
    for (const ValueList& list : kLists)
        for (const char* n : list.names)
            if (name == n)
                return &list;
    return nullptr;
}

bool OpensPicker(const QString& name) {
    return name == "FieldName" || name == "Sec508Refs" || name == "GridSec508Refs";
}

} // namespace

void frmCtlProps::txtProp_Click(int row) {
    common::Guarded("txtProp_Click", [&] {
        bFillingList_ = true;
        const auto i = static_cast<std::size_t>(row);
        const QString name = txtProp.at(i)->text();
        QLineEdit* value = txtValue.at(i);
        if (const ValueList* list = ListOf(name)) {
            common::Guarded("SetCboValues", [&] { SetCboValues(row); });
            QStringList items;
            if (list->items.size() == 0) {
                for (const QString& family : QFontDatabase::families())
                    if (family.size() > 1)
                        items << family;
            } else {
                for (const char* item : list->items)
                    items << item;
            }
            if (name == "BorderStyle" && cboObjects->currentText().startsWith("ArtShape"))
                for (const char* item : kShapeBorders)
                    items << item;
            std::sort(items.begin(), items.end(),
                      [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
            cboValues->addItems(items);
            cboValues->setCurrentIndex(-1);
            common::Guarded(kRuleNames[list->rule], [&] { Preselect(row, list->rule, items); });
        } else {
            cboValues->hide();
            value->setSelection(0, int(value->text().size()));
        }
        bFillingList_ = false;
        if (name.contains("Color") || name == "PictureFile" || OpensPicker(name))
            PlaceButton(row);
        else
            bttnValues->hide();
    });
}

void frmCtlProps::SetCboValues(int row) {
    const QLineEdit* value = txtValue.at(static_cast<std::size_t>(row));
    const int left = value->x() + 1;
    cboValues->setGeometry(left, value->y(), std::max(pctSubFrame->width() - left, 1), value->height());
    cboValues->setFrame(false);
    cboValues->clear();
    cboValues->show();
    cboValues->raise();
}

void frmCtlProps::Preselect(int row, int rule, const QStringList& items) {
    const QString value = txtValue.at(static_cast<std::size_t>(row))->text();
    if (value.isEmpty())
        return;
    std::optional<bool> wanted;
    if (rule == SameBoolean) {
        wanted = common::ToBoolean(common::ToAnsi(value));
        if (!wanted)
            throw common::ValueError("Type mismatch");
    }
    for (int i = 0; i < items.size(); ++i) {
        const QString& item = items[i];
        bool match = false;
        switch (rule) {
        case FirstChar:
        case LeftChar:
            match = item.left(1) == value;
            break;
        case WholeName:
            match = item == value;
            break;
        case SameBoolean:
            match = common::ToBoolean(common::ToAnsi(item)) == wanted;
            break;
        }
        if (match) {
            cboValues->setCurrentIndex(i);
            return;
        }
    }
}

void frmCtlProps::PlaceButton(int row) {
    const auto i = static_cast<std::size_t>(row);
    bttnValues->setGeometry(pctSubFrame->width() - 15, txtProp.at(i)->y() + 1, 13,
                            std::max(txtValue.at(i)->height() - 2, 1));
    bttnValues->show();
    bttnValues->raise();
}

void frmCtlProps::cboValues_Click() {
    common::Guarded("cboValues_Click", [this] {
        if (cboValues->currentText().isEmpty() || bFillingList_)
            return;
        txtValue.at(static_cast<std::size_t>(iIndex))->setText(cboValues->currentText());
        ColumnUpdate();
    });
}

void frmCtlProps::bttnValues_Click() {
    common::Guarded("bttnValues_Click", [this] {
        const int centre = bttnValues->y() + static_cast<int>(std::lround(bttnValues->height() / 2.0));
        for (int r = 0; r < RowCount(); ++r) {
            const QLineEdit* name = txtProp[static_cast<std::size_t>(r)];
            if (name->y() < centre && centre < name->y() + name->height()) {
                iIndex = r;
                break;
            }
        }
        const auto i = static_cast<std::size_t>(iIndex);
        const QString name = txtProp.at(i)->text();
        QLineEdit* value = txtValue.at(i);
        // A written pick is a change of the row, committed as leaving the cell would.
        const auto writeAndLeave = [&](const QString& text) {
            value->setText(text);
            rows_[i].mark = "1";
            txtValue_Validate(iIndex);
        };
        if (name.toLower().contains("color")) {
            const std::string preset = common::Trim(common::ToAnsi(value->text()));
            if (!preset.empty())
                lastColour_ = common::StrictInt32(preset);
            // A cancelled dialog hands back the colour it showed.
            if (const auto chosen = common::ColorDialog(common::ColorFromOle(lastColour_), this))
                lastColour_ = common::ColorToOle(*chosen);
            writeAndLeave(QString::number(lastColour_));
        } else if (name == "PictureFile") {
            const auto file = common::OpenFileDialog("Please Select an Image File",
                                                     common::FromAnsi(common::ProgramFolder()) + "/Graphics",
                                                     "Picture Files (*.bmp);;All Files (*)", this);
            value->setText(file.value_or(QString()));
            ColumnUpdate();
        } else if (name == "FieldName") {
            const std::string picked = PickFieldName(this);
            if (!common::Trim(picked).empty())
                writeAndLeave(common::FromAnsi(picked));
        } else if (name == "Sec508Refs" || name == "GridSec508Refs") {
            const std::string picked = PickSec508Refs(this);
            if (common::Trim(picked).empty())
                return;
            value->setText(common::FromAnsi(picked));
            rows_[i].mark = "1";
            ColumnUpdate();
        }
    });
}

} // namespace designer
