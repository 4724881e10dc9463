/*
 * Builds a tree of a configuration's returns and their steps, with a pane beside it that shows
 * either a help text or one of three editors: the conditions, the Then actions or the Else actions
 * of the step picked. A click on a node decides the pane and sets the current return or step,
 * which the add, save and delete handlers then use. Editors are created on the first click on a
 * step's part, and their rows are read again from storage after each successful save or delete.
 * Changes to Then actions raise a flag that makes leaving the page, or adding a return, wait for
 * the rule check. Target choosers hand their results over through shared variables such as
 * DialogResult and PickerStartPath.
 */
#include "console/returnscripts/frmPage04.h"

#include "console/returnscripts/Boxes.h"
#include "console/returnscripts/RuleCheck.h"
#include "console/returnscripts/frmAddNewOrUpdate.h"
#include "console/returnscripts/frmFunctions.h"
#include "console/returnscripts/frmMail.h"
#include "console/returnscripts/frmPickers.h"

#include "console/configurations/frmMerge.h"
#include "console/core/Controls.h"
#include "console/core/FieldPickers.h"
#include "console/core/Pickers.h"
#include "console/core/State.h"
#include "console/core/Workflow.h"
#include "console/core/frmSetFTP.h"

#include "common/dialogs/Dialogs.h"
#include "common/richtext/Rtf.h"
#include "common/text/Text.h"
#include "common/dialogs/WholeEntries.h"
#include "common/text/WorkingFolder.h"

#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>
#include <algorithm>

namespace console::scripts {

namespace {

// White marks a box open for entry and light yellow a locked one; both mode setters and the verb
// handler pass these to Lock.
const QColor kWhite(255, 255, 255);
const QColor kLightYellow(255, 255, 192);

// On the return tree this role holds an index into nodes_, not a database id. The condition and
// action lists use the same role number for row ids, so data from one must not be read as the
// other.
constexpr int kNodeRole = Qt::UserRole;

// Two digits with a leading zero make the text order of the root nodes the number order: 7 gives
// "Return 07", which sorts before "Return 12". Only the last two digits show, so 103 gives "Return
// 03". The word "Return" matters too, because the click handler recognises a return node by it.
QString ReturnText(long long order) {
    return QString("Return %1").arg(order % 100, 2, 10, QChar('0'));
}

// Gives the row id stored in the first column of the current row. A list can have a current row
// that is not selected, so both are tested; either lack throws, and the callers turn that into a
// message instead of acting on a wrong id.
long long SelectedId(QTreeWidget* list) {
    QTreeWidgetItem* item = list->currentItem();
    if (!item || !item->isSelected())
        throw std::runtime_error("Object variable or With block variable not set");
    return item->data(0, Qt::UserRole).toLongLong();
}

// Finds the file in the program folder whatever the case of its name, then replaces the pane's
// document with the converted RTF. A file that is absent or cannot be opened throws, so callers
// run this under Trap.
void LoadHelp(QTextEdit* pane, const char* file) {
    const std::string path = common::FindFileIgnoringCase(common::ProgramFolder(), file);
    QFile f(FromAnsi(path));
    if (path.empty() || !f.open(QIODevice::ReadOnly))
        throw std::runtime_error(std::string("File not found: ") + file);
    common::RtfToDocument(f.readAll().toStdString(), *pane->document());
}

// Targets that are keys the service reads are shown in words; what is stored stays the key.
struct TargetWords {
    // Both texts are compared exactly in the two lookups below, so changing the words also changes
    // what is recognised when a target is read back from the text box.
    const char* key;
    const char* words;
};
constexpr TargetWords kTargetWords[] = {
    {"OnResubmit=Add", "Add another record when the form is re-submitted"},
    {"OnResubmit=Update", "Update the original record when the form is re-submitted"},
};

// Turns a stored target into what the user sees; a target that is no key in the table passes
// through unchanged. "OnResubmit=Add" becomes its sentence, while a folder path stays a folder
// path.
QString TargetShown(const std::string& stored) {
    for (const TargetWords& t : kTargetWords)
        if (stored == t.key)
            return t.words;
    return FromAnsi(stored);
}

// The inverse of TargetShown, to be applied to any text taken from a target box before it is
// stored or compared. Without it the sentence itself would be saved in place of the key.
std::string TargetStored(const QString& shown) {
    for (const TargetWords& t : kTargetWords)
        if (shown == t.words)
            return t.key;
    return ToAnsi(shown);
}

// An action on the returned file alone, which has nothing to aim at.
bool TakesNoTarget(const std::string& kind) {
    return kind == "delete";
}

// The editor frames' boxes become editable when their frame is first shown: an editable box builds its
// line edit, completer and list popup, which a page opened only to look at its tree never needs.
constexpr const char* kTyping = "lateTyping";

// Only records, as a property, whether the box will accept typing; MakeBoxesEditable reads it
// later. Until then the box has no line edit, so setEditText has no effect on it. Boxes without
// the property, such as the action boxes, are never made editable by that method.
QComboBox* LateCombo(QWidget* parent, const char* name, bool typing) {
    auto* c = new QComboBox(parent);
    c->setObjectName(name);
    c->setProperty(kTyping, typing);
    return c;
}

// Holds a flag up for the length of a scope, including when the scope ends by an exception. The
// destructor sets false rather than the earlier value, so two guards on the same flag must not be
// nested: the inner one would drop the flag for the rest of the outer scope.
struct Suppress {
    bool& flag;
    explicit Suppress(bool& f) : flag(f) { flag = true; }
    ~Suppress() { flag = false; }
};

} // namespace

// Creates only what is visible at once: the tree, the labels, the help pane and the buttons. The
// grid is kept in editorGrid_ so that BuildEditors can later place the frames in the same cells as
// the help pane.
frmPage04::frmPage04()
    : WizardPage(4, "PAGE 4: Please select what you want the server to do each time that a form is returned.") {
    auto* grid = new QGridLayout(body);
    lblMessage = new QLabel("Return scripts for the [ ] configuration", body);
    lblMessage->setObjectName("lblMessage");
    QFont banner("Arial", 14);
    banner.setBold(true);
    lblMessage->setFont(banner);
    QPalette blue = lblMessage->palette();
    blue.setColor(QPalette::WindowText, Qt::blue);
    lblMessage->setPalette(blue);
    grid->addWidget(lblMessage, 0, 0, 1, 5);
    tvReturns = new QTreeWidget(body);
    tvReturns->setObjectName("tvReturns");
    tvReturns->setHeaderHidden(true);
    grid->addWidget(tvReturns, 1, 0, 3, 1);
    auto label = [this](const char* name) {
        auto* l = new QLabel(body);
        l->setObjectName(name);
        l->setAlignment(Qt::AlignCenter);
        // A white box with a black line and bold text, through the palette (a style sheet costs the
        // page a style object per label).
        l->setFrameShape(QFrame::Box);
        QPalette p = l->palette();
        p.setColor(QPalette::Window, Qt::white);
        p.setColor(QPalette::WindowText, Qt::black);
        l->setPalette(p);
        l->setAutoFillBackground(true);
        QFont bold = l->font();
        bold.setBold(true);
        l->setFont(bold);
        return l;
    };
    lblConfig = label("lblConfig");
    lblReturn = label("lblReturn");
    lblStep = label("lblStep");
    lblSubStep = label("lblSubStep");
    grid->addWidget(lblConfig, 1, 1);
    grid->addWidget(lblReturn, 1, 2);
    grid->addWidget(lblStep, 1, 3);
    grid->addWidget(lblSubStep, 1, 4);
    rtb = new QTextEdit(body);
    rtb->setObjectName("rtb");
    rtb->setReadOnly(true);
    grid->addWidget(rtb, 2, 1, 1, 4);
    // The condition editor and the two action lists are made when a step's part is first opened.
    editorGrid_ = grid;

    auto* buttons = new QGridLayout;
    cmdAddReturn = NamedButton(body, "cmdAddReturn", "Add New &Return");
    cmdDeleteReturn = NamedButton(body, "cmdDeleteReturn", "Dele&te Return");
    cmdAddStep = NamedButton(body, "cmdAddStep", "Add New &Step");
    cmdDeleteStep = NamedButton(body, "cmdDeleteStep", "Dele&te Step");
    buttons->addWidget(cmdAddReturn, 0, 0);
    buttons->addWidget(cmdDeleteReturn, 0, 1);
    buttons->addWidget(cmdAddStep, 1, 0);
    buttons->addWidget(cmdDeleteStep, 1, 1);
    grid->addLayout(buttons, 4, 0);
    // The tree keeps the width of its buttons, whichever editor is open beside it: the editors take the
    // rest, the same room for each.
    tvReturns->setFixedWidth(buttons->sizeHint().width());
    // Column 0 takes no spare width and the four others share it equally, while row 2, which holds
    // the pane, takes the spare height.
    grid->setColumnStretch(0, 0);
    for (int column = 1; column <= 4; ++column)
        grid->setColumnStretch(column, 1);
    grid->setRowStretch(2, 1);

    connect(tvReturns, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* node) { tvReturns_NodeClick(node); });
    // A step starts with no children; opening it is what creates its If, Then and Else nodes.
    connect(tvReturns, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* node) { Trap("tvReturns_Expand", [&] { AddParts(node); }); });
    connect(cmdAddReturn, &QPushButton::clicked, this, [this] { Trap("cmdAddReturn_Click", [this] { cmdAddReturn_Click(); }); });
    connect(cmdAddStep, &QPushButton::clicked, this, [this] { Trap("cmdAddStep_Click", [this] { cmdAddStep_Click(); }); });
    connect(cmdDeleteReturn, &QPushButton::clicked, this,
            [this] { Trap("cmdDeleteReturn_Click", [this] { cmdDeleteReturn_Click(); }); });
    connect(cmdDeleteStep, &QPushButton::clicked, this, [this] { Trap("cmdDeleteStep_Click", [this] { cmdDeleteStep_Click(); }); });

    // The frame's page buttons go through the rule check here.
    for (QPushButton* b : {bttnFirst, bttnPrevious, bttnNext})
        disconnect(b, &QPushButton::clicked, this, nullptr);
    // The connections made earlier were removed just above, so a click runs only the guarded move
    // and not a second, unchecked one. Close and Last are not rewired here; their handlers are
    // redefined further down with the same check.
    connect(bttnFirst, &QPushButton::clicked, this, [this] { Trap("bttnFirst_Click", [this] { Guarded(&modContainer::GoFirstPage); }); });
    connect(bttnPrevious, &QPushButton::clicked, this,
            [this] { Trap("bttnPrevious_Click", [this] { Guarded(&modContainer::GoPriorPage); }); });
    connect(bttnNext, &QPushButton::clicked, this, [this] { Trap("bttnNext_Click", [this] { Guarded(&modContainer::GoNextPage); }); });

    // Covers the widgets that exist now. Those made later get the filter in BuildEditors and, for
    // the line edits of the combo boxes, in MakeBoxesEditable; a widget added elsewhere would need
    // it installed too.
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);
}

