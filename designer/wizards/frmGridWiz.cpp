/*
 * Collects a grid's name, its number of rows and the definitions of its columns, and turns them
 * into lists with one entry per cell. Each row of the grdColumns table describes one column of the
 * grid, and the edit fields above it show or change one such row at a time. SetConfigMode decides
 * which buttons and fields are usable, and configMode_ tells Save whether to append a row or
 * overwrite one. An unused table still has one blank row, which ColumnsEmpty recognises and the
 * adding code fills first. Finish refuses to run during an unsaved edit, then works out cell
 * positions from the two drawn corners and stores them in CurrentWizard().
 */
#include "designer/wizards/frmGridWiz.h"

#include "common/dialogs/Dialogs.h"
#include "common/text/Names.h"
#include "common/text/Text.h"
#include "common/text/ValueRules.h"
#include "designer/wizards/ActiveWizard.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QRegularExpressionValidator>
#include <QTimer>
#include <cmath>
#include <cstdio>

namespace designer {

namespace {
// Blue comes first in these values, so 0xC0FFFF has red FF, green FF and blue C0. ConfigLock turns
// it into #ffffc0, the same shade that the data type handler gives to a locked Max # Chars field.
constexpr long long kLockedColour = 0xC0FFFF, kOpenColour = 0xFFFFFF;

QLineEdit* Edit(QWidget* parent, const char* name) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    return e;
}
const char* const kColumnCaptions[] = {"Database Field Name", "Data Type", "Max # Chars", "Alignment",
                                       "Default Value"};
void Say(QWidget* parent, const QString& text, const char* title = "Not so fast . . .") {
    common::MsgBox(text, common::MsgButtons::OK, common::MsgIcon::Information, title, 1, parent);
}
long long Round(double v) {
    return common::RoundEven(v);
}
// Positions and sizes stay on whole pixels: 15 twips each.
long long Floor15(long long u) {
    // Rounds down to a multiple of 15: 1234 becomes 1230 and 1230 stays. The callers pass values
    // of zero or more; a negative one would move towards zero.
    return u - u % 15;
}
} // namespace

