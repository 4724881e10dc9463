// The button wizard's parameter pages: each assembles the parameter text of one command and hands it
// back to the task page's text box.
#include "common/dialogs/Dialogs.h"
#include "common/text/TagText.h"
#include "common/text/Text.h"
#include "common/text/WorkingFolder.h"
#include "designer/document/ActiveDocument.h"
#include "designer/elements/ActivePage.h"
#include "designer/support/Catalogues.h"
#include "designer/support/ShellLists.h"
#include "designer/wizards/CalculationFormula.h"
#include "designer/wizards/frmButtonWiz.h"

#include <QCompleter>
#include <QKeyEvent>
#include <QRegularExpressionValidator>
#include <algorithm>

namespace designer {

namespace {

// The title font starts from the label's own font, so it grows with the font in use: a size of 9
// points becomes 13, in bold.
QLabel* PageTitle(QWidget* page, const QString& text) {
    auto* title = new QLabel(text, page);
    QFont big = title->font();
    big.setBold(true);
    big.setPointSize(big.pointSize() + 4);
    title->setFont(big);
    title->setAlignment(Qt::AlignCenter);
    return title;
}

// The read-only memos show a command's description and the editable ones take a formula or
// message. The scroll bar stays visible so that longer text is noticed.
QPlainTextEdit* MakeMemo(QWidget* page, const char* name, bool readOnly) {
    auto* memo = new QPlainTextEdit(page);
    memo->setObjectName(name);
    memo->setReadOnly(readOnly);
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    return memo;
}

// Adds at the end of the memo, wherever the cursor stands. Replacing the whole plain text also
// clears the undo history, so an inserted reference or function cannot be undone with the
// keyboard.
void Append(QPlainTextEdit* memo, const std::string& text) {
    memo->setPlainText(memo->toPlainText() + common::FromAnsi(text));
}

// The box is emptied first because the page is entered again whenever its command is picked;
// otherwise the functions would be listed twice. No entry stays current, which GridFieldPick
// relies on to tell whether a function was chosen.
void FillFunctions(QComboBox* box) {
    box->clear();
    ComboItems items(*box);
    for (const std::string& line : ArithmeticFunctionLines())
        items.AddItem(line);
    box->setCurrentIndex(-1);
}

// A label and its box on one line.
template <class Box> Box* Labelled(QVBoxLayout* layout, QWidget* page, const QString& label, Box* box) {
    // The row layout is handed to the page's layout, which owns it from then on. The box comes
    // back with its own type, so a caller can create it, label it and store it in a member in one
    // expression.
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(label, page));
    row->addWidget(box, 1);
    layout->addLayout(row);
    return box;
}

QComboBox* PickOnly(QWidget* page, const char* name) {
    QComboBox* box = MakeCombo(page, name, false);
    WizardForm::MakePickOnly(box);
    return box;
}

// Replaces the entries and leaves none current. Qt would otherwise select the first one, and the
// tests for empty boxes on OK would take it for an answer.
void Refill(QComboBox* box, const QStringList& items) {
    box->clear();
    box->addItems(items);
    box->setCurrentIndex(-1);
}

// ItemList over a list box whose entries each carry a check box.
class CheckItems : public ItemList {
public:
    // Only a reference is kept, so the list box must outlive this adapter. The callers use it as a
    // local object while a list is being filled.
    explicit CheckItems(QListWidget& list) : list_(list) {}
    void Clear() override { list_.clear(); }
    void AddItem(const std::string& item) override {
        // An item constructed with a list as its parent inserts itself at the end, and the list
        // owns it; a further addItem is not needed.
        auto* entry = new QListWidgetItem(common::FromAnsi(item), &list_);
        entry->setFlags(entry->flags() | Qt::ItemIsUserCheckable);
        // An explicit check state is needed as well as the flag, because Qt draws no check box for
        // an item without one.
        entry->setCheckState(Qt::Unchecked);
    }

private:
    QListWidget& list_;
};

// The validator limits the characters, not the form: a signed box accepts "-" at any place and
// both kinds can be empty. NumberOf reduces the text to a number when the page is saved. The
// validator belongs to the box and is deleted with it.
QLineEdit* NumberBox(QWidget* page, const char* name, bool signedNumber) {
    auto* box = new QLineEdit(page);
    box->setObjectName(name);
    box->setValidator(
        new QRegularExpressionValidator(QRegularExpression(signedNumber ? "[0-9-]*" : "[0-9]*"), box));
    return box;
}

// The leading number of a box's text in its shortest form: "007" is 7, "-" alone 0.
std::string NumberOf(const QLineEdit* box) {
    // Adding 0.0 turns a negative zero into a plain one, so "-0" is written as 0. The fixed format
    // without decimals keeps large numbers out of exponent notation.
    return QString::number(common::Val(common::ToAnsi(box->text())) + 0.0, 'f', 0).toStdString();
}

// The stop message keeps the separators of the command list out, typed or pasted.
class SeparatorFilter : public QObject {
public:
    // The filter is a child of the box it watches and is deleted with it, so the stored box
    // pointer stays valid as long as the filter lives.
    SeparatorFilter(QPlainTextEdit* box, QWidget* owner) : QObject(box), box_(box), owner_(owner) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::KeyPress)
            return false;
        // The typed character is judged before the box receives it. The text already in the box is
        // checked separately, which catches separators that did not come in as a single key.
        const QString typed = static_cast<QKeyEvent*>(event)->text();
        const bool refused = typed == "|" || typed == "^" || typed == "~";
        if (refused)
            common::MsgBox("This character is prohibited.", common::MsgButtons::OK,
                           common::MsgIcon::Information, "Reserved character", 1, owner_);
        QString text = box_->toPlainText();
        if (text.contains('|') || text.contains('^') || text.contains('~')) {
            common::MsgBox("These characters (''|'', ''^'', ''~'') are prohibited.", common::MsgButtons::OK,
                           common::MsgIcon::Information, "Reserved character", 1, owner_);
            text.remove('|').remove('^').remove('~');
            // Setting the text puts the cursor at the start, so it is moved to the end for typing
            // to go on there.
            box_->setPlainText(text);
            box_->moveCursor(QTextCursor::End);
        }
        // Returning true swallows the key, so the refused character never reaches the box. Other
        // keys pass on as usual, even when the text has just been cleaned.
        return refused;
    }