// Runs its body once, with framIf as the sign that the editors exist. The frames are created
// hidden and share the help pane's grid cells, so ShowPanel must keep at most one of them visible
// at a time.
void frmPage04::BuildEditors() {
    if (framIf)
        return;
    BuildConditionFrame();
    BuildActionFrame(Then, kThen, "Then", "If the condition is met, then do the following");
    BuildActionFrame(Else, kElse, "Else", "If NOT, then do the following");
    framThen = Then.frame;
    framElse = Else.frame;
    for (QGroupBox* frame : {framIf, framThen, framElse}) {
        frame->setVisible(false);
        editorGrid_->addWidget(frame, 2, 1, 1, 4);
        frame->installEventFilter(this);
        for (QWidget* w : frame->findChildren<QWidget*>())
            w->installEventFilter(this);
    }
    // These members are second names for the widgets held in Then and Else, not further widgets,
    // so they can be set only after BuildActionFrame has filled both structures.
    cboOrderThen = Then.cboOrder;
    cboActionThen = Then.cboAction;
    txtTargetThen = Then.txtTarget;
    lvThen = Then.lv;
    cmdThenTarget = Then.cmdTarget;
    cmdThenAdd = Then.cmdAdd;
    cmdThenEdit = Then.cmdEdit;
    cmdThenSave = Then.cmdSave;
    cmdThenDelete = Then.cmdDelete;
    cmdThenUndo = Then.cmdUndo;
    cboOrderElse = Else.cboOrder;
    cboActionElse = Else.cboAction;
    txtTargetElse = Else.txtTarget;
    lvElse = Else.lv;
    cmdElseTarget = Else.cmdTarget;
    cmdElseAdd = Else.cmdAdd;
    cmdElseEdit = Else.cmdEdit;
    cmdElseSave = Else.cmdSave;
    cmdElseDelete = Else.cmdDelete;
    cmdElseUndo = Else.cmdUndo;
    for (QGroupBox* frame : {framIf, framThen, framElse})
        for (QComboBox* box : frame->findChildren<QComboBox*>())
            common::ListShowsEntriesWhole(box);
    // The boxes did not exist when the page was loaded, so the catalogue is read here the first
    // time; later loads refill them from Form_Load.
    FillActionBoxes();
}