frmGridWiz::frmGridWiz(QPoint corner1, QPoint corner2, QWidget* owner)
    : WizardForm("frmGridWiz", "The Most Important Grid Options", 9150, 7305, owner), corner1_(corner1),
      corner2_(corner2) {
    CurrentWizard() = std::make_unique<ActiveWizard>();
    txtName = Edit(this, "txtName");
    txtRows = Edit(this, "txtRows");
    // Lets digits through but also an empty text, so the handlers still test for a missing row
    // count.
    txtRows->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), txtRows));
    framConfig = new QGroupBox("Please list the columns and their properties below. ", this);
    framConfig->setObjectName("framConfig");
    QFont bold = framConfig->font();
    bold.setBold(true);
    framConfig->setFont(bold);
    txtDBName = Edit(framConfig, "txtDBName");
    txtDBName->setMaxLength(30);
    cboDataType = new QComboBox(framConfig);
    cboDataType->setObjectName("cboDataType");
    txtMaxChars = Edit(framConfig, "txtMaxChars");
    txtMaxChars->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), txtMaxChars));
    cboAlign = new QComboBox(framConfig);
    cboAlign->setObjectName("cboAlign");
    txtDefaultVal = Edit(framConfig, "txtDefaultVal");
    // Starts with one row that has no items yet. ColumnsEmpty reads it as "no columns", and the
    // code that adds columns fills it before inserting more.
    grdColumns = new QTableWidget(1, 5, framConfig);
    grdColumns->setObjectName("grdColumns");
    grdColumns->horizontalHeader()->hide();
    grdColumns->verticalHeader()->hide();
    // Cells cannot be edited in place; changes go through the fields above and Save, where missing
    // entries are caught.
    grdColumns->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdColumns->setSelectionBehavior(QAbstractItemView::SelectRows);
    const int widths[] = {1900, 2000, 975, 1050, 2010};
    for (int c = 0; c < 5; ++c)
        grdColumns->setColumnWidth(c, widths[c] / common::TwipsPerPixel);
    cmdConfigAdd = MakeButton(framConfig, "cmdConfigAdd", "&Add New Column");
    cmdConfigEdit = MakeButton(framConfig, "cmdConfigEdit", "&Edit");
    cmdConfigSave = MakeButton(framConfig, "cmdConfigSave", "&Save");
    cmdConfigDelete = MakeButton(framConfig, "cmdConfigDelete", "&Delete");
    Label7 = MakeLabel(this, "To adjust this grid's row and column dimensions, pass the mouse over the grid until you "
                           "see the mouse pointer change. At that point, hold down the left mouse button, and you will "
                           "see the column or row adjustment bar. Drag the bar to adjust your row or column. To change "
                           "other features of this Grid Box object, please double-click on it.");
    Label7->setObjectName("Label7");
    QFont italic = Label7->font();
    italic.setItalic(true);
    Label7->setFont(italic);
    MakeNoShow();
    bttnCancel = MakeButton(this, "bttnCancel", "Cancel");
    MakeHelpButton();
    bttnFinish = MakeButton(this, "bttnFinish", "&Finish");

    auto* config = new QGridLayout(framConfig);
    // The order must match kColumnCaptions and the table's columns, since one index serves the
    // caption, the field and the column, and Cell is called with these numbers elsewhere.
    QWidget* fields[] = {txtDBName, cboDataType, txtMaxChars, cboAlign, txtDefaultVal};
    for (int c = 0; c < 5; ++c) {
        config->addWidget(MakeLabel(framConfig, kColumnCaptions[c]), 0, c);
        config->addWidget(fields[c], 1, c);
    }
    config->addWidget(grdColumns, 2, 0, 1, 5);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {cmdConfigAdd, cmdConfigEdit, cmdConfigSave, cmdConfigDelete})
        buttons->addWidget(b);
    config->addLayout(buttons, 3, 0, 1, 5);
    auto* grid = new QGridLayout(this);
    grid->addWidget(MakeLabel(this, "Grid Name"), 0, 0);
    grid->addWidget(txtName, 0, 1);
    grid->addWidget(MakeLabel(this, "# of Rows"), 0, 2);
    grid->addWidget(txtRows, 0, 3);
    grid->addWidget(framConfig, 1, 0, 1, 4);
    grid->addWidget(Label7, 2, 0, 1, 4);
    grid->addLayout(BottomStrip(bttnCancel, bttnFinish), 3, 0, 1, 4);

    Handle("Form_Load", [this] {
        cboDataType->addItems({"Limited Text", "Decimal", "Integer", "Currency"});
        cboDataType->model()->sort(0);
        // Undoes the selection that adding the first item made, so that FirstEmptyField can tell
        // that no type has been picked.
        cboDataType->setCurrentIndex(-1);
        cboAlign->addItems({"0) Left", "1) Right", "2) Center"});
        cboAlign->setCurrentIndex(-1);
        SetConfigMode("load");
    });
    MakePickOnly(cboDataType);
    MakePickOnly(cboAlign);
    txtDefaultVal->installEventFilter(this);
    for (QLineEdit* e : {txtName, txtRows, txtDBName, txtMaxChars})
        e->installEventFilter(this);

    connect(cmdConfigAdd, &QPushButton::clicked, this, [this] { Handle("cmdConfigAdd_Click", [this] { cmdConfigAdd_Click(); }); });
    connect(cmdConfigSave, &QPushButton::clicked, this, [this] { Handle("cmdConfigSave_Click", [this] { cmdConfigSave_Click(); }); });
    connect(cmdConfigEdit, &QPushButton::clicked, this, [this] { Handle("cmdConfigEdit_Click", [this] { SetConfigMode("edit"); }); });
    connect(cmdConfigDelete, &QPushButton::clicked, this,
            [this] { Handle("cmdConfigDelete_Click", [this] { cmdConfigDelete_Click(); }); });
    // Copies the clicked row into the fields, where Edit can then open it. A text that is not in a
    // combo's list gives index -1, which leaves that combo blank.
    connect(grdColumns, &QTableWidget::cellClicked, this, [this](int row, int) {
        Handle("grdColumns_Click", [this, row] {
            txtDBName->setText(common::FromAnsi(Cell(row, 0)));
            cboDataType->setCurrentIndex(cboDataType->findText(common::FromAnsi(Cell(row, 1))));
            txtMaxChars->setText(common::FromAnsi(Cell(row, 2)));
            cboAlign->setCurrentIndex(cboAlign->findText(common::FromAnsi(Cell(row, 3))));
            txtDefaultVal->setText(common::FromAnsi(Cell(row, 4)));
        });
    });
    connect(cboDataType, qOverload<int>(&QComboBox::activated), this, [this] {
        Handle("cboDataType_Click", [this] {
            // Only Limited Text has a character limit, preset to 35. For the other types the field
            // is emptied and made read-only, and FirstEmptyField does not ask for it.
            const bool limited = cboDataType->currentText() == "Limited Text";
            txtMaxChars->setReadOnly(!limited);
            txtMaxChars->setStyleSheet(limited ? "background: white;" : "background: #FFFFC0;");
            txtMaxChars->setText(limited ? "35" : "");
        });
    });
    connect(txtDefaultVal, &QLineEdit::editingFinished, this,
            [this] { Handle("txtDefaultVal_Validate", [this] { txtDefaultVal_Validate(); }); });
    connect(bttnFinish, &QPushButton::clicked, this, [this] { Handle("bttnFinish_Click", [this] { bttnFinish_Click(); }); });
    ConnectCancel(bttnCancel, "bttnCancel_Click");
}