private:
    QPlainTextEdit* box_;
    QWidget* owner_;
};

std::vector<std::string> Entries(const QComboBox* box) {
    std::vector<std::string> entries;
    for (int i = 0; i < box->count(); ++i)
        entries.push_back(common::ToAnsi(box->itemText(i)));
    return entries;
}

} // namespace

// The case numbers are the page indexes in SSTab1 and must agree with those in EnterParameterPage:
// this method creates a page's controls once, that one fills them when the command is chosen.
// Import and export share one builder, told apart by the flag.
void frmButtonWiz::BuildParameterPage(int page, QWidget* widget, QVBoxLayout* layout) {
    switch (page) {
    case 1:
        BuildCalculatePage(widget, layout);
        break;
    case 2:
        BuildGroupRemovePage(widget, layout);
        break;
    case 3:
        BuildGridCalculatePage(widget, layout);
        break;
    case 4:
        BuildOptionBoxPage(widget, layout);
        break;
    case 5:
        BuildGroupInsertPage(widget, layout);
        break;
    case 6:
        BuildStopConditionPage(widget, layout);
        break;
    case 7:
        BuildPositionPage(widget, layout);
        break;
    case 8:
        BuildEncryptedPostPage(widget, layout);
        break;
    case 9:
    case 10:
        BuildMappingPage(widget, layout, page == 9);
        break;
    case 11:
        BuildVisibilityPage(widget, layout);
        break;
    default:
        break;
    }
}

// The formula grows from picks: a field adds its reference and a function its insert text, both at
// the end of the memo, which can also be edited by hand. OK joins the answer field and the formula
// with "=", so TOTAL and 1+2 give "TOTAL=1+2" in the task page's text box.
void frmButtonWiz::BuildCalculatePage(QWidget* page, QVBoxLayout* layout) {
    layout->addWidget(PageTitle(page, "Set Calculation Formula (Not for Grid Controls)"));
    layout->addWidget(new QLabel("Answer goes into this field:", page));
    cboResult = MakeCombo(page, "cboResult", false);
    MakePickOnly(cboResult);
    layout->addWidget(cboResult);
    txtSCF = MakeMemo(page, "txtSCF", true);
    layout->addWidget(txtSCF);
    txtCalcFormula = MakeMemo(page, "txtCalcFormula", false);
    layout->addWidget(txtCalcFormula);
    auto* picks = new QHBoxLayout;
    picks->addWidget(new QLabel("Function", page));
    // The function box can be typed into; NoInsert keeps the Enter key from adding the typed text
    // to the list.
    cboFunction = MakeCombo(page, "cboFunction", true);
    cboFunction->setInsertPolicy(QComboBox::NoInsert);
    picks->addWidget(cboFunction);
    picks->addWidget(new QLabel("Field", page));
    cboFieldName = MakeCombo(page, "cboFieldName", false);
    MakePickOnly(cboFieldName);
    picks->addWidget(cboFieldName);
    layout->addLayout(picks);
    bttnDone = MakeButton(page, "bttnDone", "OK");
    layout->addWidget(bttnDone);

    connect(cboFieldName, qOverload<int>(&QComboBox::activated), this, [this] {
        Handle("cboFieldName_Click", [this] { Append(txtCalcFormula, Reference(TextOf(cboFieldName))); });
    });
    connect(cboFunction, qOverload<int>(&QComboBox::activated), this,
            [this] { Append(txtCalcFormula, FunctionInsertText(TextOf(cboFunction))); });
    connect(bttnDone, &QPushButton::clicked, this, [this] {
        ShowPage(0);
        const std::string param = TextOf(cboResult) + "=" + common::ToAnsi(txtCalcFormula->toPlainText());
        txtParam->setText(common::FromAnsi(param));
    });
}

void frmButtonWiz::BuildGridCalculatePage(QWidget* page, QVBoxLayout* layout) {
    layout->addWidget(PageTitle(page, "Grid Control Calculation Formula"));
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel("Grid:", page));
    cboGridList = MakeCombo(page, "cboGridList", false);
    MakePickOnly(cboGridList);
    top->addWidget(cboGridList);
    top->addWidget(new QLabel("Answer Cell:", page));
    cboGridResult = MakeCombo(page, "cboGridResult", false);
    MakePickOnly(cboGridResult);
    top->addWidget(cboGridResult);
    layout->addLayout(top);
    txtGridCalcHelp = MakeMemo(page, "txtGridCalcHelp", true);
    layout->addWidget(txtGridCalcHelp);
    auto* picks = new QHBoxLayout;
    picks->addWidget(new QLabel("Field:", page));
    cboGridFieldName = MakeCombo(page, "cboGridFieldName", false);
    MakePickOnly(cboGridFieldName);
    picks->addWidget(cboGridFieldName);
    picks->addWidget(new QLabel("Function:", page));
    cboGridFunction = MakeCombo(page, "cboGridFunction", true);
    cboGridFunction->setInsertPolicy(QComboBox::NoInsert);
    picks->addWidget(cboGridFunction);
    layout->addLayout(picks);
    layout->addWidget(new QLabel("Result:", page));
    txtGridCalcFormula = MakeMemo(page, "txtGridCalcFormula", false);
    layout->addWidget(txtGridCalcFormula);
    layout->addWidget(new QLabel("Feel free to edit the above equation field by hand.", page));
    bttnGridDone = MakeButton(page, "bttnGridDone", "OK");
    layout->addWidget(bttnGridDone);
    // The cells and columns depend on the grid, so these boxes stay disabled until
    // cboGridList_Click has filled the lists for a chosen grid.
    for (QComboBox* box : {cboGridResult, cboGridFieldName, cboGridFunction})
        box->setEnabled(false);

    connect(cboGridList, qOverload<int>(&QComboBox::activated), this,
            [this] { Handle("cboGridList_Click", [this] { cboGridList_Click(); }); });
    connect(cboGridFieldName, qOverload<int>(&QComboBox::activated), this,
            [this] { Handle("cboGridFieldName_Click", [this] { GridFieldPick(true); }); });
    // The function text is appended first, then the field still shown is applied. For a single
    // cell its reference follows the function. For a column entry BuildColumnFormula rewrites the
    // whole memo, including what was just appended. Passing false suppresses the request to select
    // a function, since one has just been picked.
    connect(cboGridFunction, qOverload<int>(&QComboBox::activated), this, [this] {
        Append(txtGridCalcFormula, FunctionInsertText(TextOf(cboGridFunction)));
        GridFieldPick(false);
    });
    // The parameter is the grid, "~", the answer cell, "=" and the formula. Grid ORDERS, cell
    // PRICE (2) and formula 5 give "ORDERS~PRICE (2)=5".
    connect(bttnGridDone, &QPushButton::clicked, this, [this] {
        ShowPage(0);
        const std::string param = TextOf(cboGridList) + "~" + TextOf(cboGridResult) + "=" +
                                  common::ToAnsi(txtGridCalcFormula->toPlainText());
        txtParam->setText(common::FromAnsi(param));
    });
}

