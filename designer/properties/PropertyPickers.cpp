// The helps over a value cell of the Properties window: a list of the values a property can take, laid
// over the cell with the current value preselected, and a small button at the row's end that opens a
// colour dialog, an image file dialog, the field list or the reference editor.
#include "designer/properties/frmCtlProps.h"

#include "common/dialogs/Dialogs.h"
#include "common/Errors.h"
#include "common/text/Text.h"
#include "common/text/ValueRules.h"
#include "common/text/WorkingFolder.h"
#include "common/page/Picks.h"
#include "designer/properties/frmFieldList.h"
#include "designer/properties/frmSec508Refs.h"

#include <QFontDatabase>
#include <algorithm>
#include <cmath>

namespace designer {

namespace {

namespace pg = common::page;

// The procedure names under which a preselection reports a value it cannot match.
const char* RuleName(pg::Match match) {
    // SameBoolean leaves the switch and gets the name returned after it.
    switch (match) {
    case pg::Match::FirstChar:
        return "cboValSelect";
    case pg::Match::LeftChar:
        return "cboValLeftCharSelect";
    case pg::Match::WholeName:
        return "cboValNameSelect";
    case pg::Match::SameBoolean:
        break;
    }
    return "cboValTrueFalse";
}

} // namespace

// Sets up the helps for a clicked row: a filled list over the value cell, or the cell's text
// selected for overtyping, and separately the button. A property can therefore have both a list
// and a button.
void frmCtlProps::txtProp_Click(int row) {
    common::Guarded("txtProp_Click", [&] {
        // Filling and preselecting change the list's current entry; while this is set,
        // cboValues_Click ignores that and commits nothing.
        bFillingList_ = true;
        const auto i = static_cast<std::size_t>(row);
        const pg::Pick pick = PickOf(row);
        QLineEdit* value = txtValue.at(i);
        if (pick.Lists()) {
            common::Guarded("SetCboValues", [&] { SetCboValues(row); });
            QStringList items;
            if (pick.fonts) {
                for (const QString& family : QFontDatabase::families())
                    if (family.size() > 1)
                        items << family;
            }
            for (const std::string_view item : pick.items)
                items << QString::fromLatin1(item.data(), qsizetype(item.size()));
            // The items are sorted before they go into the list because Preselect uses positions
            // in items as positions in the list. SetCboValues has emptied the list, so the two
            // agree.
            std::sort(items.begin(), items.end(), [](const QString& a, const QString& b) {
                return a.compare(b, Qt::CaseInsensitive) < 0;
            });
            cboValues->addItems(items);
            // A combo box selects its first item when filled; this undoes it, so a value without a
            // match leaves no entry chosen.
            cboValues->setCurrentIndex(-1);
            common::Guarded(RuleName(pick.match), [&] { Preselect(row, pick.match, items); });
        } else {
            cboValues->hide();
            value->setSelection(0, int(value->text().size()));
        }
        bFillingList_ = false;
        if (pick.button != pg::Button::None)
            PlaceButton(row);
        else
            bttnValues->hide();
    });
}

common::page::Pick frmCtlProps::PickOf(int row) const {
    // The chooser names the one element shown ("ArtShape(2)"), the page or a multiple selection.
    const QString shown = cboObjects->currentText();
    // "ArtShape(2)" is cut to "ArtShape". Without a bracket indexOf gives -1, and left(-1) returns
    // the whole text, as for "Multiple Selection".
    const auto kind = pg::KindOfBlock(common::ToAnsi(shown.left(shown.indexOf('('))));
    return pg::PickOf(kind, common::ToAnsi(txtProp.at(static_cast<std::size_t>(row))->text()));
}

void frmCtlProps::SetCboValues(int row) {
    const QLineEdit* value = txtValue.at(static_cast<std::size_t>(row));
    // The list starts one pixel inside the value cell and reaches the frame's right edge: a cell
    // at 120 in a frame 300 wide gives left 121 and width 179. The width never falls below 1.
    const int left = value->x() + 1;
    cboValues->setGeometry(left, value->y(), std::max(pctSubFrame->width() - left, 1), value->height());
    cboValues->setFrame(false);
    cboValues->clear();
    cboValues->show();
    cboValues->raise();
}

// Chooses the first item that fits the row's value under the given rule. An empty value chooses
// nothing.
void frmCtlProps::Preselect(int row, pg::Match rule, const QStringList& items) {
    const QString value = txtValue.at(static_cast<std::size_t>(row))->text();
    if (value.isEmpty())
        return;
    std::optional<bool> wanted;
    if (rule == pg::Match::SameBoolean) {
        // The value is read once before the loop. One that is no boolean throws, and the caller's
        // guard carries the name for this rule; under the other rules a value without a match
        // simply selects nothing.
        wanted = common::ToBoolean(common::ToAnsi(value));
        if (!wanted)
            throw common::ValueError("Type mismatch");
    }
    for (int i = 0; i < items.size(); ++i) {
        const QString& item = items[i];
        bool match = false;
        switch (rule) {
        case pg::Match::FirstChar:
        case pg::Match::LeftChar:
            // The item's first character is compared with the whole value: "2" finds an item
            // starting with 2, while "12" finds none.
            match = item.left(1) == value;
            break;
        case pg::Match::WholeName:
            match = item == value;
            break;
        case pg::Match::SameBoolean:
            // Comparing meanings rather than spellings lets differently written booleans match.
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
    // The button is 13 wide and ends 2 pixels before the frame's right edge. It sits one pixel
    // inside the row above and below, which bttnValues_Click relies on to find the row again.
    bttnValues->setGeometry(pctSubFrame->width() - 15, txtProp.at(i)->y() + 1, 13,
                            std::max(txtValue.at(i)->height() - 2, 1));
    bttnValues->show();
    bttnValues->raise();
}

void frmCtlProps::cboValues_Click() {
    common::Guarded("cboValues_Click", [this] {
        // Only a choice by the user passes here, not the changes made while txtProp_Click fills
        // the list.
        if (cboValues->currentText().isEmpty() || bFillingList_)
            return;
        txtValue.at(static_cast<std::size_t>(iIndex))->setText(cboValues->currentText());
        ColumnUpdate();
    });
}

void frmCtlProps::bttnValues_Click() {
    common::Guarded("bttnValues_Click", [this] {
        // The row is found from where the button lies. For a row at 40 with height 20, the button
        // is at 41 with height 18, so its centre is 50 and falls between 40 and 60.
        const int centre = bttnValues->y() + static_cast<int>(std::lround(bttnValues->height() / 2.0));
        for (int r = 0; r < RowCount(); ++r) {
            const QLineEdit* name = txtProp[static_cast<std::size_t>(r)];
            if (name->y() < centre && centre < name->y() + name->height()) {
                // The clicked button's row becomes the current one, since ColumnUpdate takes no
                // row argument. If no row contains the centre, iIndex keeps its value.
                iIndex = r;
                break;
            }
        }
        const auto i = static_cast<std::size_t>(iIndex);
        const pg::Button button = PickOf(iIndex).button;
        QLineEdit* value = txtValue.at(i);
        // A written pick is a change of the row, committed as leaving the cell would.
        const auto writeAndLeave = [&](const QString& text) {
            value->setText(text);
            rows_[i].mark = "1";
            txtValue_Validate(iIndex);
        };
        if (button == pg::Button::Colour) {
            // An empty cell leaves lastColour_ alone, so the dialog opens on the colour used last.
            const std::string preset = common::Trim(common::ToAnsi(value->text()));
            if (!preset.empty())
                lastColour_ = common::StrictInt32(preset);
            // A cancelled dialog hands back the colour it showed.
            if (const auto chosen = common::ColorDialog(common::ColorFromOle(lastColour_), this))
                lastColour_ = common::ColorToOle(*chosen);
            // This runs after a cancel too, so an empty cell then receives the number of the
            // colour shown.
            writeAndLeave(QString::number(lastColour_));
        } else if (button == pg::Button::PictureFile) {
            const auto file = common::OpenFileDialog("Please Select an Image File",
                                                     common::FromAnsi(common::ProgramFolder()) + "/Graphics",
                                                     "Picture Files (*.bmp);;All Files (*)", this);
            // A cancelled dialog gives no file, which empties the cell, and that empty value is
            // committed as well.
            value->setText(file.value_or(QString()));
            ColumnUpdate();
        } else if (button == pg::Button::FieldName) {
            // A blank pick leaves the cell and its mark untouched.
            const std::string picked = PickFieldName(this);
            if (!common::Trim(picked).empty())
                writeAndLeave(common::FromAnsi(picked));
        } else if (button == pg::Button::References) {
            const std::string picked = PickSec508Refs(this);
            if (common::Trim(picked).empty())
                return;
            value->setText(common::FromAnsi(picked));
            // The mark is set before ColumnUpdate so that the row already counts as changed when
            // it is committed.
            rows_[i].mark = "1";
            ColumnUpdate();
        }
    });
}

} // namespace designer