// Applies one colour and one lock state to all five fields. Line edits become read-only, so their
// text can still be selected; a QComboBox has no such mode and is disabled instead.
void frmGridWiz::ConfigLock(long long colour, bool locked) {
    // Colours are kept &HBBGGRR; the style sheet wants #RRGGBB.
    const QString css = QString("background: #%1%2%3;")
                            .arg(colour & 0xFF, 2, 16, QChar('0'))
                            .arg((colour >> 8) & 0xFF, 2, 16, QChar('0'))
                            .arg((colour >> 16) & 0xFF, 2, 16, QChar('0'));
    for (QWidget* w : std::initializer_list<QWidget*>{cboDataType, cboAlign, txtDBName, txtDefaultVal, txtMaxChars}) {
        w->setStyleSheet(css);
        if (auto* e = qobject_cast<QLineEdit*>(w))
            e->setReadOnly(locked);
        else
            w->setEnabled(!locked);
    }
}

// "load" allows only Add, "browse" allows Add, Edit and Delete, and "add" and "edit" allow only
// Save. Finish is not disabled here; it checks configMode_ itself.
void frmGridWiz::SetConfigMode(const std::string& mode) {
    configMode_ = mode;
    auto buttons = [this](bool add, bool edit, bool save, bool del) {
        cmdConfigAdd->setEnabled(add);
        cmdConfigEdit->setEnabled(edit);
        cmdConfigSave->setEnabled(save);
        cmdConfigDelete->setEnabled(del);
    };
    if (mode == "load" || mode == "browse") {
        ConfigLock(kLockedColour, true);
        buttons(true, mode == "browse", false, mode == "browse");
    } else if (mode == "add" || mode == "edit") {
        ConfigLock(kOpenColour, false);
        buttons(false, false, true, false);
        // Adding starts from blank fields, while editing keeps what the click on the row put
        // there.
        if (mode == "add") {
            txtDBName->clear();
            cboDataType->setCurrentIndex(-1);
            txtMaxChars->clear();
            cboAlign->setCurrentIndex(-1);
            txtDefaultVal->clear();
        }
    }
}

// A table cell has no item until SetRow has filled it, so a missing item reads as empty text and
// callers need no null check.
std::string frmGridWiz::Cell(int row, int col) const {
    const QTableWidgetItem* item = grdColumns->item(row, col);
    return item ? common::ToAnsi(item->text()) : std::string();
}

// Needs at least five entries in fields, in the order of the captions. The table takes ownership
// of each new item and deletes the one it replaces.
void frmGridWiz::SetRow(int row, const std::vector<std::string>& fields) {
    for (int c = 0; c < 5; ++c)
        grdColumns->setItem(row, c, new QTableWidgetItem(common::FromAnsi(fields[static_cast<std::size_t>(c)])));
}

// True only for a single row whose first four cells are blank. The default value is left out
// because it is optional.
bool frmGridWiz::ColumnsEmpty() const {
    return grdColumns->rowCount() == 1 && Cell(0, 0).empty() && Cell(0, 1).empty() && Cell(0, 2).empty() &&
           Cell(0, 3).empty();
}

void frmGridWiz::cmdConfigAdd_Click() {
    if (txtName->text().isEmpty())
        return Say(this, "First, you must name the grid");
    if (txtRows->text().trimmed().isEmpty())
        return Say(this, "First, you must enter the row count");
    if (txtRows->text().trimmed() == "1" && !txtName->text().trimmed().isEmpty())
        return SingleRowOffer();
    SetConfigMode("add");
    txtDBName->setFocus();
}