// Loads the lists of a parameter page from the document's current page. cboTask_Click calls it on
// each pick of such a command, after the page has been shown. The cast needs the current page to
// be an ActivePage. The description memos are filled by the command word as it was picked.
void frmButtonWiz::EnterParameterPage(int page, const std::string& word) {
    ActivePage& shown = static_cast<ActivePage&>(document_.Page());
    if (page == 1) {
        txtSCF->setPlainText(common::FromAnsi(common::GetCommandsValue(word)));
        for (QComboBox* box : {cboResult, cboFieldName}) {
            ComboItems items(*box);
            shown.PageControls().ListDataEntryObjects(items, 0, 0);
            // Sorting comes before the reset because it moves entries about; afterwards no field
            // is current and the user has to choose one.
            box->model()->sort(0);
            box->setCurrentIndex(-1);
        }
        FillFunctions(cboFunction);
    } else if (page == 3) {
        txtGridCalcHelp->setPlainText(common::FromAnsi(common::GetCommandsValue(word)));
        cboGridList->clear();
        const auto& grids = shown.Surface().grd();
        // The grids are numbered from 1 and the numbers can have gaps, so IsLoaded is asked before
        // an element is used. The buttons and labels further down are walked in the same way.
        for (int i = 1; i <= grids.UBound(); ++i)
            if (grids.IsLoaded(i))
                cboGridList->addItem(common::FromAnsi(grids(i).GridName));
        cboGridList->setCurrentIndex(-1);
        FillFunctions(cboGridFunction);
    } else if (page == 2 || page == 5)
        EnterGroupPage(page == 5, word);
    else if (page == 9 || page == 10)
        EnterMappingPage(page == 9);
    else if (page == 6) {
        txtStopMacro->setPlainText(common::FromAnsi(common::GetCommandsValue(word)));
        for (QComboBox* box : {cboInit, cboComp}) {
            ComboItems items(*box);
            shown.PageControls().ListDataEntryObjects(items, 0, 1);
            // These boxes are editable, so the edit text is emptied along with the selection. The
            // stop condition may compare typed values as well as fields.
            box->setCurrentIndex(-1);
            box->setEditText(QString());
        }
        // The operator's wording goes into the parameter as it stands, so a change here also
        // changes the text that saved commands contain.
        Refill(cboOper, {"equals", "does not equal", "contains", "does not contain"});
        Refill(cboMsg, {"True", "False"});
    } else if (page == 7) {
        ComboItems items(*cboSCPControl);
        shown.PageControls().ListDataEntryObjects(items, 1, 1);
        cboSCPControl->setCurrentIndex(-1);
    } else if (page == 11) {
        CheckItems items(*lstObjects);
        shown.PageControls().ListAllControls(items);
        Refill(cboVisibility, {"Visible", "Invisible"});
        cboVisibility->setEditText(QString());
    } else if (page == 4) {
        QStringList hidden;
        const auto& buttons = shown.Surface().cmd();
        // Only buttons that are set to be hidden are offered, because the option box stands in for
        // them. Their captions, not their numbers, become the parameter.
        for (int i = 1; i <= buttons.UBound(); ++i)
            if (buttons.IsLoaded(i) && buttons(i).ShouldHide())
                hidden << common::FromAnsi(buttons(i).Caption());
        hidden.sort();
        Refill(cboBttnList, hidden);
    } else if (page == 8)
        txtTab8Info->setPlainText(common::FromAnsi(common::GetCommandsValue(word)));
}

// Rebuilds the field and answer lists for the picked grid and enables the boxes that depend on it.
// An empty name returns early and leaves the lists and their state alone.
void frmButtonWiz::cboGridList_Click() {
    const std::string name = TextOf(cboGridList);
    if (common::Trim(name).empty())
        return;
    for (QComboBox* box : {cboGridFieldName, cboGridFunction, cboGridResult})
        box->setEnabled(true);
    cboGridFieldName->clear();
    cboGridResult->clear();
    ComboItems fields(*cboGridFieldName), answers(*cboGridResult);
    ActivePage& shown = static_cast<ActivePage&>(document_.Page());
    const auto& grids = shown.Surface().grd();
    for (int i = 1; i <= grids.UBound(); ++i) {
        // The name as the grid stores it: a grid named in small letters is still found.
        if (!grids.IsLoaded(i) || grids(i).GridName != name)
            continue;
        const AXGridBox& grid = grids(i);
        // The blank first answer lets the user take back a chosen cell. With columns A and B and
        // two rows, the answers that follow are A (1), B (1), A (2), B (2); the field list gets A
        // (COLUMN) and B (COLUMN) ahead of the same cells.
        answers.AddItem("");
        for (int c = 1; c <= grid.GridNumOfCols; ++c)
            fields.AddItem(grid.ColGetName(c) + " (COLUMN)");
        for (int r = 1; r <= grid.GridNumOfRows; ++r)
            for (int c = 1; c <= grid.GridNumOfCols; ++c) {
                const std::string cell = grid.ColGetName(c) + " (" + std::to_string(r) + ")";
                answers.AddItem(cell);
                fields.AddItem(cell);
            }
    }
    cboGridFieldName->setCurrentIndex(-1);
    cboGridResult->setCurrentIndex(-1);
}