void frmPage04::BuildConditionFrame() {
    framIf = new QGroupBox("Condition(s)", body);
    framIf->setObjectName("framIf");
    auto* grid = new QGridLayout(framIf);
    cboOrder = LateCombo(framIf, "cboOrder", true);
    cboConjunction = LateCombo(framIf, "cboConjunction", false);
    cboFieldName = LateCombo(framIf, "cboFieldName", false);
    cboOperator = LateCombo(framIf, "cboOperator", false);
    cboValue = LateCombo(framIf, "cboValue", true);
    const char* labels[] = {"Order", "Select a Conjunction", "Select a Field Name or a Date Variable", "Select a Verb",
                            "Type a Value or Select an Object"};
    // Headings, boxes and stretch factors are matched by position, so an entry added to one of the
    // three arrays must be added to the others and to the loop's count.
    QComboBox* boxes[] = {cboOrder, cboConjunction, cboFieldName, cboOperator, cboValue};
    // The headings wrap onto a second line where their column is narrower than they are; the field's and
    // the value's columns, which hold the longest entries, are the widest.
    const int stretch[] = {0, 1, 3, 1, 3};
    for (int i = 0; i < 5; ++i) {
        auto* heading = new QLabel(labels[i], framIf);
        heading->setWordWrap(true);
        heading->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
        grid->addWidget(heading, 0, i);
        grid->addWidget(boxes[i], 1, i);
        grid->setColumnStretch(i, stretch[i]);
    }
    // The column order is a contract: SetConditionList writes the row texts in this order and
    // copies columns 0 to 4 back into the boxes.
    LvConditions = NamedListView(framIf, "LvConditions", {"#", "Conj.", "Subject", "Verb", "Object"});
    grid->addWidget(LvConditions, 2, 0, 1, 5);
    cmdIfAdd = NamedButton(framIf, "cmdIfAdd", "&Add New Condition");
    cmdIfEdit = NamedButton(framIf, "cmdIfEdit", "&Edit");
    cmdIfUpdate = NamedButton(framIf, "cmdIfUpdate", "&Save");
    cmdIfDelete = NamedButton(framIf, "cmdIfDelete", "&Delete");
    cmdIfUndo = NamedButton(framIf, "cmdIfUndo", "&Undo");
    // The buttons in a row of their own, each as wide as its caption needs.
    auto* row = new QHBoxLayout;
    for (QPushButton* b : {cmdIfAdd, cmdIfEdit, cmdIfUpdate, cmdIfDelete, cmdIfUndo})
        row->addWidget(b);
    grid->addLayout(row, 3, 0, 1, 5);
    connect(cmdIfAdd, &QPushButton::clicked, this, [this] { Trap("cmdIfAdd_Click", [this] { cmdIfAdd_Click(); }); });
    connect(cmdIfEdit, &QPushButton::clicked, this, [this] { Trap("cmdIfEdit_Click", [this] { SetConditionMode("edit"); }); });
    connect(cmdIfUpdate, &QPushButton::clicked, this, [this] { Trap("cmdIfUpdate_Click", [this] { cmdIfUpdate_Click(); }); });
    // Connected without Trap because the handler catches its own exceptions and shows them in a
    // message box.
    connect(cmdIfDelete, &QPushButton::clicked, this, [this] { cmdIfDelete_Click(); });
    // Undo works by clicking the current tree node again, which reloads the step's rows from
    // storage and returns the editor to browse mode; whatever was typed is dropped.
    connect(cmdIfUndo, &QPushButton::clicked, this,
            [this] { Trap("cmdIfUndo_Click", [this] { tvReturns_NodeClick(tvReturns->currentItem()); }); });
    connect(LvConditions, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* i) { LvConditions_ItemClick(i); });
    // The activated signal comes from a choice by the user, not from code that sets the text or
    // index, so filling the boxes does not run these handlers.
    connect(cboFieldName, qOverload<int>(&QComboBox::activated), this,
            [this](int) { Trap("cboFieldName_Click", [this] { cboFieldName_Click(); }); });
    connect(cboOperator, qOverload<int>(&QComboBox::activated), this,
            [this](int) { Trap("cboOperator_Click", [this] { cboOperator_Click(); }); });
    connect(cboValue, qOverload<int>(&QComboBox::activated), this,
            [this](int) { Trap("cboValue_Click", [this] { cboValue_Click(); }); });
}

// One builder serves both sides. The side name is worked into every object name, so "Then" gives
// "cmdThenAdd" and "lvThen". Only the address of the table is kept, so the table must outlive the
// page.
void frmPage04::BuildActionFrame(ActionEditor& e, const ActionTable& table, const QString& side, const QString& caption) {
    e.table = &table;
    e.side = side;
    e.frame = new QGroupBox(caption, body);
    e.frame->setObjectName("fram" + side);
    auto* grid = new QGridLayout(e.frame);
    e.cboOrder = LateCombo(e.frame, ("cboOrder" + side).toLatin1().constData(), true);
    e.cboAction = new QComboBox(e.frame);
    e.cboAction->setObjectName("cboAction" + side);
    e.txtTarget = new QLineEdit(e.frame);
    e.txtTarget->setObjectName("txtTarget" + side);
    e.cmdTarget = NamedButton(e.frame, ("cmd" + side + "Target").toLatin1().constData(), "Target of Action");
    grid->addWidget(new QLabel("Order", e.frame), 0, 0);
    grid->addWidget(new QLabel("Select an Action", e.frame), 0, 1);
    grid->addWidget(e.cmdTarget, 0, 2);
    grid->addWidget(e.cboOrder, 1, 0);
    grid->addWidget(e.cboAction, 1, 1);
    grid->addWidget(e.txtTarget, 1, 2);
    e.lv = NamedListView(e.frame, ("lv" + side).toLatin1().constData(), {"# ", "Action", "Target of Action"});
    grid->addWidget(e.lv, 2, 0, 1, 3);
    auto* row = new QHBoxLayout;
    e.cmdAdd = NamedButton(e.frame, ("cmd" + side + "Add").toLatin1().constData(), "&Add New Action");
    e.cmdEdit = NamedButton(e.frame, ("cmd" + side + "Edit").toLatin1().constData(), "&Edit");
    e.cmdSave = NamedButton(e.frame, ("cmd" + side + "Save").toLatin1().constData(), "&Save");
    e.cmdDelete = NamedButton(e.frame, ("cmd" + side + "Delete").toLatin1().constData(), "&Delete");
    e.cmdUndo = NamedButton(e.frame, ("cmd" + side + "Undo").toLatin1().constData(), "&Undo");
    for (QPushButton* b : {e.cmdAdd, e.cmdEdit, e.cmdSave, e.cmdDelete, e.cmdUndo})
        row->addWidget(b);
    grid->addLayout(row, 3, 0, 1, 3);
    // The handlers keep a pointer to the editor structure, which must therefore stay at the same
    // address for as long as the buttons can be clicked; Then and Else are members of the page and
    // do.
    ActionEditor* ed = &e;
    // Each handler keeps its own copy of the side name. The text joined inside a handler is a
    // temporary that lives until the Trap call returns, which is long enough for the c_str()
    // passed to it.
    const std::string s = ToAnsi(side);
    connect(e.cmdAdd, &QPushButton::clicked, this, [this, ed, s] {
        Trap(("cmd" + s + "Add_Click").c_str(), [this, ed] { ActionAdd_Click(*ed); });
    });
    connect(e.cmdEdit, &QPushButton::clicked, this, [this, ed, s] {
        Trap(("cmd" + s + "Edit_Click").c_str(), [this, ed] { SetActionMode(*ed, "edit"); });
    });
    connect(e.cmdSave, &QPushButton::clicked, this, [this, ed] { ActionSave_Click(*ed); });
    connect(e.cmdDelete, &QPushButton::clicked, this, [this, ed] { ActionDelete_Click(*ed); });
    connect(e.cmdTarget, &QPushButton::clicked, this, [this, ed, s] {
        Trap(("cmd" + s + "Target_Click").c_str(), [this, ed] { ActionTarget_Click(*ed); });
    });
    connect(e.cmdUndo, &QPushButton::clicked, this, [this, s] {
        Trap(("cmd" + s + "Undo_Click").c_str(), [this] { tvReturns_NodeClick(tvReturns->currentItem()); });
    });
    connect(e.cboAction, qOverload<int>(&QComboBox::activated), this, [this, ed](int) { ActionChoice_Click(*ed); });
    connect(e.lv, &QTreeWidget::itemClicked, this, [this, ed](QTreeWidgetItem* item) { ActionItemClick(*ed, item); });
}

// Loads the page for CurrentConfigID: the title first, then the tree, then a click on the first
// return to set the labels and the current return. A configuration id with no row throws before
// the tree is rebuilt.
void frmPage04::Form_Load() {
    WizardPage::Form_Load();
    Trap("Form_Load", [this] {
        tvReturns->clear();
        QSqlQuery q = RunWorkflow("SELECT ConfigName FROM Configurations WHERE ConfigID = ?",
                                  {QVariant(static_cast<qlonglong>(CurrentConfigID))});
        if (!q.next())
            throw DatabaseError("Either BOF or EOF is True, or the current record has been deleted.");
        const std::string name = ColumnText(q, "ConfigName", true);
        q.finish();
        lblMessage->setText(
            FromAnsi("Return Scripts for the " + common::ProperCase(common::Trim(name)) + " configuration"));
        const long long first = SetTree(CurrentConfigID);
        // Clicking the first return shows its own help page; General.rtf only when there is none.
        if (!first || !ClickReturnNode(first))
            ShowPanel(rtb, "General.rtf");
        // If no step part has been opened yet there are no action boxes to fill, and BuildEditors
        // will do it when it creates them.
        if (framIf)
            FillActionBoxes();
        lblConfig->setText(FromAnsi(CurrentConfigID > 0 ? name : std::string()));
        // A freshly loaded page can be left without the rule check until a Then action is saved or
        // deleted.
        ThenActionsChanged = false;
    });
}