void frmGridWiz::SingleRowOffer() {
    if (common::MsgBox("Single-row grids are typically used to create fields where each character is separated. \r\n"
                       "If this is so, you probably don't care about column names. If you are making such a field "
                       "then\r\nclick on YES and enter the number of characters. Otherwise, click on NO.",
                       common::MsgButtons::YesNo, common::MsgIcon::Information, "Are you making a single-row grid?", 1,
                       this) != common::MsgAnswer::Yes)
        return;
    const auto typed = common::InputBox("Please enter the number of characters which must be separated.",
                                        "Character Field Option Selected", "0", false, this);
    // No answer counts as 0, and the test below then leaves the table as it is.
    const double count = typed ? common::Val(common::ToAnsi(*typed)) : 0;
    if (count <= 0)
        return;
    const int n = common::CInt(count);
    // For 3 characters and an empty table, col1 goes into the blank row 0, and col2 and col3 are
    // inserted as rows 1 and 2. With columns already there, all the new rows go after them.
    for (int i = 1; i <= n; ++i) {
        int row = 0;
        if (!ColumnsEmpty()) {
            row = grdColumns->rowCount();
            grdColumns->insertRow(row);
        }
        SetRow(row, {"col" + std::to_string(i), "Limited Text", "1", "2) Center", ""});
    }
}

void frmGridWiz::cmdConfigSave_Click() {
    if (const auto [empty, caption] = FirstEmptyField(); empty) {
        // The box says which field is missing, and the caret waits there once the box has gone, shown
        // as the keyboard shows it: a picking list draws its focus frame only then.
        Say(this, QStringLiteral("Please complete all fields first: ") + caption, "Not so fast. . .");
        setAttribute(Qt::WA_KeyboardFocusChange);
        empty->setFocus(Qt::TabFocusReason);
        return;
    }
    const std::vector<std::string> fields = {common::ToAnsi(txtDBName->text()), TextOf(cboDataType),
                                             common::ToAnsi(txtMaxChars->text()), TextOf(cboAlign),
                                             common::ToAnsi(txtDefaultVal->text())};
    // An edit overwrites the selected row, or row 0 when none is selected. In "add" mode this
    // value is replaced: row 0 if the table is still blank, otherwise a new row at the end.
    int row = grdColumns->currentRow() < 0 ? 0 : grdColumns->currentRow();
    if (configMode_ == "add") {
        row = 0;
        if (!ColumnsEmpty()) {
            row = grdColumns->rowCount();
            grdColumns->insertRow(row);
        }
    }
    SetRow(row, fields);
    SetConfigMode("browse");
}

void frmGridWiz::cmdConfigDelete_Click() {
    // The last row is blanked rather than removed, because ColumnsEmpty looks for one blank row
    // and would not recognise a table with none.
    if (grdColumns->rowCount() == 1)
        SetRow(0, {"", "", "", "", ""});
    else
        grdColumns->removeRow(grdColumns->currentRow() < 0 ? 0 : grdColumns->currentRow());
    SetConfigMode("browse");
}

// Checks from left to right and returns the first gap together with its caption, or two nulls when
// all is filled in. The default value may stay blank.
std::pair<QWidget*, const char*> frmGridWiz::FirstEmptyField() const {
    const bool limited = cboDataType->currentText() == "Limited Text";
    if (txtDBName->text().trimmed().isEmpty())
        return {txtDBName, kColumnCaptions[0]};
    if (cboDataType->currentText().trimmed().isEmpty())
        return {cboDataType, kColumnCaptions[1]};
    if (limited && txtMaxChars->text().trimmed().isEmpty())
        return {txtMaxChars, kColumnCaptions[2]};
    if (cboAlign->currentText().trimmed().isEmpty())
        return {cboAlign, kColumnCaptions[3]};
    return {nullptr, nullptr};
}

bool frmGridWiz::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn) {
        // A click puts the caret where it lands once the focus is in, so the whole text is selected
        // after it: a pre-filled entry is replaced by what is typed, not added to.
        for (QLineEdit* e : {txtName, txtRows, txtDBName, txtMaxChars})
            if (watched == e)
                QTimer::singleShot(0, e, [e] { e->selectAll(); });
    }
    if (watched == txtDefaultVal && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const QString t = key->text();
        // Keys that produce no text, such as the arrows, are let through, as are Backspace, F1 and
        // Escape.
        if (!t.isEmpty() && t != "\b" && key->key() != Qt::Key_F1 && key->key() != Qt::Key_Escape) {
            const QString type = cboDataType->currentText();
            const bool digit = t.size() == 1 && t[0].isDigit();
            // Returning true swallows the key. "." is stopped for Integer but passes for Decimal
            // and Currency; Limited Text takes whatever is typed.
            if ((type == "Integer" && !digit) || ((type == "Decimal" || type == "Currency") && !digit && t != "."))
                return true;
        }
    }
    return WizardForm::eventFilter(watched, event);
}