// A single cell is appended as a reference. A column entry means nothing without a function to
// apply to it, so it is used only when one is chosen; otherwise the user is asked for one, unless
// the call came from the function box itself.
void frmButtonWiz::GridFieldPick(bool askForFunction) {
    const std::string entry = TextOf(cboGridFieldName);
    if (!IsColumnEntry(entry)) {
        Append(txtGridCalcFormula, Reference(entry));
        return;
    }
    if (!TextOf(cboGridFunction).empty())
        BuildColumnFormula();
    else if (askForFunction)
        common::MsgBox("Please select a function", common::MsgButtons::OK, common::MsgIcon::None, "", 1,
                       this);
}

void frmButtonWiz::BuildColumnFormula() {
    // The formula is written anew from the current picks, not appended, so earlier contents of the
    // memo, hand edits included, are lost. The whole answer list is passed along as the set of
    // cells that the grid has.
    txtGridCalcFormula->setPlainText(common::FromAnsi(ColumnFormula(
        Entries(cboGridResult), TextOf(cboGridResult), TextOf(cboGridFieldName), TextOf(cboGridFunction))));
}

void frmButtonWiz::BuildGroupInsertPage(QWidget* page, QVBoxLayout* layout) {
    layout->addWidget(PageTitle(page, "Insert an Embedded Control Group"));
    txtTab4Info = MakeMemo(page, "txtTab4Info", true);
    layout->addWidget(txtTab4Info);
    cboGroupSelect = Labelled(layout, page, "Control Group:", PickOnly(page, "cboGroupSelect"));
    cboGroupPosition = Labelled(layout, page, "Positioning:", PickOnly(page, "cboGroupPosition"));
    auto* padding = new QHBoxLayout;
    lblPos = new QLabel("Padding:", page);
    lblPos->setObjectName("lblPos");
    txtGroupPadding = new QLineEdit(page);
    txtGroupPadding->setObjectName("txtGroupPadding");
    // Only digits are accepted, so the padding cannot be negative. An empty text still passes the
    // validator.
    txtGroupPadding->setValidator(
        new QRegularExpressionValidator(QRegularExpression("[0-9]*"), txtGroupPadding));
    padding->addWidget(lblPos);
    padding->addWidget(txtGroupPadding);
    padding->addWidget(new QLabel("pixels", page));
    layout->addLayout(padding);
    cboGroupMax = Labelled(layout, page, "Max # Inserts", PickOnly(page, "cboGroupMax"));
    cboGroupAnchorName = Labelled(layout, page, "Anchor Name: ", PickOnly(page, "cboGroupAnchorName"));
    layout->addWidget(new QLabel("(Type if in another group)", page));
    cboGroupsPushDown =
        Labelled(layout, page, "Should the insert push down all controls on the page below it?",
                 PickOnly(page, "cboGroupsPushDown"));
    cmdSectionInsertClose = MakeButton(page, "cmdSectionInsertClose", "OK");
    layout->addWidget(cmdSectionInsertClose);

    connect(cboGroupPosition, qOverload<int>(&QComboBox::activated), this,
            [this] { Handle("cboGroupPosition_Click", [this] { cboGroupPosition_Click(); }); });
    connect(cmdSectionInsertClose, &QPushButton::clicked, this, [this] {
        const std::string position = TextOf(cboGroupPosition);
        // The position is known by the first character of its entry, "1", "2" or "3"; with nothing
        // picked the kind is a zero character, which matches none of them.
        const char kind = position.empty() ? '\0' : position[0];
        // The group, the maximum and the push-down answer are required. The anchor is not asked
        // for with positions 1 and 2, since cboGroupPosition_Click empties and disables that box
        // for them.
        if (TextOf(cboGroupSelect).empty() || TextOf(cboGroupMax).empty() ||
            TextOf(cboGroupsPushDown).empty() ||
            (kind != '1' && kind != '2' && TextOf(cboGroupAnchorName).empty())) {
            RefuseIncompletePage();
            return;
        }
        // Named parts are joined by "^". Group ITEMS at position 1, with the defaults of that
        // position and a push-down, gives
        // "GroupName=ITEMS^PosType=1^Padding=80^MaxNumOfGroups=1^AnchorCaption=^PushControlsDown=True".
        const std::string param =
            "GroupName=" + TextOf(cboGroupSelect) + "^PosType=" + position.substr(0, 1) +
            "^Padding=" + common::ToAnsi(txtGroupPadding->text()) + "^MaxNumOfGroups=" + TextOf(cboGroupMax) +
            "^AnchorCaption=" + TextOf(cboGroupAnchorName) + "^PushControlsDown=" + TextOf(cboGroupsPushDown);
        txtParam->setText(common::FromAnsi(param));
        ShowPage(0);
    });
}