// Each entry carries its catalogue id as item data. The id, not the position or the name, links a
// box entry to a stored action, so the boxes can be sorted freely.
void frmPage04::FillActionBoxes() {
    const std::vector<CatalogueEntry> catalogue = ListCatalogue();
    for (QComboBox* box : {Then.cboAction, Else.cboAction}) {
        box->clear();
        for (const CatalogueEntry& a : catalogue)
            box->addItem(FromAnsi(a.name), static_cast<qlonglong>(a.id));
        box->model()->sort(0);
        // Qt makes the first entry added to an empty box current, so the choice is taken back here
        // to leave no action picked.
        box->setCurrentIndex(-1);
    }
}

// Turns the marked boxes of a frame into editable ones. It has to run before any text is put into
// them, which is why ShowPanel comes before the loading calls in tvReturns_NodeClick.
void frmPage04::MakeBoxesEditable(QWidget* frame) {
    for (QComboBox* c : frame->findChildren<QComboBox*>()) {
        const QVariant typing = c->property(kTyping);
        // Skips boxes that never asked for this and those already converted, so showing a frame
        // again does not set its boxes up twice.
        if (!typing.isValid() || c->isEditable())
            continue;
        c->setEditable(true);
        c->setInsertPolicy(QComboBox::NoInsert);
        // A box that takes no typing still gets a line edit, but a read-only one, so code can show
        // a text that is not in the list, such as "has" for the verb.
        c->lineEdit()->setReadOnly(!typing.toBool());
        ChooseFromList(c, typing.toBool() ? TextClick::PlacesCursor : TextClick::OpensList);
        // The line edit has only just been created, so the earlier passes over the child widgets
        // could not have given it the filter.
        c->lineEdit()->installEventFilter(this);
    }
}

// Shows one of the four panes and hides the others; frames that are not built yet are null and are
// skipped. A help file name fills the help pane, while the editors pass null and leave its text as
// it was.
void frmPage04::ShowPanel(QWidget* shown, const char* help) {
    if (shown != rtb)
        MakeBoxesEditable(shown);
    for (QWidget* w : {static_cast<QWidget*>(rtb), static_cast<QWidget*>(framIf), static_cast<QWidget*>(framThen),
                       static_cast<QWidget*>(framElse)})
        if (w)
            w->setVisible(w == shown);
    if (help)
        LoadHelp(rtb, help);
}

// Builds a text key from database ids, so a node can be found again after the tree is rebuilt with
// new items. Return id 12 gives "12 ReturnID" and step id 40 gives "Step40". For a part, the step
// text already begins with the return text, so the return appears twice:
// "return|12|3|return|12|3|step|40|2|if".
QString frmPage04::KeyOf(const Node& n) {
    const QString ret = QString("return|%1|%2").arg(n.returnId).arg(n.returnOrder);
    const QString step = ret + QString("|step|%1|%2").arg(n.stepId).arg(n.stepOrder);
    switch (n.kind) {
    case 'r': return QString("%1 ReturnID").arg(n.returnId);
    case 's': return QString("Step%1").arg(n.stepId);
    case 'i': return ret + "|" + step + "|if";
    case 't': return ret + "|" + step + "|then";
    default: return ret + "|" + step + "|else";
    }
}

// Looks up a node's record by the index stored on the item. An absent index, one out of range, or
// a record that belongs to another item throws. The reference points into nodes_, so it must not
// be kept across a call to AddNode, which can move the vector's contents.
const frmPage04::Node& frmPage04::NodeOf(QTreeWidgetItem* item) const {
    const QVariant index = item->data(0, kNodeRole);
    if (!index.isValid() || index.toULongLong() >= nodes_.size() || nodes_[index.toULongLong()].item != item)
        throw std::runtime_error("Element not found");
    return nodes_[index.toULongLong()];
}

void frmPage04::AddNode(QTreeWidgetItem* item, char kind, long long returnId, long long returnOrder, long long stepId,
                        long long stepOrder) {
    // The size before the push is the index the new record gets, so this line must stay ahead of
    // the push_back. Records are only appended or cleared all together, which keeps stored indexes
    // right.
    item->setData(0, kNodeRole, static_cast<qulonglong>(nodes_.size()));
    nodes_.push_back({item, kind, returnId, returnOrder, stepId, stepOrder});
}

// Does nothing for a node that already has children, so closing and reopening a step makes no
// second set. Return nodes are turned away by their kind.
void frmPage04::AddParts(QTreeWidgetItem* step) {
    if (!step || step->childCount() > 0)
        return;
    // A copy, not a reference: the AddNode calls below append to nodes_ and could move the record
    // while it is being read.
    const Node n = NodeOf(step);
    if (n.kind != 's')
        return;
    // Each part takes over the ids and orders of its step, so a click on it needs no look at its
    // parents.
    for (char part : {'i', 't', 'e'})
        AddNode(new QTreeWidgetItem(step, QStringList{part == 'i' ? "If" : part == 't' ? "Then" : "Else"}), part,
                n.returnId, n.returnOrder, n.stepId, n.stepOrder);
}

// Compares the key of every record in turn. The parts of a step that was never opened have no
// record yet, so their keys give null.
QTreeWidgetItem* frmPage04::FindNode(const QString& key) const {
    for (const Node& n : nodes_)
        if (KeyOf(n) == key)
            return n.item;
    return nullptr;
}

// Rebuilds the whole tree from storage and returns the id of the first return listed, or 0 when
// there is none. Callers set currentReturn_ beforehand to choose what stays current: an id that
// exists is kept, and 0 makes the last return current.
long long frmPage04::SetTree(long long config) {
    long long first = 0;
    Trap("SetTree", [&] {
        tvReturns->clear();
        // Clearing the tree deletes its items, and the records point at them, so both have to be
        // emptied together.
        nodes_.clear();
        const auto returns = ListReturns(config);
        // All rows are read before any node is made, then the nodes are made apart from the tree and
        // put into it at once.
        std::vector<std::vector<OrderedRow>> steps;
        steps.reserve(returns.size());
        std::size_t count = returns.size();
        for (const OrderedRow& r : returns) {
            steps.push_back(ListSteps(r.id));
            count += steps.back().size();
        }
        nodes_.reserve(count);
        bool shownExists = false;
        QList<QTreeWidgetItem*> roots;
        roots.reserve(static_cast<qsizetype>(returns.size()));
        for (std::size_t k = 0; k < returns.size(); ++k) {
            const OrderedRow& r = returns[k];
            auto* node = new QTreeWidgetItem(QStringList{ReturnText(r.order)});
            AddNode(node, 'r', r.id, r.order, 0, 0);
            roots.push_back(node);
            shownExists = shownExists || r.id == currentReturn_;
            QList<QTreeWidgetItem*> children;
            children.reserve(static_cast<qsizetype>(steps[k].size()));
            for (const OrderedRow& st : steps[k]) {
                auto* step = new QTreeWidgetItem(QStringList{"Step " + QString::number(st.order)});
                // Shows the expander although the step has no children yet; without it the user
                // could not open the step, and AddParts would not run.
                step->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
                AddNode(step, 's', r.id, r.order, st.id, st.order);
                children.push_back(step);
            }
            node->addChildren(children);
        }
        // Root nodes stand in the order of their texts (a stable sort keeps equal texts in return order);
        // children in the order they were added.
        std::stable_sort(roots.begin(), roots.end(),
                         [](QTreeWidgetItem* a, QTreeWidgetItem* b) { return a->text(0) < b->text(0); });
        tvReturns->addTopLevelItems(roots);
        // The return shown stays current while it exists; otherwise the last one is.
        if (!shownExists)
            currentReturn_ = returns.empty() ? 0 : returns.back().id;
        // This is the first in list order, which need not be the top node: orders 99 and 100 show
        // as "Return 99" and "Return 00", and the second sorts above the first.
        first = returns.empty() ? 0 : returns.front().id;
    });
    return first;
}

