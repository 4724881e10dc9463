/*
 * Builds a push button's command list as rows of task text and turns them, with the caption, into
 * the formula that CurrentWizard() carries back. Picking a command either sets up the parameter
 * boxes of the task page or opens a parameter page, whose result returns as text in txtParam. Add
 * To List then composes one task from the command and its parameters, and the rows can be moved or
 * deleted. The table keeps at least one row; a single empty row stands for an empty list. Finish
 * works only on the task page and writes nothing to the shared object until its checks have
 * passed.
 */
#include "designer/wizards/frmButtonWiz.h"

#include "common/dialogs/Dialogs.h"
#include "common/text/Text.h"
#include "common/text/ValueRules.h"
#include "common/text/WorkingFolder.h"
#include "designer/document/ActiveDocument.h"
#include "designer/elements/ActivePage.h"
#include "designer/support/ShellLists.h"
#include "designer/wizards/ActiveWizard.h"
#include "designer/wizards/ButtonTasks.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QVBoxLayout>

namespace designer {

frmButtonWiz::frmButtonWiz(ActiveDocument& document, QWidget* owner)
    : WizardForm("frmButtonWiz", "Button Wizard", 9990, 6615, owner), document_(document) {
    // Replaces the answers of an earlier wizard. bttnFinish_Click writes through this pointer
    // without testing it.
    CurrentWizard() = std::make_unique<ActiveWizard>();
    txtCaption = new QLineEdit(this);
    txtCaption->setObjectName("txtCaption");
    SSTab1 = new QStackedWidget(this);
    SSTab1->setObjectName("SSTab1");

    auto* tasks = new QWidget(SSTab1);
    auto* taskLayout = new QVBoxLayout(tasks);
    taskLayout->addWidget(new QLabel("Please select the button's commands in the order that you want them done.", tasks));
    cboTask = new QComboBox(tasks);
    cboTask->setObjectName("cboTask");
    txtDescription = new QPlainTextEdit(tasks);
    txtDescription->setObjectName("txtDescription");
    txtDescription->setReadOnly(true);
    cboParam = new QComboBox(tasks);
    cboParam->setObjectName("cboParam");
    cboParam->setEditable(true);
    cboParam->setInsertPolicy(QComboBox::NoInsert);
    txtParam = new QLineEdit(tasks);
    txtParam->setObjectName("txtParam");
    cboParam2 = new QComboBox(tasks);
    cboParam2->setObjectName("cboParam2");
    cboParam2->setEditable(true);
    cboParam2->setInsertPolicy(QComboBox::NoInsert);
    cmdAdd = MakeButton(tasks, "cmdAdd", "Add To List");
    pctTasks = new QWidget(tasks);
    pctTasks->setObjectName("pctTasks");
    // The table starts with one row and no item in it. RowText reads the missing item as empty
    // text, which the add, delete and Finish handlers take to mean that there are no tasks yet.
    LstTasks = new QTableWidget(1, 1, pctTasks);
    LstTasks->setObjectName("LstTasks");
    LstTasks->horizontalHeader()->hide();
    LstTasks->verticalHeader()->hide();
    LstTasks->horizontalHeader()->setStretchLastSection(true);
    LstTasks->setEditTriggers(QAbstractItemView::NoEditTriggers);
    LstTasks->setCurrentCell(0, 0);
    (new QVBoxLayout(pctTasks))->addWidget(LstTasks);
    cmdUp = MakeButton(tasks, "cmdUp", "Move Task Up");
    cmdDown = MakeButton(tasks, "cmdDown", "Move Task Down");
    cmdTaskDelete = MakeButton(tasks, "cmdTaskDelete", "Delete Selected Line Item");
    taskLayout->addWidget(cboTask);
    taskLayout->addWidget(txtDescription);
    auto* params = new QHBoxLayout;
    params->addWidget(cboParam);
    params->addWidget(txtParam);
    params->addWidget(cboParam2);
    params->addWidget(cmdAdd);
    taskLayout->addLayout(params);
    taskLayout->addWidget(pctTasks);
    auto* moves = new QHBoxLayout;
    moves->addWidget(cmdUp);
    moves->addWidget(cmdDown);
    moves->addWidget(cmdTaskDelete);
    taskLayout->addLayout(moves);
    SSTab1->addWidget(tasks);

    // Pages 1 .. 11 assemble the parameters of their commands; page 12 stays empty.
    for (int p = 1; p <= 11; ++p) {
        // The task page was added first and has index 0, so parameter page p lands on index p.
        // ShowPage and EnterParameterPage use the same number, so pages must be added in this
        // order without gaps.
        auto* page = new QWidget(SSTab1);
        page->setObjectName(QString("Page%1").arg(p));
        auto* layout = new QVBoxLayout(page);
        BuildParameterPage(p, page, layout);
        auto* cancel = MakeButton(page, "cmdCancel", "Cancel");
        // Index counts from 0 while the pages count from 1: the Cancel button of page 1 carries 0
        // and that of page 11 carries 10.
        cancel->setProperty("Index", p - 1);
        cmdCancel.push_back(cancel);
        layout->addWidget(cancel);
        layout->addStretch();
        SSTab1->addWidget(page);
        connect(cancel, &QPushButton::clicked, this, [this] { Handle("cmdCancel_Click", [this] { ShowPage(0); }); });
    }
    SSTab1->addWidget(new QWidget(SSTab1));

    auto* note = new QLabel("To change other features of this Push Button object, please double-click on it in the main window.", this);
    QFont italic = note->font();
    italic.setItalic(true);
    note->setFont(italic);
    MakeHelpButton();
    bttnCancel = MakeButton(this, "bttnCancel", "Cancel");
    bttnFinish = MakeButton(this, "bttnFinish", "&Finish");
    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel("Button Caption", this), 0, 0);
    grid->addWidget(txtCaption, 0, 1);
    grid->addWidget(SSTab1, 1, 0, 1, 2);
    grid->addWidget(note, 2, 0, 1, 2);
    auto* strip = new QHBoxLayout;
    strip->addStretch();
    strip->addWidget(bttnHelp);
    strip->addWidget(bttnCancel);
    strip->addWidget(bttnFinish);
    grid->addLayout(strip, 3, 0, 1, 2);