void frmButtonWiz::BuildGroupRemovePage(QWidget* page, QVBoxLayout* layout) {
    layout->addWidget(PageTitle(page, "Remove a Control Group"));
    txtRemGroup = MakeMemo(page, "txtRemGroup", true);
    layout->addWidget(txtRemGroup);
    cboRemGroupName = Labelled(layout, page, "Group Name", PickOnly(page, "cboRemGroupName"));
    cboRemGroupType = Labelled(layout, page, "Type", PickOnly(page, "cboRemGroupType"));
    cboRemGroupTopLabel =
        Labelled(layout, page, "Topmost Label Caption ", MakeCombo(page, "cboRemGroupTopLabel", true));
    cboRemGroupAnchor =
        Labelled(layout, page, "Anchor Label Caption ", MakeCombo(page, "cboRemGroupAnchor", true));
    // The two caption boxes accept typed text, for a label that is not in the list; NoInsert keeps
    // such text out of the entries.
    for (QComboBox* box : {cboRemGroupTopLabel, cboRemGroupAnchor})
        box->setInsertPolicy(QComboBox::NoInsert);
    cboRemGroupRaiseControls =
        Labelled(layout, page, "Should the group, upon removal, raise controls below it?",
                 PickOnly(page, "cboRemGroupRaiseControls"));
    bttnRemoveRowDone = MakeButton(page, "bttnRemoveRowDone", "OK");
    layout->addWidget(bttnRemoveRowDone);

    connect(cboRemGroupName, qOverload<int>(&QComboBox::activated), this,
            [this] { Handle("cboRemGroupName_Click", [this] { cboRemGroupName_Click(); }); });
    connect(bttnRemoveRowDone, &QPushButton::clicked, this, [this] {
        // All five answers are required, and the first empty one ends the attempt. Nothing has
        // been written to the text box by then.
        for (QComboBox* box : {cboRemGroupName, cboRemGroupType, cboRemGroupTopLabel, cboRemGroupAnchor,
                               cboRemGroupRaiseControls})
            if (TextOf(box).empty()) {
                RefuseIncompletePage();
                return;
            }
        // For group ITEMS the result reads
        // "GroupName=ITEMS^GroupType=Child^TopLabel=Item^Anchor=Total^RaiseControls=True" when the
        // captions are Item and Total.
        const std::string param =
            "GroupName=" + TextOf(cboRemGroupName) + "^GroupType=" + TextOf(cboRemGroupType) +
            "^TopLabel=" + TextOf(cboRemGroupTopLabel) + "^Anchor=" + TextOf(cboRemGroupAnchor) +
            "^RaiseControls=" + TextOf(cboRemGroupRaiseControls);
        txtParam->setText(common::FromAnsi(param));
        ShowPage(0);
    });
}

void frmButtonWiz::RefuseIncompletePage() {
    common::MsgBox("This section is incomplete. It will not be saved.", common::MsgButtons::OK,
                   common::MsgIcon::None, common::ApplicationTitle(), 1, this);
    // Emptying the text box keeps a parameter from an earlier visit from being added as if it were
    // the new one. The caller must return straight afterwards, or it would write the incomplete
    // parameter after all.
    txtParam->clear();
    ShowPage(0);
}

void frmButtonWiz::EnterGroupPage(bool insert, const std::string& word) {
    ActivePage& shown = static_cast<ActivePage&>(document_.Page());
    (insert ? txtTab4Info : txtRemGroup)->setPlainText(common::FromAnsi(common::GetCommandsValue(word)));
    QComboBox* groups = insert ? cboGroupSelect : cboRemGroupName;
    ComboItems groupItems(*groups);
    // The control groups are found in the document's footer text, while the label captions below
    // come from the page on show.
    FillControlGroupList(groupItems, document_.FooterText());
    groups->setCurrentIndex(-1);
    QStringList captions;
    const auto& labels = shown.Surface().lab();
    for (int i = 1; i <= labels.UBound(); ++i)
        if (labels.IsLoaded(i))
            captions << common::FromAnsi(labels(i).Caption());
    if (insert) {
        // The digit in front of each entry is more than decoration: the click handler and the OK
        // button tell the kinds apart by it, and it is written as PosType. A reworded entry must
        // keep its digit as the first character.
        Refill(cboGroupPosition, {"1) First Available White Space from Top",
                                  "2) Specific Number of Pixels from Top", "3) Above an Anchor Label"});
        QStringList counts;
        for (int n = 1; n <= 30; ++n)
            counts << QString::number(n);
        Refill(cboGroupMax, counts);
        Refill(cboGroupsPushDown, {"True", "False"});
        Refill(cboGroupAnchorName, captions);
    } else {
        Refill(cboRemGroupRaiseControls, {"True", "False"});
        Refill(cboRemGroupType, {"Parent", "Child"});
        // Both boxes start with the captions of the page's own labels. Once a group is picked,
        // cboRemGroupName_Click adds the captions of that group's labels.
        for (QComboBox* box : {cboRemGroupTopLabel, cboRemGroupAnchor}) {
            Refill(box, captions);
            box->setEditText(QString());
        }
    }
}

// Adapts the page to the chosen position. Position 1 sets the padding to 80 and fixes the maximum
// at 1; positions 2 and 3 free the maximum, and position 2 relabels the number as a height. Only
// position 3 works with an anchor label.
void frmButtonWiz::cboGroupPosition_Click() {
    const std::string position = TextOf(cboGroupPosition);
    const char kind = position.empty() ? '\0' : position[0];
    if (kind == '1') {
        lblPos->setText("Padding:");
        txtGroupPadding->setText("80");
        // The maximum is chosen from the entries that EnterGroupPage loaded, so "1" must be among
        // them; findText gives -1 for a missing text, which would leave the box empty.
        cboGroupMax->setCurrentIndex(cboGroupMax->findText("1"));
        cboGroupMax->setEnabled(false);
    } else if (kind == '2' || kind == '3') {
        lblPos->setText(kind == '2' ? "Height:" : "Padding:");
        cboGroupMax->setEnabled(true);
    }
    if (kind == '1' || kind == '2') {
        cboGroupAnchorName->clear();
        cboGroupAnchorName->setEnabled(false);
    } else if (kind == '3')
        cboGroupAnchorName->setEnabled(true);
}

void frmButtonWiz::cboRemGroupName_Click() {
    // The group's block is read from the footer text under its name with the prefix in front. The
    // control names are listed from that block, and tabs are removed so that the names can be
    // split at the bars and looked up again.
    const std::string block = common::GetValue("@#$%" + TextOf(cboRemGroupName), document_.FooterText());
    std::string names = common::ListControlTags(TextLines(block));
    std::erase(names, '\t');
    for (const std::string& name : common::SplitBars(names))
        if (common::Lower(name).find("labelbox") != std::string::npos) {
            const std::string text = common::GetDeepValue(name + "|Text", block);
            for (QComboBox* box : {cboRemGroupTopLabel, cboRemGroupAnchor}) {
                // The first entry added to an empty editable box would appear in its edit field.
                // The text on show is therefore kept and put back, so loading captions does not
                // overwrite what the user typed.
                const QString shown = box->currentText();
                box->addItem(common::FromAnsi(text));
                box->setEditText(shown);
            }
        }
}