// Does in code what a click would do: setting the current item does not emit itemClicked, so the
// handler is called directly. Returns false, with nothing changed, when the return has no node.
bool frmPage04::ClickReturnNode(long long returnId) {
    QTreeWidgetItem* node = FindNode(QString("%1 ReturnID").arg(returnId));
    if (!node)
        return false;
    tvReturns->setCurrentItem(node);
    tvReturns_NodeClick(node);
    tvReturns->scrollToItem(node);
    return true;
}

// Tells the nodes apart by their shown text in lower case, so the captions made in SetTree and
// AddParts must keep the words tested here. Return and step nodes show help and are remembered in
// lastNodeKey_; the parts open an editor and leave that key alone.
void frmPage04::tvReturns_NodeClick(QTreeWidgetItem* node) {
    Trap("tvReturns_NodeClick", [&] {
        if (!node)
            return;
        const QString text = node->text(0).toLower();
        const Node n = NodeOf(node);
        const QString returnOrder = QString::number(n.returnOrder);
        const QString stepOrder = QString::number(n.stepOrder);
        if (text.contains("return")) {
            ShowPanel(rtb, "Returns.rtf");
            lblReturn->setText(node->text(0));
            currentReturn_ = n.returnId;
            lblStep->clear();
            lblSubStep->clear();
            lastNodeKey_ = KeyOf(n);
        } else if (text.contains("step")) {
            ShowPanel(rtb, "Steps.rtf");
            lblStep->setText(node->text(0));
            lblSubStep->clear();
            lastNodeKey_ = KeyOf(n);
            currentStep_ = n.stepId;
        } else if (text == "if" || text == "then" || text == "else") {
            BuildEditors();
            lblReturn->setText("Return: " + returnOrder);
            lblStep->setText("Step: " + stepOrder);
            currentStep_ = n.stepId;
            if (text == "if") {
                // Must come before LoadConditions: the first showing makes the boxes editable, and
                // texts set before that would be lost.
                ShowPanel(framIf, nullptr);
                lblSubStep->setText("Condition");
                LoadConditions();
            } else {
                ActionEditor& e = text == "then" ? Then : Else;
                ShowPanel(e.frame, nullptr);
                // Browse mode leaves the Edit button alone, and SetActionList below then enables
                // it only if the step has an action.
                SetActionMode(e, "browse");
                lblSubStep->setText(text == "then" ? "Result" : "Alternative");
                SetActionList(e, currentStep_);
            }
        }
    });
}

// A changed set of Then actions must pass the rule check before another return is added; a failed
// check leaves everything as it is.
void frmPage04::cmdAddReturn_Click() {
    if (ThenActionsChanged && !ScriptPassedCheck())
        return;
    const long long id = AddReturn(CurrentConfigID);
    // Set before the rebuild, so that SetTree finds the new id in the list and keeps it current.
    currentReturn_ = id;
    SetTree(CurrentConfigID);
    ClickReturnNode(id);
}

// A step belongs to a return, so with no returns the user gets a message and nothing is stored.
void frmPage04::cmdAddStep_Click() {
    if (ListReturns(CurrentConfigID).empty()) {
        common::MsgBox("First, you must add a return.", common::MsgButtons::OK, common::MsgIcon::Information,
                       "Not so fast...");
        return;
    }
    AddStep(currentReturn_);
    SetTree(CurrentConfigID);
    // The rebuild deleted the old items, so the node last clicked is sought by its key, which
    // holds ids and survives. If it is gone, the current return stands in.
    QTreeWidgetItem* node = FindNode(lastNodeKey_);
    if (!node)
        node = FindNode(QString("%1 ReturnID").arg(currentReturn_));
    if (node) {
        tvReturns->setCurrentItem(node);
        tvReturns_NodeClick(node);
        node->setExpanded(true);
    }
}

void frmPage04::cmdDeleteReturn_Click() {
    if (tvReturns->topLevelItemCount() == 0 || currentReturn_ == 0)
        return;
    DeleteReturn(CurrentConfigID, currentReturn_);
    // Zero matches no return, so SetTree moves on to the last one left. If it is still 0
    // afterwards the configuration has no returns, and the labels are cleared and the general help
    // shown.
    currentReturn_ = 0;
    SetTree(CurrentConfigID);
    if (currentReturn_)
        ClickReturnNode(currentReturn_);
    else {
        lblReturn->clear();
        lblStep->clear();
        lblSubStep->clear();
        ShowPanel(rtb, "General.rtf");
    }
}

void frmPage04::cmdDeleteStep_Click() {
    if (tvReturns->topLevelItemCount() == 0 || currentStep_ == 0)
        return;
    DeleteStep(currentStep_);
    // Forgets the deleted step, so pressing the button again does nothing until another step is
    // picked.
    currentStep_ = 0;
    // After a delete the last return is the current one, and the labels show it.
    currentReturn_ = 0;
    SetTree(CurrentConfigID);
    if (currentReturn_)
        ClickReturnNode(currentReturn_);
}

// The qualifier is needed because the member's own name hides the free function of the same name.
bool frmPage04::ScriptPassedCheck() {
    return scripts::ScriptPassedCheck(CurrentConfigID);
}

// The check runs only while the flag is up. Passing it does not lower the flag, so a further
// attempt to leave checks again until the page is next loaded. Condition and Else changes do not
// raise the flag here.
bool frmPage04::MayLeave() {
    return !ThenActionsChanged || ScriptPassedCheck();
}

// Takes one of the page moves as a function pointer and calls it with this page, or stays put when
// the check fails.
void frmPage04::Guarded(void (*go)(QWidget*)) {
    if (MayLeave())
        go(this);
}

void frmPage04::bttnClose_Click() {
    if (MayLeave())
        WizardPage::bttnClose_Click();
}

void frmPage04::bttnLast_Click() {
    if (MayLeave())
        WizardPage::bttnLast_Click();
}

// PreviewKey sees each event of the watched widgets first; true means it dealt with the event,
// which then does not reach the widget.
bool frmPage04::eventFilter(QObject* watched, QEvent* event) {
    if (PreviewKey(watched, event))
        return true;
    return WizardPage::eventFilter(watched, event);
}

// ---- the condition editor