    Handle("Form_Load", [this] {
        ShowPage(0);
        ComboItems words(*cboTask);
        FillCommandList(words);
        cboTask->setCurrentIndex(-1);
        SetTaskParams(0);
    });
    MakePickOnly(cboTask);
    connect(SSTab1, &QStackedWidget::currentChanged, this,
            [this](int page) { Handle("SSTab1_Click", [this, page] { bttnFinish->setEnabled(page == 0); }); });
    // The activated signal comes from a pick by the user, not from setCurrentIndex. Clearing the
    // command box after an add therefore does not run cboTask_Click.
    connect(cboTask, qOverload<int>(&QComboBox::activated), this, [this] { Handle("cboTask_Click", [this] { cboTask_Click(); }); });
    connect(cmdAdd, &QPushButton::clicked, this, [this] {
        try {
            cmdAdd_Click();
        } catch (const std::exception& e) {
            // No task is added and the boxes keep what was typed.
            common::MsgBox(common::FromAnsi(e.what()), common::MsgButtons::OK, common::MsgIcon::Information, "5", 1, this);
        }
    });
    connect(cmdTaskDelete, &QPushButton::clicked, this, [this] { Handle("cmdTaskDelete_Click", [this] { cmdTaskDelete_Click(); }); });
    connect(cmdUp, &QPushButton::clicked, this, [this] { Handle("cmdUp_Click", [this] { AlterList("up"); }); });
    connect(cmdDown, &QPushButton::clicked, this, [this] { Handle("cmdDown_Click", [this] { AlterList("down"); }); });
    connect(bttnFinish, &QPushButton::clicked, this, [this] { Handle("bttnFinish_Click", [this] { bttnFinish_Click(); }); });
    ConnectCancel(bttnCancel, "bttnCancel_Click");
}

// Finish is set here as well as in the currentChanged handler, because that signal stays silent
// when the page is already showing, and because Form_Load calls this before the signal is
// connected.
void frmButtonWiz::ShowPage(int page) {
    SSTab1->setCurrentIndex(page);
    bttnFinish->setEnabled(page == 0);
}

// Each row keeps its task as written beside the text it shows.
std::string frmButtonWiz::RowText(int row) const {
    const QTableWidgetItem* item = LstTasks->item(row, 0);
    return item ? common::ToAnsi(item->data(Qt::UserRole).toString()) : std::string();
}

// The cell shows the readable form while the user role holds the task as composed. RowText reads
// only the latter, so moving rows and building the formula never depend on the shown text. The
// table owns the new item and deletes the one it replaces.
void frmButtonWiz::SetRowText(int row, const std::string& text) {
    auto* item = new QTableWidgetItem(common::FromAnsi(TaskAsShown(text)));
    item->setData(Qt::UserRole, common::FromAnsi(text));
    LstTasks->setItem(row, 0, item);
}