void frmButtonWiz::BuildStopConditionPage(QWidget* page, QVBoxLayout* layout) {
    layout->addWidget(PageTitle(page, "Macro Stop Condition"));
    txtStopMacro = MakeMemo(page, "txtStopMacro", true);
    layout->addWidget(txtStopMacro);
    cboInit = Labelled(layout, page, "Initial Value", MakeCombo(page, "cboInit", true));
    cboOper = Labelled(layout, page, "Operator", PickOnly(page, "cboOper"));
    cboComp = Labelled(layout, page, "Comparison Value", MakeCombo(page, "cboComp", true));
    cboMsg = Labelled(layout, page, "Add a Stop Message?", PickOnly(page, "cboMsg"));
    for (QComboBox* box : {cboInit, cboComp})
        box->setInsertPolicy(QComboBox::NoInsert);
    layout->addWidget(new QLabel("Message:", page));
    txtMsg = MakeMemo(page, "txtMsg", false);
    // The filter shows its messages over the wizard but belongs to the message box.
    txtMsg->installEventFilter(new SeparatorFilter(txtMsg, this));
    layout->addWidget(txtMsg);
    cmdCloseStopMacroSection = MakeButton(page, "cmdCloseStopMacroSection", "Save and Close");
    layout->addWidget(cmdCloseStopMacroSection);
    connect(cmdCloseStopMacroSection, &QPushButton::clicked, this, [this] {
        // Only the initial value and the operator are required. An empty comparison value passes,
        // which allows a test against an empty field. The five parts keep their places even when
        // blank: AGE, equals, 18, True and Stop give "AGE^equals^18^True^Stop".
        if (TextOf(cboInit).empty() || TextOf(cboOper).empty()) {
            RefuseIncompletePage();
            return;
        }
        txtParam->setText(common::FromAnsi(TextOf(cboInit) + "^" + TextOf(cboOper) + "^" + TextOf(cboComp) +
                                           "^" + TextOf(cboMsg) + "^" +
                                           common::ToAnsi(txtMsg->toPlainText())));
        ShowPage(0);
    });
}

void frmButtonWiz::BuildPositionPage(QWidget* page, QVBoxLayout* layout) {
    layout->addWidget(PageTitle(page, "Set Control Position"));
    auto* note =
        new QLabel("Use this command to reposition a control on a page. Select the control in the dropdown "
                   "box below and then enter its target coordinates.",
                   page);
    note->setWordWrap(true);
    layout->addWidget(note);
    cboSCPControl = Labelled(layout, page, "Control Name", PickOnly(page, "cboSCPControl"));
    // Left and Top may carry a minus sign, Width and Height may not.
    txtSCPLeft = Labelled(layout, page, "Left", NumberBox(page, "txtSCPLeft", true));
    txtSCPTop = Labelled(layout, page, "Top", NumberBox(page, "txtSCPTop", true));
    txtSCPWidth = Labelled(layout, page, "Width", NumberBox(page, "txtSCPWidth", false));
    txtSCPHeight = Labelled(layout, page, "Height", NumberBox(page, "txtSCPHeight", false));
    cmdSCPClose = MakeButton(page, "cmdSCPClose", "Save and Close");
    layout->addWidget(cmdSCPClose);
    // For a control NAME with left 10, top 20, width 300 and height 40 the parameter is
    // "NAME^10^300^20^40". The numbers are told apart by place alone, so the order must not
    // change.
    connect(cmdSCPClose, &QPushButton::clicked, this, [this] {
        for (const QLineEdit* box : {txtSCPLeft, txtSCPTop, txtSCPWidth, txtSCPHeight})
            if (box->text().isEmpty()) {
                RefuseIncompletePage();
                return;
            }
        // Width comes before Top: the order in which the filled-in form reads them.
        txtParam->setText(common::FromAnsi(TextOf(cboSCPControl) + "^" + NumberOf(txtSCPLeft) + "^" +
                                           NumberOf(txtSCPWidth) + "^" + NumberOf(txtSCPTop) + "^" +
                                           NumberOf(txtSCPHeight)));
        ShowPage(0);
    });
}

void frmButtonWiz::BuildVisibilityPage(QWidget* page, QVBoxLayout* layout) {
    layout->addWidget(PageTitle(page, "Set Control Visibility"));
    lstObjects = new QListWidget(page);
    lstObjects->setObjectName("lstObjects");
    // With this flow and wrapping on, the check list runs down the window and continues in a
    // further column when the height is used up.
    lstObjects->setFlow(QListView::TopToBottom);
    lstObjects->setWrapping(true);
    layout->addWidget(lstObjects);
    cboVisibility = Labelled(layout, page, "Make these controls ", MakeCombo(page, "cboVisibility", true));
    // Only the exact "Visible" shows the elements; a typed "visible" stays as typed, as every typed
    // text of these boxes does.
    cmdVisibleSave = MakeButton(page, "cmdVisibleSave", "Save and Close");
    layout->addWidget(cmdVisibleSave);
    connect(cmdVisibleSave, &QPushButton::clicked, this, [this] {
        Handle("cmdVisibleSave_click", [this] {
            // The first part is the new state and the checked elements follow. Any text other than
            // "Visible", an empty one included, gives "False".
            std::string param = TextOf(cboVisibility) == "Visible" ? "True" : "False";
            for (int i = 0; i < lstObjects->count(); ++i)
                if (lstObjects->item(i)->checkState() == Qt::Checked)
                    param += "^" + common::ToAnsi(lstObjects->item(i)->text());
            // Brackets are rewritten over the whole parameter: "True^NAME(0)" becomes
            // "True^NAME_0", the opening bracket turning into an underscore and the closing one
            // disappearing.
            std::replace(param.begin(), param.end(), '(', '_');
            std::erase(param, ')');
            txtParam->setText(common::FromAnsi(param));
            ShowPage(0);
        });
    });
}