void frmPage04::SetConditionMode(const std::string& mode) {
    // IfSave reads this mode to decide between a new row and an existing one, so it is not just a
    // matter of which buttons are enabled.
    conditionMode_ = mode;
    QComboBox* boxes[] = {cboOperator, cboConjunction, cboOrder, cboFieldName, cboValue};
    if (mode == "add" || mode == "edit") {
        Trap("ControlLock", [&] {
            for (QComboBox* b : boxes)
                Lock(b, kWhite, false);
        });
        // Adding starts from empty boxes, while editing keeps the texts of the row shown so they
        // can be altered.
        if (mode == "add")
            for (QComboBox* b : boxes)
                b->setEditText(QString());
        cmdIfAdd->setEnabled(false);
        cmdIfEdit->setEnabled(false);
        cmdIfDelete->setEnabled(false);
        cmdIfUpdate->setEnabled(true);
    } else if (mode == "browse") {
        Trap("ControlLock", [&] {
            for (QComboBox* b : boxes)
                Lock(b, kLightYellow, true);
        });
        // The Edit button is left out on purpose of order: SetConditionList has already set it by
        // whether there is a row to edit.
        cmdIfAdd->setEnabled(true);
        cmdIfDelete->setEnabled(true);
        cmdIfUpdate->setEnabled(false);
    }
}

// Refills the choice lists, then shows the step's rows, then locks the boxes. The GET_ entries are
// commands rather than values: picking one opens a dialog or loads more entries, as the click
// handlers below show.
void frmPage04::LoadConditions() {
    Trap("LoadConditions", [this] {
        cboOperator->clear();
        cboOperator->addItems({"equals", "does not equal", "has data", "has no data", "contains", "is more than",
                               "is less than"});
        cboConjunction->clear();
        cboConjunction->addItems({"IF", "AND", "OR"});
        cboFieldName->clear();
        cboFieldName->addItems({"System_Date", "System_Time", "GET_FIELDS"});
        cboValue->clear();
        cboValue->addItems({"GET_DATE", "GET_TIME", "GET_FIELDS"});
        for (const std::string& fn : FunctionReferences()) {
            cboFieldName->addItem(FromAnsi(fn));
            cboValue->addItem(FromAnsi(fn));
        }
        SetConditionList();
        SetConditionMode("browse");
    });
}

// Shows the conditions of currentStep_ and puts the first one into the boxes. The order box is
// offered 1 to n, so three conditions give the choices 1, 2 and 3.
void frmPage04::SetConditionList() {
    Trap("SetConditionList", [this] {
        const auto rows = ListConditions(currentStep_);
        LvConditions->clear();
        cboOrder->clear();
        int n = 0;
        for (const ConditionRow& r : rows) {
            auto* item = new QTreeWidgetItem(LvConditions,
                                             {FromAnsi(r.order), FromAnsi(r.conjunction), FromAnsi(r.subject),
                                              FromAnsi(r.verb), FromAnsi(r.object)});
            // The database id of the condition; SelectedId and the row click handler read it back
            // from this column and role.
            item->setData(0, Qt::UserRole, static_cast<qlonglong>(r.id));
            cboOrder->addItem(QString::number(++n));
        }
        cmdIfEdit->setEnabled(false);
        // Filling an empty combo box makes its first entry current, so the texts are blanked here;
        // otherwise a step without conditions would look as if it had one.
        for (QComboBox* b : {cboOrder, cboConjunction, cboFieldName, cboOperator, cboValue})
            b->setEditText(QString());
        if (QTreeWidgetItem* first = LvConditions->topLevelItem(0)) {
            // Making the row current also selects it, so Edit or Delete can be pressed straight
            // after loading without a click in the list.
            LvConditions->setCurrentItem(first);
            cboOrder->setEditText(first->text(0));
            cboConjunction->setEditText(first->text(1));
            cboFieldName->setEditText(first->text(2));
            cboOperator->setEditText(first->text(3));
            cboValue->setEditText(first->text(4));
            cmdIfEdit->setEnabled(true);
        }
    });
}

// The mode comes first because it empties the boxes; the suggested texts are then filled in. With
// two conditions present the new order is 3, and the very first condition starts with "IF".
void frmPage04::cmdIfAdd_Click() {
    SetConditionMode("add");
    cboOrder->setEditText(QString::number(LvConditions->topLevelItemCount() + 1));
    if (LvConditions->topLevelItemCount() == 0)
        cboConjunction->setEditText("IF");
}

// After a refused or failed save the editor stays in its mode, so the typed texts can be
// corrected.
void frmPage04::cmdIfUpdate_Click() {
    if (IfSave())
        SetConditionMode("browse");
}

// Checks and stores the boxes, and returns true only when the row was written and the list
// reloaded. An empty field brings a message, and a mode other than "add" or "edit" stores nothing.
bool frmPage04::IfSave() {
    bool saved = false;
    Trap("IfSave", [&] {
        // The initialiser follows the field order of ConditionRow: id, conjunction, subject, verb,
        // object, order. The id 0 stays for a new condition.
        ConditionRow row{0, ToAnsi(cboConjunction->currentText()), ToAnsi(cboFieldName->currentText()),
                         ToAnsi(cboOperator->currentText()), ToAnsi(cboValue->currentText()), ToAnsi(cboOrder->currentText())};
        if (row.subject.empty() || row.verb.empty() || row.object.empty() || row.conjunction.empty() ||
            row.order.empty()) {
            common::MsgBox("Please complete all fields.", common::MsgButtons::OK, common::MsgIcon::Information,
                           "Not so fast...");
            return;
        }
        // The row changed is the one selected now, not the one selected when Edit was pressed, so
        // clicking another row while editing moves the edit to that row.
        if (conditionMode_ == "edit")
            row.id = SelectedId(LvConditions);
        else if (conditionMode_ != "add")
            return;
        SaveCondition(currentStep_, row);
        SetConditionList();
        saved = true;
    });
    return saved;
}

void frmPage04::cmdIfDelete_Click() {
    try {
        if (LvConditions->topLevelItemCount() == 0)
            return;
        DeleteCondition(SelectedId(LvConditions));
        LvConditions->clear();
        SetConditionList();
    } catch (const std::exception& e) {
        common::MsgBox(FromAnsi(e.what()));
    }
}

// Reads the condition again by its id rather than from the list's texts. The mode and the locks
// are not touched, so in browse mode the boxes only display it.
void frmPage04::LvConditions_ItemClick(QTreeWidgetItem* item) {
    Trap("lvConditions_ItemClick", [&] {
        const ConditionRow r = ReadCondition(item->data(0, Qt::UserRole).toLongLong());
        cboFieldName->setEditText(FromAnsi(r.subject));
        cboOperator->setEditText(FromAnsi(r.verb));
        cboValue->setEditText(FromAnsi(r.object));
        cboConjunction->setEditText(FromAnsi(r.conjunction));
        cboOrder->setEditText(FromAnsi(r.order));
    });
}

// Splits the two choices that need no value: "has no data" becomes the verb "has no" with the
// object "data", so all fields are filled for IfSave. The value box is then locked; another verb
// opens it again.
void frmPage04::cboOperator_Click() {
    const QString chosen = cboOperator->currentText();
    if (chosen == "has data" || chosen == "has no data") {
        cboOperator->setEditText(chosen == "has data" ? "has" : "has no");
        cboValue->setEditText("data");
        Lock(cboValue, kLightYellow, true);
    } else {
        Lock(cboValue, kWhite, false);
    }
}

// Only GET_FIELDS has an effect here: the box is loaded with fields and the function references
// are added after them.
void frmPage04::cboFieldName_Click() {
    if (cboFieldName->currentText() != "GET_FIELDS")
        return;
    FillFieldCombo(cboFieldName);
    for (const std::string& fn : FunctionReferences())
        cboFieldName->addItem(FromAnsi(fn));
}

// The date and time pickers receive the box itself, so there is no result to copy here. GET_FIELDS
// loads the list as in the subject box.
void frmPage04::cboValue_Click() {
    const QString chosen = cboValue->currentText();
    if (chosen == "GET_DATE") {
        frmCalendar picker(cboValue, this);
        picker.exec();
    } else if (chosen == "GET_TIME") {
        frmTime picker(cboValue, this);
        picker.exec();
    } else if (chosen == "GET_FIELDS") {
        FillFieldCombo(cboValue);
        for (const std::string& fn : FunctionReferences())
            cboValue->addItem(FromAnsi(fn));
    }
}