std::vector<std::string> frmButtonWiz::Tasks() const {
    std::vector<std::string> rows;
    for (int r = 0; r < LstTasks->rowCount(); ++r)
        rows.push_back(RowText(r));
    return rows;
}

// Layout 0 hides the three parameter boxes, 1 shows the text box alone and 2 the first list alone,
// both at full width. Layout 3 puts the first list beside the text box and 4 puts the two lists
// side by side, at half width. Any other number changes nothing. The widths and the height are
// given in twips and divided down to pixels.
void frmButtonWiz::SetTaskParams(int layout) {
    if (layout < 0 || layout > 4)
        return;
    cboParam->setVisible(layout >= 2);
    txtParam->setVisible(layout == 1 || layout == 3);
    cboParam2->setVisible(layout == 4);
    const int wide = 7100 / common::TwipsPerPixel, half = 3500 / common::TwipsPerPixel;
    cboParam->setFixedWidth(layout == 2 ? wide : half);
    txtParam->setFixedWidth(layout == 1 ? wide : half);
    cboParam2->setFixedWidth(half);
    txtDescription->setFixedHeight(1230 / common::TwipsPerPixel);
}

// Lists just the pages that report IsAddPage, under their numbers counted from 1. The decompressed
// size travels as item data, and cmdAdd_Click later puts it into the task.
void frmButtonWiz::GetHiddenPages() {
    StoredPages& pages = document_.Pages();
    for (int n = 1; n <= pages.Count(); ++n)
        if (pages.Item(n).IsAddPage())
            cboParam->addItem("Page " + QString::number(n), QVariant::fromValue<qlonglong>(pages.Item(n).DecompressedSize()));
}

// Empties and hides the parameter boxes first, so nothing entered for the previous command can
// slip into the next task. The description is looked up under the command word with its line
// breaks taken out, while the later comparisons use the word as it stands.
void frmButtonWiz::cboTask_Click() {
    for (QComboBox* box : {cboParam, cboParam2}) {
        box->clear();
        box->setEditText(QString());
        box->hide();
    }
    txtParam->clear();
    txtParam->hide();
    const std::string word = TextOf(cboTask);
    std::string tag = word;
    for (std::size_t at = tag.find("\r\n"); at != std::string::npos; at = tag.find("\r\n"))
        tag.erase(at, 2);
    txtDescription->setPlainText(common::FromAnsi(common::GetCommandsValue(tag)));
    if (const int page = ParameterPage(word)) {
        // The parameter page delivers its result into txtParam, so the task page is prepared with
        // that box alone before the other page comes to the front.
        SetTaskParams(1);
        ShowPage(page);
        EnterParameterPage(page, word);
        return;
    }
    // The cast is not checked at run time; the document's current page must really be an
    // ActivePage.
    ActivePage& page = static_cast<ActivePage&>(document_.Page());
    ComboItems first(*cboParam), second(*cboParam2);
    if (word == "AppendText" || word == "InsertText" || word == "InsertDate" || word == "InsertTime")
        page.PageControls().ListDataEntryObjects(first, 1, 1);
    else if (word == "InsertDropDownList")
        page.PageControls().ListComboBoxes(first);
    else if (word == "HideButton" || word == "RevealPushButton") {
        if (word == "RevealPushButton")
            cboParam->addItem("THIS_BUTTON"); // replaced at once by the captions
        page.PageControls().ListPushButtons(first);
        // The button being created is offered under the caption typed so far. The entry is a copy,
        // so a later change of the caption does not reach it.
        if (word == "HideButton")
            cboParam->addItem(txtCaption->text());
    } else if (word == "GridClear") {
        const auto& grids = page.Surface().grd();
        for (int i = 1; i <= grids.UBound(); ++i)
            if (grids.IsLoaded(i))
                cboParam->addItem(common::FromAnsi(grids(i).GridName));
    } else if (InsertsContinuationPage(word))
        GetHiddenPages();
    else if (word == "PageGoToNumber")
        for (int n = 1; n <= document_.Pages().Count(); ++n)
            cboParam->addItem(QString::number(n));
    else if (word == "MenuViewZoom")
        cboParam->addItems({"50", "75", "100", "125", "150", "175", "200"});
    if (word == "InsertDate")
        for (const std::string& e : DateFormatEntries())
            second.AddItem(e);
    if (word == "InsertTime")
        for (const std::string& e : TimeFormatEntries())
            second.AddItem(e);
    // Qt makes the first entry current when an empty combo box is filled. Resetting both boxes
    // ensures that a parameter is there only because the user entered it.
    cboParam->setCurrentIndex(-1);
    cboParam2->setCurrentIndex(-1);
    SetTaskParams(TaskLayout(word));
}