// Rewrites the entry in the form of its type when editing ends: 3.7 becomes "4" for Integer.
// Limited Text, or no type at all, leaves it as typed.
void frmGridWiz::txtDefaultVal_Validate() {
    const QString type = cboDataType->currentText();
    const double v = common::Val(common::ToAnsi(txtDefaultVal->text()));
    if (type == "Decimal")
        txtDefaultVal->setText(common::FromAnsi(common::NumberText(static_cast<float>(v))));
    else if (type == "Integer")
        txtDefaultVal->setText(QString::number(Round(v)));
    else if (type == "Currency") {
        char buf[64];
        // Rounds to whole hundredths before printing: 2.567 gives 256.7, then 257, and is shown as
        // "2.57".
        std::snprintf(buf, sizeof buf, "%.2f", static_cast<double>(Round(v * 100)) / 100.0);
        txtDefaultVal->setText(buf);
    }
}

void frmGridWiz::bttnFinish_Click() {
    WriteNoShowKey("ForGridBox");
    // The name is cleaned before it is tested, so a name of which nothing remains is caught below.
    // The field shows the cleaned form, which is also the one stored.
    std::string name = common::ToAnsi(txtName->text());
    txtName->setText(common::FromAnsi(common::CleanTableName(name, true)));
    // In these modes the fields may hold a column that is not yet in the table, and the loops
    // below read only the table.
    if (configMode_ == "edit" || configMode_ == "add")
        return Say(this, "Please save the last edited column");
    if (txtName->text().isEmpty())
        return Say(this, "First, you must name the grid");
    if (txtRows->text().trimmed().isEmpty())
        return Say(this, "First, you must enter the row count");
    if (ColumnsEmpty())
        return Say(this, "First, you must create a column");
    const int cols = grdColumns->rowCount();
    // Column fields become cell lists of the page text, whose entries "|" separates.
    for (int j = 0; j < cols; ++j)
        for (int c : {0, 2, 4})
            if (common::RefuseReservedValue(Cell(j, c), true))
                return;
    const int rows = common::StrictInt16(common::ToAnsi(txtRows->text()));
    // The grid is sized as the canvas sizes it, from the drawn corners in either direction.
    const long long w = Round(std::abs(corner2_.x() - corner1_.x()) * double(common::TwipsPerPixel));
    const long long h = Round(std::abs(corner2_.y() - corner1_.y()) * double(common::TwipsPerPixel));
    ActiveWizard& r = *CurrentWizard();
    r.TableName = common::ToAnsi(txtName->text());
    r.NumRows = rows;
    r.NumCols = cols;
    // Each entry gets its bar in front, so a list begins with one: "|a|b".
    auto add = [](std::string& list, const std::string& entry) { list += "|" + entry; };
    // Cells go in row by row, and every list gets one entry per cell, so the same position in each
    // list means the same cell. With two rows and two columns, Tag is "|1~1|1~2|2~1|2~2". The
    // divisions by rows and cols are inside the loops, so a count of zero never reaches them.
    for (int i = 1; i <= rows; ++i)
        for (int j = 1; j <= cols; ++j) {
            // The column's definition sits in table row j - 1 and is repeated for every grid row
            // i.
            const int row = j - 1;
            add(r.ColName, Cell(row, 0));
            add(r.ColDataType, Cell(row, 1).substr(0, 1));
            add(r.ColMaxChars, Cell(row, 2));
            add(r.Aligns, Cell(row, 3).substr(0, 1));
            add(r.CellValue, Cell(row, 4));
            // With w at 1000 and 3 columns, the lefts are 0, 333 cut to 330, and 667 cut to 660.
            add(r.CellLefts, std::to_string(Floor15(Round(double(w) * (j - 1) / cols))));
            add(r.CellTops, std::to_string(Floor15(Round(double(h) * (i - 1) / rows))));
            add(r.CellHeights, std::to_string(Floor15(Round(double(h) / rows)) + 15));
            // The added 15 makes neighbours overlap by about a pixel: for 1000 over 3 columns the
            // width is 330 + 15 = 345, so the first cell ends at 345 while the second starts at
            // 330.
            add(r.CellWidths, std::to_string(Floor15(Round(double(w) / cols)) + 15));
            add(r.FontNames, "Arial");
            add(r.FontSizes, "8");
            add(r.Tag, std::to_string(i) + "~" + std::to_string(j));
            add(r.Tip, "Row" + std::to_string(i) + ",Col" + std::to_string(j));
            add(r.Formula, "0");
            add(r.CellColors, "12910591");
        }
    // This form has no check box for the setting; a grid is always stored as repeating.
    r.IsRepeatingField = 1;
    done(QDialog::Accepted);
}

} // namespace designer