void frmButtonWiz::BuildOptionBoxPage(QWidget* page, QVBoxLayout* layout) {
    layout->addWidget(PageTitle(page, "Set Option Box Parameters"));
    for (const char* text : {"The Option Box command enables you, the designer, to group the commands of "
                             "several buttons together into a "
                             "single listbox. This command is very useful in instances where the form users "
                             "must choose from many "
                             "different courses of action, but you don't want to clutter the screen with a "
                             "button for each choice.",
                             "Before you can use the system, you must first create a button for each option, "
                             "and set its VISIBLE "
                             "property to False.  Make the title for each button that which you want to "
                             "appear in the list box. When "
                             "you are finished, create a final button and return to this Option Box screen. "
                             "Select them in drop-down "
                             "box below and press the ADD button. "}) {
        auto* label = new QLabel(text, page);
        label->setWordWrap(true);
        layout->addWidget(label);
    }
    // The box holds the captions of the page's hidden buttons, loaded by EnterParameterPage. Picks
    // are collected in the list below it, and their order there is the order in the parameter.
    cboBttnList = PickOnly(page, "cboBttnList");
    layout->addWidget(cboBttnList);
    LstBttnOptions = new QListWidget(page);
    LstBttnOptions->setObjectName("LstBttnOptions");
    layout->addWidget(LstBttnOptions);
    auto* buttons = new QHBoxLayout;
    cmdBttnAdd = MakeButton(page, "cmdBttnAdd", "Add ");
    cmdBttnDelete = MakeButton(page, "cmdBttnDelete", "Delete");
    cmdBttnClose = MakeButton(page, "cmdBttnClose", "OK");
    for (QPushButton* b : {cmdBttnAdd, cmdBttnDelete, cmdBttnClose})
        buttons->addWidget(b);
    layout->addLayout(buttons);
    connect(cmdBttnAdd, &QPushButton::clicked, this, [this] {
        Handle("cmdBttnAdd_Click", [this] {
            LstBttnOptions->addItem(cboBttnList->currentText());
            cboBttnList->setCurrentIndex(-1);
        });
    });
    connect(cmdBttnDelete, &QPushButton::clicked, this, [this] {
        Handle("cmdBttnDelete_Click", [this] {
            const auto selected = LstBttnOptions->selectedItems();
            if (!selected.isEmpty())
                delete LstBttnOptions->takeItem(LstBttnOptions->row(selected.front()));
        });
    });
    connect(cmdBttnClose, &QPushButton::clicked, this, [this] {
        ShowPage(0);
        // With no options chosen the text box keeps what it had. Otherwise the captions are joined
        // by "^", so Print and Save become "Print^Save".
        if (LstBttnOptions->count() == 0)
            return;
        QStringList captions;
        for (int i = 0; i < LstBttnOptions->count(); ++i)
            captions << LstBttnOptions->item(i)->text();
        txtParam->setText(captions.join('^'));
    });
}

void frmButtonWiz::BuildEncryptedPostPage(QWidget* page, QVBoxLayout* layout) {
    layout->addWidget(PageTitle(page, "GetValueFromEncryptedHTTPPost"));
    txtTab8Info = MakeMemo(page, "txtTab8Info", true);
    layout->addWidget(txtTab8Info);
    txtTab8URL = new QLineEdit(page);
    txtTab8URL->setObjectName("txtTab8URL");
    Labelled(layout, page, "URL:", txtTab8URL);
    txtTab8Key = new QLineEdit(page);
    txtTab8Key->setObjectName("txtTab8Key");
    // The echo mode affects only the display; text() still returns the characters typed, and those
    // go into the parameter.
    txtTab8Key->setEchoMode(QLineEdit::Password);
    Labelled(layout, page, "Encryption Key", txtTab8Key);
    cmdTab8SaveClose = MakeButton(page, "cmdTab8SaveClose", "Save and Close");
    layout->addWidget(cmdTab8SaveClose);
    connect(cmdTab8SaveClose, &QPushButton::clicked, this, [this] {
        // Both the address and the key are required. They are joined in this order with "^"
        // between them.
        if (txtTab8URL->text().isEmpty() || txtTab8Key->text().isEmpty()) {
            RefuseIncompletePage();
            return;
        }
        txtParam->setText(txtTab8URL->text() + "^" + txtTab8Key->text());
        ShowPage(0);
    });
}