void frmButtonWiz::cmdAdd_Click() {
    const std::string word = TextOf(cboTask);
    if (common::Trim(word).empty()) {
        common::MsgBox("First you must select a command", common::MsgButtons::OK, common::MsgIcon::Critical,
                       "Not so fast . . .", 1, this);
        return;
    }
    const std::string p1 = TextOf(cboParam), text = common::ToAnsi(txtParam->text()), p2 = TextOf(cboParam2);
    // A "|" would start a task of its own when the list runs; a tag would break the page text.
    for (const std::string* value : {&p1, &text, &p2})
        if (common::RefuseReservedValue(*value, true))
            return;
    std::string size;
    if (InsertsContinuationPage(word)) {
        // The size comes from the item data that GetHiddenPages attached. Without a current entry
        // there is none, and the exception reaches the Add button's own handler, which shows the
        // text and leaves the list as it was.
        const QVariant data = cboParam->currentIndex() >= 0 ? cboParam->itemData(cboParam->currentIndex()) : QVariant();
        if (!data.isValid())
            throw std::runtime_error("Please pick the continuation page from the list.");
        size = std::to_string(data.toLongLong());
    }
    const std::string task = ComposeTask(word, p1, text, p2, size);
    // The first task goes into the empty row that stands for an empty list; inserting there would
    // leave a blank task in front of it.
    if (LstTasks->rowCount() == 1 && RowText(0).empty())
        SetRowText(0, task);
    else {
        LstTasks->insertRow(LstTasks->rowCount());
        SetRowText(LstTasks->rowCount() - 1, task);
    }
    cboTask->setCurrentIndex(-1);
    if (cboResult)
        cboResult->setCurrentIndex(-1);
    txtDescription->clear();
    txtParam->clear();
    cboParam->setEditText(QString());
    cboParam2->setEditText(QString());
    LstTasks->setCurrentCell(LstTasks->rowCount() - 1, 0);
}

void frmButtonWiz::cmdTaskDelete_Click() {
    const int rows = LstTasks->rowCount(), current = LstTasks->currentRow();
    if (rows == 1 && common::Trim(RowText(current < 0 ? 0 : current)).empty()) {
        common::MsgBox("First you must select a command", common::MsgButtons::OK, common::MsgIcon::Critical,
                       "Not so fast . . .", 1, this);
        return;
    }
    if (current <= 0 && rows == 1) {
        SetRowText(0, "");
        return;
    }
    if (current > 0) {
        LstTasks->removeRow(current);
        return;
    }
    if (current == 0 && rows > 1) {
        // The top row is deleted by copying the later rows up by one and dropping the last: A, B,
        // C becomes B, C, C and then B, C. The current cell stays on row 0.
        for (int r = 0; r + 1 < rows; ++r)
            SetRowText(r, RowText(r + 1));
        LstTasks->removeRow(rows - 1);
    }
}

// Swaps the current task with its neighbour and keeps it current, so repeated clicks carry it
// along. With A, B, C and row 1 current, "up" gives B, A, C and row 0. Any other word means down.
// An empty row, or a move beyond either end, is ignored.
void frmButtonWiz::AlterList(const std::string& direction) {
    const int current = LstTasks->currentRow();
    if (current < 0 || RowText(current).empty())
        return;
    const int other = direction == "up" ? current - 1 : current + 1;
    if (other < 0 || other >= LstTasks->rowCount())
        return;
    const std::string moved = RowText(current);
    SetRowText(current, RowText(other));
    SetRowText(other, moved);
    LstTasks->setCurrentCell(other, 0);
}

void frmButtonWiz::bttnFinish_Click() {
    if (LstTasks->rowCount() == 1 && RowText(0).empty()) {
        common::MsgBox("This button needs a purpose. Please assign it a task.", common::MsgButtons::OK,
                       common::MsgIcon::Information, "Not So Fast . . .", 1, this);
        return;
    }
    const std::string caption = common::ToAnsi(txtCaption->text());
    // The caption is written into the page text.
    if (common::RefuseReservedValue(caption))
        return;
    ActiveWizard& w = *CurrentWizard();
    w.Caption = caption;
    w.Formula = AssembleFormula(Tasks());
    done(QDialog::Accepted);
}

} // namespace designer