// ---- the Then and Else action lists

void frmPage04::SetActionMode(ActionEditor& e, const std::string& mode) {
    // Stored even for a mode not known below; in that case the widgets keep their state, and
    // ActionSave will store nothing.
    e.mode = mode;
    if (mode != "add" && mode != "edit" && mode != "browse")
        return;
    const bool browse = mode == "browse";
    Trap(ToAnsi(e.side + "Lock").c_str(), [&] {
        for (QWidget* w : {static_cast<QWidget*>(e.cboOrder), static_cast<QWidget*>(e.cboAction),
                           static_cast<QWidget*>(e.txtTarget)})
            Lock(w, browse ? kLightYellow : kWhite, browse);
    });
    e.cmdAdd->setEnabled(browse);
    // Only switches Edit off. Turning it on is left to SetActionList, which knows whether there is
    // a row.
    if (!browse)
        e.cmdEdit->setEnabled(false);
    e.cmdDelete->setEnabled(browse);
    e.cmdSave->setEnabled(!browse);
    // While adding, the target is asked for when an action is picked from the box; the button
    // serves to choose again for an existing row.
    e.cmdTarget->setEnabled(mode == "edit");
}

// Reloads one side's actions for a step and shows the first one. It sets no mode, so the callers
// do that before or after it.
void frmPage04::SetActionList(ActionEditor& e, long long stepId) {
    Trap(ToAnsi("Set" + e.side + "List").c_str(), [&] {
        const auto rows = ListActions(*e.table, stepId);
        e.lv->clear();
        e.cboOrder->clear();
        e.cboOrder->setEditText(QString());
        e.cboAction->setCurrentIndex(-1);
        e.txtTarget->clear();
        int n = 0;
        for (const ActionRow& r : rows) {
            auto* item =
                new QTreeWidgetItem(e.lv, {FromAnsi(r.order), FromAnsi(r.action), TargetShown(r.target)});
            // Two ids travel with a row: its own in column 0, used for editing and deleting, and
            // that of its catalogue action in column 1, used to find the entry in the action box.
            item->setData(0, Qt::UserRole, static_cast<qlonglong>(r.id));
            item->setData(1, Qt::UserRole, static_cast<qlonglong>(r.actionId));
            e.cboOrder->addItem(QString::number(++n));
        }
        e.cmdEdit->setEnabled(false);
        if (QTreeWidgetItem* first = e.lv->topLevelItem(0)) {
            e.lv->setCurrentItem(first);
            e.cboOrder->setEditText(first->text(0));
            {
                // The entry is being set by code, so the target chooser is kept quiet meanwhile.
                Suppress quiet(SuppressTargetChooser);
                e.cboAction->setCurrentIndex(
                    FindItemDataIndex(static_cast<int>(first->data(1, Qt::UserRole).toLongLong()), e.cboAction));
            }
            // The list column already holds the words made by TargetShown, so the text is copied
            // without converting it again.
            e.txtTarget->setText(first->text(2));
            e.cmdEdit->setEnabled(true);
        }
    });
}

void frmPage04::ActionItemClick(ActionEditor& e, QTreeWidgetItem* item) {
    // The flag is cleared however the click ends, so a failed click never mutes the chooser.
    Suppress quiet(SuppressTargetChooser);
    Trap(ToAnsi("lv" + e.side + "_ItemClick").c_str(), [&] {
        const ActionRow r = ReadAction(*e.table, item->data(0, Qt::UserRole).toLongLong());
        e.cboOrder->setEditText(FromAnsi(r.order));
        e.cboAction->setCurrentIndex(FindItemDataIndex(static_cast<int>(r.actionId), e.cboAction));
        e.txtTarget->setText(TargetShown(r.target));
        // Keeps the target in its stored form, not in the words shown.
        FtpDialogSeed = r.target;
    });
}

// Proposes the next order number and the first action in the sorted list, or no action when the
// catalogue is empty. No chooser opens for this proposal; it opens when the user picks an action.
void frmPage04::ActionAdd_Click(ActionEditor& e) {
    SetActionMode(e, "add");
    e.cboOrder->setEditText(QString::number(e.lv->topLevelItemCount() + 1));
    {
        Suppress quiet(SuppressTargetChooser);
        e.cboAction->setCurrentIndex(e.cboAction->count() > 0 ? 0 : -1);
    }
    e.txtTarget->clear();
}

// Stores the editor's fields for currentStep_ and returns true only if the row was written and the
// list reloaded. It leaves the mode to ActionSave_Click.
bool frmPage04::ActionSave(ActionEditor& e) {
    bool saved = false;
    Trap(ToAnsi(e.side + "Save").c_str(), [&] {
        ActionRow row{0, ToAnsi(e.cboOrder->currentText()), ToAnsi(e.cboAction->currentText()),
                      TargetStored(e.txtTarget->text()), 0};
        // With no action picked the kind is not looked up, and a target is taken as needed. An
        // action of kind "delete" can be saved with an empty target, while "copy" without one
        // brings the message.
        const bool needsTarget = e.cboAction->currentIndex() < 0 ||
                                 !TakesNoTarget(ActionKind(e.cboAction->currentData().toLongLong()));
        if (row.order.empty() || row.action.empty() || (row.target.empty() && needsTarget)) {
            common::MsgBox("Please complete all fields.", common::MsgButtons::OK, common::MsgIcon::Information,
                           "Not so fast...");
            return;
        }
        // The id stored comes from the current entry, so a text that does not belong to that entry
        // ends in an error instead of being saved under another action's id.
        if (e.cboAction->currentIndex() < 0 || e.cboAction->currentText() != e.cboAction->itemText(e.cboAction->currentIndex()))
            throw std::runtime_error("Invalid use of Null");
        row.actionId = e.cboAction->currentData().toLongLong();
        if (e.mode == "edit")
            row.id = SelectedId(e.lv);
        else if (e.mode != "add")
            return;
        SaveAction(*e.table, currentStep_, row);
        SetActionList(e, currentStep_);
        saved = true;
    });
    return saved;
}

void frmPage04::ActionSave_Click(ActionEditor& e) {
    Trap(ToAnsi("cmd" + e.side + "Save_Click").c_str(), [&] {
        const bool saved = ActionSave(e);
        if (saved)
            SetActionMode(e, "browse");
        // Compared by address, since both sides share this handler. An attempt to save a Then
        // action raises the flag whether or not a row was written.
        if (&e == &Then)
            ThenActionsChanged = true;
    });
}

// Handles its own errors with a message box, so its button is connected without Trap. With no row
// selected, SelectedId throws before anything is deleted.
void frmPage04::ActionDelete_Click(ActionEditor& e) {
    try {
        if (&e == &Then)
            ThenActionsChanged = true;
        if (e.lv->topLevelItemCount() == 0)
            return;
        DeleteAction(*e.table, SelectedId(e.lv));
        e.cboAction->setCurrentIndex(-1);
        e.cboOrder->setEditText(QString());
        e.txtTarget->clear();
        SetActionList(e, currentStep_);
    } catch (const std::exception& ex) {
        common::MsgBox(FromAnsi(ex.what()));
    }
}