// Builds the import page or the export page from one layout. The parts are made as locals and then
// stored in the members of the chosen direction, which EnterMappingPage uses. The direction
// decides which field list belongs to the other page.
void frmButtonWiz::BuildMappingPage(QWidget* page, QVBoxLayout* layout, bool import) {
    const QString way = import ? "Import" : "Export";
    auto name = [&](const char* part) {
        // The direction is inserted behind the three-letter prefix: "cboPage" becomes
        // "cboImportPage" and "cmdAdd" becomes "cmdExportAdd" on the export page. A part that does
        // not begin with "c" stays unchanged.
        return (part[0] == 'c' ? QString(part).left(3) + way + (part + 3) : QString(part)).toStdString();
    };
    auto* top = new QHBoxLayout;
    top->addWidget(PageTitle(page, import ? "Import Data from Page" : "Export Data to Page"));
    // The import page lets the page number be typed as well as picked; the export page is
    // restricted to its list just below.
    QComboBox* pageBox = MakeCombo(page, name("cboPage").c_str(), import);
    if (!import)
        MakePickOnly(pageBox);
    QFont large = pageBox->font();
    large.setPointSize(large.pointSize() + 4);
    pageBox->setFont(large);
    pageBox->setInsertPolicy(QComboBox::NoInsert);
    top->addWidget(pageBox);
    layout->addLayout(top);
    auto* note = new QLabel(
        import ? "Please select a source page. Then match the fields on that page to the target fields "
                 "or labels on the current page. Only one source page is permitted."
               : "Please select a target page. Then match the fields or labels on that page to the "
                 "source fields on the current page. Only one target page is permitted.",
        page);
    note->setWordWrap(true);
    layout->addWidget(note);
    layout->addWidget(new QLabel(
        import ? "Source field on above-selected page" : "Source field on the current page", page));
    QComboBox* source = MakeCombo(page, name("cboSource").c_str(), false);
    MakePickOnly(source);
    layout->addWidget(source);
    layout->addWidget(new QLabel(
        import ? "Target field or label on current page" : "Target field or label on selected page", page));
    QComboBox* target = MakeCombo(page, name("cboTarget").c_str(), false);
    MakePickOnly(target);
    layout->addWidget(target);
    auto* pairs = new QListWidget(page);
    pairs->setObjectName(import ? "LstImports" : "LstExports");
    layout->addWidget(pairs);
    auto* buttons = new QHBoxLayout;
    QPushButton* add = MakeButton(page, name("cmdAdd").c_str(), "Add to List");
    QPushButton* del = MakeButton(page, name("cmdDel").c_str(), "Remove From List");
    QPushButton* save = MakeButton(page, name("cmdSave").c_str(), "Save and Close");
    for (QPushButton* b : {add, del, save})
        buttons->addWidget(b);
    layout->addLayout(buttons);
    if (import) {
        cboImportPage = pageBox, cboImportSource = source, cboImportTarget = target, LstImports = pairs;
        cmdImportAdd = add, cmdImportDel = del, cmdImportSave = save;
    } else {
        cboExportPage = pageBox, cboExportSource = source, cboExportTarget = target, LstExports = pairs;
        cmdExportAdd = add, cmdExportDel = del, cmdExportSave = save;
    }
    // The fields of the other page: the import page's sources, the export page's targets.
    QComboBox* otherFields = import ? source : target;
    const std::string prefix = import ? "Import" : "Export";
    // The pointers and the prefix are captured by value, because the locals of this method are
    // gone when a signal arrives.
    connect(pageBox, qOverload<int>(&QComboBox::activated), this, [this, pageBox, otherFields, prefix] {
        Handle(("cbo" + prefix + "Page_Click").c_str(), [this, pageBox, otherFields] {
            // The entries are bare page numbers counted from 1, so the text converts directly into
            // the index of the stored page. The old fields are dropped before the new ones are
            // read; a page without fields leaves the list empty.
            const int n = common::ValInt(TextOf(pageBox));
            otherFields->clear();
            const StoredPage& stored = document_.Pages().Item(n);
            const std::string fields =
                GetStoredPageFields(n, stored.CompressedText(), stored.DecompressedSize());
            if (fields.empty())
                return;
            ComboItems items(*otherFields);
            for (const std::string& piece : common::SplitBars(fields))
                items.AddItem(piece);
            otherFields->setCurrentIndex(-1);
        });
    });
    connect(add, &QPushButton::clicked, this, [source, target, pairs, prefix] {
        // A pair is stored as source, "~" and target in both directions, so NAME and CLIENT become
        // "NAME~CLIENT".
        Handle(("cmd" + prefix + "Add_Click").c_str(),
               [&] { pairs->addItem(common::FromAnsi(TextOf(source) + "~" + TextOf(target))); });
    });
    connect(del, &QPushButton::clicked, this, [pairs, prefix] {
        Handle(("cmd" + prefix + "Del_Click").c_str(), [&] {
            const int row = pairs->currentRow();
            // A list can have a current row that is not selected, so both are tested before a pair
            // is removed. The exception is reported by Handle and the list stays as it is.
            if (row < 0 || !pairs->item(row)->isSelected())
                throw std::runtime_error("Please select the pair to remove.");
            delete pairs->takeItem(row);
        });
    });
    connect(save, &QPushButton::clicked, this, [this, pageBox, pairs] {
        ShowPage(0);
        // The page number comes first and the pairs follow, with a "^" after each part, the last
        // of which is cut off. Page 3 with two pairs gives "3^A~B^C~D", and without pairs just
        // "3". The text always ends in "^" at that point, so pop_back has something to remove.
        std::string text = TextOf(pageBox) + "^";
        for (int i = 0; i < pairs->count(); ++i)
            text += common::ToAnsi(pairs->item(i)->text()) + "^";
        text.pop_back();
        txtParam->setText(common::FromAnsi(text));
    });
}

// Starts the page afresh: the collected pairs are removed, the choices are reset, and the list for
// the current page's own side is filled. The other side is filled by the page box's handler once a
// page is chosen.
void frmButtonWiz::EnterMappingPage(bool import) {
    QComboBox* pageBox = import ? cboImportPage : cboExportPage;
    QComboBox* source = import ? cboImportSource : cboExportSource;
    QComboBox* target = import ? cboImportTarget : cboExportTarget;
    (import ? LstImports : LstExports)->clear();
    for (QComboBox* box : {pageBox, source, target}) {
        box->setCurrentIndex(-1);
        if (box->isEditable())
            box->setEditText(QString());
    }
    // This page's fields: import targets may also be labels, export sources may not.
    ActivePage& shown = static_cast<ActivePage&>(document_.Page());
    ComboItems here(import ? *target : *source);
    shown.PageControls().ListDataEntryObjects(here, import ? 1 : 0, 1);
    (import ? target : source)->setCurrentIndex(-1);
    pageBox->clear();
    // The current page is left out, since data moves between it and another one. In a document of
    // three pages with page 2 on show, 1 and 3 are offered.
    for (int n = 1; n <= document_.Pages().Count(); ++n)
        if (n != document_.CurrentPageNumber())
            pageBox->addItem(QString::number(n));
    // The reset is repeated because filling the emptied box made its first page current, which
    // would look like a choice although no fields had been loaded for it.
    pageBox->setCurrentIndex(-1);
    if (pageBox->isEditable())
        pageBox->setEditText(QString());
}

} // namespace designer