// Runs when the user picks an action. ChooseActionTarget empties DialogResult before it starts, so
// a result found afterwards comes from this choice; if it is blank, the target box keeps whatever
// the chooser put there.
void frmPage04::ActionChoice_Click(ActionEditor& e) {
    Trap(ToAnsi("cboAction" + e.side + "_Click").c_str(), [&] {
        if (!SuppressTargetChooser)
            ChooseActionTarget(e);
        if (!common::Trim(DialogResult).empty())
            e.txtTarget->setText(TargetShown(DialogResult));
    });
}

// The Then side calls the chooser directly; the Else side goes through the handler above, which
// has already copied the result, so the lines below only set the same text again.
void frmPage04::ActionTarget_Click(ActionEditor& e) {
    if (&e == &Then)
        ChooseActionTarget(e);
    else
        ActionChoice_Click(e);
    if (!common::Trim(DialogResult).empty())
        e.txtTarget->setText(TargetShown(DialogResult));
}

// Asks for a target in the way the action's kind requires. Some branches write the target box
// themselves, others leave their result in DialogResult for the caller to copy. A kind with no
// branch, such as "delete", asks nothing and changes nothing but the emptied DialogResult.
void frmPage04::ChooseActionTarget(ActionEditor& e) {
    DialogResult.clear();
    try {
        if (e.cboAction->currentIndex() < 0)
            return;
        const std::string kind = ActionKind(e.cboAction->currentData().toLongLong());
        QLineEdit* target = e.txtTarget;
        const bool then = &e == &Then;
        if (kind == "copy" || kind == "move" || kind == "render as xml" || kind == "archive") {
            PickFolderInto(target);
        } else if (kind == "formmail") {
            // PickerStartPath carries the present target into the dialog, and DialogResult brings
            // the new one out.
            PickerStartPath = ToAnsi(target->text());
            frmFormMail dialog(this);
            dialog.exec();
            target->setText(FromAnsi(DialogResult));
        } else if (kind == "email" || kind == "email file") {
            // Without a mail server the action is refused and the box moves to its first entry,
            // before any dialog opens.
            if (!HasSMTPServer()) {
                common::MsgBox("First you must provide the name of your SMTP server on Page 1.", common::MsgButtons::OK,
                               common::MsgIcon::Exclamation, "Not so fast...");
                // Moving to the first entry must not start a choice of its own, which could refuse again.
                Suppress quiet(SuppressTargetChooser);
                e.cboAction->setCurrentIndex(0);
                return;
            }
            PickerStartPath = ToAnsi(target->text());
            frmEmail dialog(this);
            dialog.exec();
            target->setText(FromAnsi(DialogResult));
        } else if (kind == "save version") {
            PickerStartPath.clear();
            // The first table by name that is matched to this configuration becomes the proposal.
            // With no match at all the branch ends without asking.
            QSqlQuery q = RunWorkflow("SELECT FormTableName FROM FormDatabaseMatch WHERE ConfigurationID = ? "
                                      "GROUP BY FormTableName ORDER BY FormTableName",
                                      {QVariant(static_cast<qlonglong>(CurrentConfigID))});
            if (!q.next())
                return;
            if (const std::string table = common::Trim(ColumnText(q, "FormTableName", true)); !table.empty())
                PickerStartPath = ColumnText(q, "FormTableName", true);
            q.finish();
            const std::string typed = TargetStored(target->text());
            // A target already typed takes precedence over the proposal. On the Then side a text
            // with a backslash is passed over, so a path like C:\Out is not offered as a table
            // name; the Else side offers it as typed.
            if (!common::Trim(typed).empty() && (!then || typed.find('\\') == std::string::npos))
                PickerStartPath = typed;
            const auto answer = common::InputBox(
                "Please enter the name of the table where you want to store the data. NOTE: Don't worry about the "
                "field name. It is always ''sw_Raw_Binary_File''., and it is automatically created by this program. "
                "However, if your table doesn't have it, then you will need to create it.",
                "Destination Needed", FromAnsi(PickerStartPath), false, this);
            target->setText(answer.value_or(QString()));
        } else if (kind == "save data") {
            if (!HasMappedFields()) {
                common::MsgBox("In order to use this command, the form must be mapped to a database.\r\n\r\nPlease "
                               "return to Page 3 and ensure that every form section that is listed in the drop-down "
                               "box under Step 1 is mapped to a table.",
                               common::MsgButtons::OK, common::MsgIcon::Information, "Not so fast...");
                // Both the target and the action are withdrawn, so the refused action cannot be
                // saved until it is picked again.
                target->clear();
                Suppress quiet(SuppressTargetChooser);
                e.cboAction->setCurrentIndex(-1);
                return;
            }
            // Tells the dialog which choice to start from. The box holds the sentence, so it is
            // turned back into its key first; any text other than the update one starts from
            // "OnResubmit=Add".
            DialogResult =
                TargetStored(target->text()) == "OnResubmit=Update" ? "OnResubmit=Update" : "OnResubmit=Add";
            frmAddNewOrUpdate dialog(this);
            dialog.exec();
            target->setText(TargetShown(DialogResult));
        } else if (kind == "function") {
            RunFunctionsDialog(this);
            CurrentPage = this; // the dialog was the current page while it was open
            target->setText(FromAnsi(DialogResult));
        } else if (kind == "dostep" || kind == "reset") {
            const bool step = kind == "dostep";
            const auto answer = common::InputBox(step ? "Please enter a Step Number." : "Please enter a Return Number.",
                                                 step ? "Branch to Another Step" : "Resetting the Return Number",
                                                 step ? "1" : "0", false, this);
            // Cancel and an empty answer are treated alike: the target stays as it was.
            const QString a = answer.value_or(QString());
            if (a.isEmpty())
                return;
            if (a[0] < '0' || a[0] > '9') {
                common::MsgBox("Please enter a number", common::MsgButtons::OK, common::MsgIcon::Information,
                               "Invalid Data Entry");
                return;
            }
            // The label was set to "Step: 3" when the part was opened, and its first six
            // characters are the caption, so mid(6) gives "3" to compare with the answer. Changing
            // the label's caption would break this test.
            if (step && lblStep->text().mid(6) == a) {
                common::MsgBox("You are in step " + lblStep->text() + ". You cannot branch to your own Step.",
                               common::MsgButtons::OK, common::MsgIcon::Information, "Invalid Step Selected");
                return;
            }
            DialogResult = ToAnsi(a);
        } else if (kind == "ftp") {
            // Takes the text in the box now, so a change made since the row was clicked replaces
            // the seed set by that click.
            FtpDialogSeed = ToAnsi(target->text());
            frmSetFTP dialog(this);
            dialog.exec();
        } else if (kind == "merge") {
            DialogResult = configs::RunMergeWizard(this);
        } else if (kind == "print") {
            // Made on first use: a printer asks the print system for its destinations.
            if (!printer_)
                printer_ = std::make_unique<QPrinter>();
            // The printer object is kept between calls, so the next choice starts from the one
            // made before. Its name is read after the dialog closes, whatever the dialog returned.
            common::PrintDialog(printer_.get(), this);
            DialogResult = ToAnsi(printer_->printerName());
        } else if (kind == "run asynch" || kind == "run modal") {
            // The dialog's file name box starts at "*.exe" and still holds it after Cancel.
            const auto path = common::OpenFileDialog("Please Select an Application", QString(), "Programs (*)", this);
            DialogResult = path ? ToAnsi(*path) : std::string("*.exe");
        }
    } catch (const std::exception&) {
        // A choice that cannot be made ends quietly; what was chosen so far stays.
    }
}

// Ties page number 4 to a function that creates the page, so nothing is built until that function
// is called; each call makes a new page and hands over a plain pointer.
void RegisterPage04() {
    RegisterPage(4, []() -> WizardPage* { return new frmPage04; });
}

} // namespace console::scripts
