/*
 * Builds the main window and ties the open document to the canvas, the selection and the
 * Properties window. The constructor makes menus, toolbar and status strip, connects their
 * commands, joins the canvas and then loads the stored settings. NewDocumentObject() creates a
 * document with a fresh selection, and ReleaseDocumentObject() takes both apart in reverse, since
 * selection and canvas hold plain pointers into the document. The document reports back through
 * the small setters near the end, which update caption, page list, dirty mark and menus. Closing
 * first asks whether the document may go and only then clears the undo folders.
 */
#include "designer/shell/frmMain.h"

#include "designer/canvas/ActiveControl.h"
#include "designer/canvas/CanvasContext.h"
#include "designer/canvas/DesignCanvas.h"
#include "designer/canvas/InsertTool.h"
#include "designer/elements/ActivePage.h"
#include "designer/elements/KindTraits.h"
#include "designer/properties/DialogSession.h"
#include "designer/properties/PropertiesWindowHost.h"
#include "designer/selection/SelectionContext.h"
#include "designer/shell/ShellProperties.h"
#include "designer/support/Catalogues.h"
#include "designer/wizards/ActiveWizard.h"
#include "designer/shell/Instances.h"
#include "designer/shell/ShellState.h"

#include "common/dialogs/Dialogs.h"
#include "common/Errors.h"
#include "common/text/Text.h"
#include "common/text/WorkingFolder.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLockFile>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollArea>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <string_view>

namespace designer {

using common::page::Kind;

namespace {

// Sets the object name and hands the widget back with its own type, so it can wrap a `new`
// expression inside an assignment.
template <class W> W* Named(W* widget, const char* name) {
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// The leading number of a setting, as a 16-bit whole number; 0 when it lies outside that range.
int SixteenBit(const std::string& text) {
    // "5 minutes" gives 5, as only the leading number is read; "70000" is above 32767, so the
    // conversion throws and the result is 0.
    try {
        return common::CInt(common::Val(text));
    } catch (const std::exception&) {
        return 0;
    }
}

} // namespace

frmMain::frmMain(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QString::fromLatin1(kNoDocumentCaption));
    setPalette(QPalette(QColor(128, 128, 128)));
    setAutoFillBackground(true);
    resize(741, 555);
    // Registered before the rest is built, so code that asks for MainWindow() during construction
    // finds this object.
    SetMainWindow(this);

    tmrBackup = Named(new QTimer(this), "tmrBackup");
    tmrPage = Named(new QTimer(this), "tmrPage");
    // One shot per start: the tick puts the list's text back once and does not repeat.
    tmrPage->setSingleShot(true);
    connect(tmrBackup, &QTimer::timeout, this, [this] { tmrBackup_Timer(); });
    connect(tmrPage, &QTimer::timeout, this, [this] {
        // The interval names what the tick does: 2 puts the page list's text back.
        if (tmrPage->interval() == 2)
            cmbPage->setCurrentText(QString::fromStdString(pageListText_));
    });

    instances_ = new InstanceRegistry(*this);
    // The registry asks through this callback which design is open here; an empty string means
    // none. The document is looked up at each call because it is replaced whenever another one is
    // opened.
    instances_->SetOpenDesign([this] {
        return document_ && IsDocumentOpen() ? QString::fromLocal8Bit(document_->OwnFile().c_str()) : QString();
    });
    // The order is needed: the Connect calls use actions made by BuildMenus(), and MDIForm_Load()
    // at the end changes menu items and toolbar buttons that must exist by then.
    BuildMenus();
    BuildToolbar();
    BuildStatusStrip();
    ConnectViewCommands();
    ConnectEditCommands();

    canvasArea = Named(new QScrollArea(this), "canvasArea");
    canvasArea->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    canvasArea->setBackgroundRole(QPalette::Dark);
    // Made without a parent; setWidget() below hands it to the scroll area, which then owns it.
    surface_ = Named(new frmDesign, "frmDesign");
    canvasArea->setWidget(surface_);
    // The scroll area must not resize the surface, whose size is that of the page. It stays hidden
    // until ShowSurface() is called for a document.
    canvasArea->setWidgetResizable(false);
    surface_->hide();
    setCentralWidget(canvasArea);
    // Needs surface_, which the canvas context takes by reference.
    JoinCanvas();

    MDIForm_Load();
}

frmMain::~frmMain() {
    // The selection ends while the document it speaks of is there; the page object refers to the
    // surface, so it goes next.
    ReleaseSelectionContext();
    // From here the objects go in the reverse of the order in which they were made: the document
    // first, then the canvas, the context it refers to, and last the Properties host that the
    // context refers to.
    document_.reset();
    canvas_.reset();
    canvasContext_.reset();
    propertiesHost_.reset();
    // Another window may have registered itself since, and its entry must not be wiped.
    if (designer::MainWindow() == this)
        SetMainWindow(nullptr);
}

// Creates the item and sets its object name, but connects nothing. An item whose result is not
// passed to a connect call here gets its handler in ConnectViewCommands(), ConnectEditCommands()
// or JoinCanvas().
QAction* frmMain::Item(QMenu* menu, const char* name, const QString& caption, const QKeySequence& key) {
    QAction* a = menu->addAction(caption);
    a->setObjectName(QString::fromLatin1(name));
    if (!key.isEmpty())
        a->setShortcut(key);
    return a;
}

// Items appear in the order of these calls, so moving a line moves the item on screen. Each action
// is stored in its member as it is made, because the enabling code and the later Connect functions
// reach it that way.
void frmMain::BuildMenus() {
    QMenuBar* bar = menuBar();
    // The menu and its action both get the name, so a search by object name finds either; the
    // action is what EnableDocumentTools() switches.
    const auto top = [&](const char* name, const QString& caption) {
        QMenu* m = bar->addMenu(caption);
        m->setObjectName(QString::fromLatin1(name));
        m->menuAction()->setObjectName(QString::fromLatin1(name));
        return m;
    };
    const auto sep = [](QMenu* m, const char* name) {
        QAction* s = m->addSeparator();
        s->setObjectName(QString::fromLatin1(name));
        return s;
    };
    const auto sub = [](QMenu* parent, const char* name, const QString& caption) {
        QMenu* m = parent->addMenu(caption);
        m->setObjectName(QString::fromLatin1(name));
        m->menuAction()->setObjectName(QString::fromLatin1(name));
        return m;
    };
    // Connects straight to the handler without Guarded(), so handlers that need guarding wrap
    // themselves.
    const auto on = [this](QAction* a, auto handler) { connect(a, &QAction::triggered, this, handler); };

    mnuFile = top("mnuFile", QStringLiteral("&File"));
    on(mnuFileNew = Item(mnuFile, "mnuFileNew", QStringLiteral("&New"), QKeySequence(QStringLiteral("Ctrl+N"))),
       [this] { mnuFileNew_Click(); });
    on(mnuFileOpen = Item(mnuFile, "mnuFileOpen", QStringLiteral("&Open..."), QKeySequence(QStringLiteral("Ctrl+O"))),
       [this] { mnuFileOpen_Click(); });
    on(mnuFileClose = Item(mnuFile, "mnuFileClose", QStringLiteral("&Close")), [this] { mnuFileClose_Click(); });
    mnuFileBar0 = sep(mnuFile, "mnuFileBar0");
    on(mnuFileSave = Item(mnuFile, "mnuFileSave", QStringLiteral("&Save this Design Document")),
       [this] { mnuFileSave_Click(); });
    on(mnuFileSaveAs = Item(mnuFile, "mnuFileSaveAs", QStringLiteral("Save this Design Document &As...")),
       [this] { mnuFileSaveAs_Click(); });
    on(mnuMakeForm = Item(mnuFile, "mnuMakeForm", QStringLiteral("&Compile Velmora Form")),
       [this] { mnuMakeForm_Click(); });
    mnuFileBar10 = sep(mnuFile, "mnuFileBar10");
    on(mnuBackup = Item(mnuFile, "mnuBackup", QStringLiteral("Backup Interval")), [this] { mnuBackup_Click(); });
    mnuFileBar1 = sep(mnuFile, "mnuFileBar1");
    on(mnuFileProperties = Item(mnuFile, "mnuFileProperties", QStringLiteral("Show Document Propert&ies")),
       [this] { mnuFileProperties_Click(); });
    mnuPageFields = Item(mnuFile, "mnuPageFields", QStringLiteral("Show Fields on this Page"));
    on(mnuFieldList = Item(mnuFile, "mnuFieldList", QStringLiteral("List Document Fields")),
       [this] { mnuFieldList_Click(); });
    on(mnuValidate = Item(mnuFile, "mnuValidate", QStringLiteral("Validate Document Fields")),
       [this] { mnuValidate_Click(); });
    on(mnuOutputLabelText = Item(mnuFile, "mnuOutputLabelText", QStringLiteral("Output Label Text to a File")),
       [this] { mnuOutputLabelText_Click(); });
    mnuFileBar2 = sep(mnuFile, "mnuFileBar2");
    on(mnuFilePageSetup = Item(mnuFile, "mnuFilePageSetup", QStringLiteral("Print Set&up...")),
       [this] { mnuFilePageSetup_Click(); });
    mnuScanner = Item(mnuFile, "mnuScanner", QStringLiteral("Scanner Setup"));
    on(mnuFilePrint = Item(mnuFile, "mnuFilePrint", QStringLiteral("&Print...")), [this] { mnuFilePrint_Click(); });
    mnuFileBar3 = sep(mnuFile, "mnuFileBar3");
    // Slots run from 1 to 5, matching the number passed to mnuFileMRU_Click(). They start hidden
    // and without text, as there is nothing to list until UseMRU() has run.
    for (int i = 1; i <= 5; ++i) {
        const QByteArray name = "mnuFileMRU_" + QByteArray::number(i);
        mnuFileMRU[i] = Item(mnuFile, name.constData(), {});
        mnuFileMRU[i]->setVisible(false);
        on(mnuFileMRU[i], [this, i] { mnuFileMRU_Click(i); });
    }
    mnuFileBar5 = sep(mnuFile, "mnuFileBar5");
    mnuFileBar5->setVisible(false);
    on(mnuFileExit = Item(mnuFile, "mnuFileExit", QStringLiteral("E&xit")), [this] { mnuFileExit_Click(); });

    mnuEdit = top("mnuEdit", QStringLiteral("&Edit"));
    mnuEditCopy = Item(mnuEdit, "mnuEditCopy", QStringLiteral("&Copy"), QKeySequence(QStringLiteral("Ctrl+C")));
    mnuEditPaste = Item(mnuEdit, "mnuEditPaste", QStringLiteral("&Paste"), QKeySequence(QStringLiteral("Ctrl+V")));
    on(mnuEditUndo = Item(mnuEdit, "mnuEditUndo", QStringLiteral("&Undo"), QKeySequence(QStringLiteral("Ctrl+Z"))),
       [this] { mnuEditUndo_Click(); });
    mnuPasteOptions = sub(mnuEdit, "mnuPasteOptions", QStringLiteral("Paste Options"));
    mnuPasteStraightDown = Item(mnuPasteOptions, "mnuPasteStraightDown", QStringLiteral("Straight Down (Grid Style)"));
    mnuPasteDownAndRight = Item(mnuPasteOptions, "mnuPasteDownAndRight", QStringLiteral("Down and to the Right"));
    mnuPasteBar = sep(mnuPasteOptions, "mnuPasteBar");
    mnuPasteAutoIncrement = Item(mnuPasteOptions, "mnuPasteAutoIncrement", QStringLiteral("Auto-Increment Row Numbers"));
    // Straight Down and Down and to the Right exclude each other, but no action group enforces it;
    // mnuPasteOption_Click() sets both marks itself.
    for (QAction* a : {mnuPasteStraightDown, mnuPasteDownAndRight, mnuPasteAutoIncrement})
        a->setCheckable(true);
    on(mnuPasteStraightDown, [this] { mnuPasteOption_Click(mnuPasteStraightDown); });
    on(mnuPasteDownAndRight, [this] { mnuPasteOption_Click(mnuPasteDownAndRight); });
    on(mnuPasteAutoIncrement, [this] { mnuPasteAutoIncrement_Click(); });
    barMultiSelect = sep(mnuEdit, "barMultiSelect");
    on(mnuMultiSelect = Item(mnuEdit, "mnuMultiSelect", QStringLiteral("Select M&ultiple Controls")),
       [] { designer::SetInsertTool(InsertTool::MultiSelect()); });
    mnuSelectControls = sub(mnuEdit, "mnuSelectControls", QStringLiteral("&Select Controls"));
    mnuSelAll = Item(mnuSelectControls, "mnuSelAll", QStringLiteral("Select All"), QKeySequence(QStringLiteral("Ctrl+A")));
    mnuSelDataEntryControls = Item(mnuSelectControls, "mnuSelDataEntryControls", QStringLiteral("All Data Entry Controls"));
    mnuSelCheck = Item(mnuSelectControls, "mnuSelCheck", QStringLiteral("CheckBoxes"));
    mnuSelCBO = Item(mnuSelectControls, "mnuSelCBO", QStringLiteral("DropDown Boxes"));
    mnuSelGrid = Item(mnuSelectControls, "mnuSelGrid", QStringLiteral("Grid Boxes"));
    mnuSelLabels = Item(mnuSelectControls, "mnuSelLabels", QStringLiteral("Labels"));
    mnuSelLines = Item(mnuSelectControls, "mnuSelLines", QStringLiteral("Lines"));
    mnuSelText = Item(mnuSelectControls, "mnuSelText", QStringLiteral("Text Boxes"));
    barSelect = sep(mnuEdit, "barSelect");
    mnuTabs = sub(mnuEdit, "mnuTabs", QStringLiteral("Tabs"));
    mnuSetTabs = Item(mnuTabs, "mnuSetTabs", QStringLiteral("&SetTabs"), QKeySequence(QStringLiteral("Ctrl+T")));
    mnuViewTabs = Item(mnuTabs, "mnuViewTabs", QStringLiteral("View (in edit and drop-down boxes)"));
    mnuClearText = Item(mnuTabs, "mnuClearText", QStringLiteral("Clear text from  edit and drop-down boxes"));
    mnuSetRowsNumbersInColumn = Item(mnuEdit, "mnuSetRowsNumbersInColumn", QStringLiteral("Set Rows Numbers in a Column"));
    mnuAlignHorizontal = Item(mnuEdit, "mnuAlignHorizontal", QStringLiteral("Align Controls by the Top Edge"));
    mnuAlignVertical = Item(mnuEdit, "mnuAlignVertical", QStringLiteral("Align Controls by the Left Edge"));
    mnuEditGroupMake = Item(mnuEdit, "mnuEditGroupMake", QStringLiteral("Create an Embedded Control Group"));
    mnuEditGroupView = Item(mnuEdit, "mnuEditGroupView", QStringLiteral("Edit Embedded Control Groups"));
    SelectBar = sep(mnuEdit, "SelectBar");
    on(mnuLockControls = Item(mnuEdit, "mnuLockControls", QStringLiteral("Lock Control Positions")),
       [this] { mnuLockControls_Click(); });
    mnuLockControls->setCheckable(true);

    mnuView = top("mnuView", QStringLiteral("&View"));
    on(mnuViewToolbar = Item(mnuView, "mnuViewToolbar", QStringLiteral("&Toolbar")), [this] { mnuViewToolbar_Click(); });
    on(mnuViewStatusBar = Item(mnuView, "mnuViewStatusBar", QStringLiteral("Status &Bar")),
       [this] { mnuViewStatusBar_Click(); });
    for (QAction* a : {mnuViewToolbar, mnuViewStatusBar}) {
        a->setCheckable(true);
        a->setChecked(true);
    }
    mnuProperties = Item(mnuView, "mnuProperties", QStringLiteral("Properties Window"));
    mnuViewBar0 = sep(mnuView, "mnuViewBar0");
    on(mnuAudienceView = Item(mnuView, "mnuAudienceView", QStringLiteral("&What the Audience Will See")),
       [this] { mnuAudienceView_Click(); });
    mnuViewBar1 = sep(mnuView, "mnuViewBar1");
    mnuViewGridDots = sub(mnuView, "mnuViewGridDots", QStringLiteral("Grid Dots"));
    // One row type for both tables below: the dot items use `density` and leave `lines` null, the
    // rule items use `lines` and leave `density` at 0. `item` is the address of the member that
    // receives the new action.
    struct Aid {
        QAction** item;
        const char* name;
        const char* caption;
        int density;
        const char* lines;
    };
    // The lambda copies the row, since the table is gone once the loop ends. The texts in it are
    // literals, so the copied pointers stay good.
    for (const Aid& a : {Aid{&mnuViewDot3, "mnuViewDot3", "High Density", 3, nullptr},
                         Aid{&mnuViewDot5, "mnuViewDot5", "Medium High", 5, nullptr},
                         Aid{&mnuViewDot10, "mnuViewDot10", "Medium", 10, nullptr},
                         Aid{&mnuViewDot15, "mnuViewDot15", "Medium Low", 15, nullptr},
                         Aid{&mnuViewDot25, "mnuViewDot25", "Low Density", 25, nullptr},
                         Aid{&mnuViewDot0, "mnuViewDot0", "NO DOTS", 0, nullptr}})
        on(*a.item = Item(mnuViewGridDots, a.name, QString::fromLatin1(a.caption)), [this, a] {
            common::Guarded(std::string(a.name) + "_Click", [&] { DrawGridDots(a.density); });
        });
    mnuViewGridLines = sub(mnuView, "mnuViewGridLines", QStringLiteral("Rule Lines"));
    // Same scheme as the dots, but the row's word is what DrawRuleLines() receives, so the
    // spelling must match what that method expects.
    for (const Aid& a : {Aid{&mnuViewLinesCenter, "mnuViewLinesCenter", "Center", 0, "quadrants"},
                         Aid{&mnuViewLinesInches, "mnuViewLinesInches", "Inches", 0, "inches"},
                         Aid{&mnuViewLinesCentimeters, "mnuViewLinesCentimeters", "Centimeters", 0, "centimeters"},
                         Aid{&mnuViewLinesNone, "mnuViewLinesNone", "NO LINES", 0, "none"}})
        on(*a.item = Item(mnuViewGridLines, a.name, QString::fromLatin1(a.caption)), [this, a] {
            common::Guarded(std::string(a.name) + "_Click", [&] { DrawRuleLines(a.lines); });
        });
    mnuDisplays = sep(mnuView, "mnuDisplays");
    mnuCompilerWarnings = sub(mnuView, "mnuCompilerWarnings", QStringLiteral("Compiler Warnings"));
    on(mnuOracleWarning = Item(mnuCompilerWarnings, "mnuOracleWarning", QStringLiteral("Oracle Users Warning")),
       [this] { mnuOracleWarning_Click(); });
    mnuOracleWarning->setCheckable(true);
    mnuWizards = Item(mnuView, "mnuWizards", QStringLiteral("Wizards"));

    mnuInsertPage = top("mnuInsertPage", QStringLiteral("&Page"));
    on(mnuNewPage = Item(mnuInsertPage, "mnuNewPage", QStringLiteral("Insert Blank Page")), [this] { mnuNewPage_Click(); });
    mnuScanNewPage = Item(mnuInsertPage, "mnuScanNewPage", QStringLiteral("Scan New Page"));
    mnuPageBackground = sub(mnuInsertPage, "mnuPageBackground", QStringLiteral("Page Background Image"));
    mnuInsertBackground = Item(mnuPageBackground, "mnuInsertBackground", QStringLiteral("Insert a Bitmap Image"));
    mnuInsertScanIntoPage = Item(mnuPageBackground, "mnuInsertScanIntoPage", QStringLiteral("Scan Page Into Current Page"));
    mnuImageEdit = Item(mnuPageBackground, "mnuImageEdit", QStringLiteral("Edit Bitmap Page Image"));
    mnuClearBackgroundImage = Item(mnuPageBackground, "mnuClearBackgroundImage", QStringLiteral("Clear Bitmap Page Image"));
    on(mnuImportHtmlPage = Item(mnuInsertPage, "mnuImportHtmlPage", QStringLiteral("Import HTML Page...")),
       [this] { mnuImportHtmlPage_Click(); });
    on(mnuPageDelete = Item(mnuInsertPage, "mnuPageDelete", QStringLiteral("Delete This Page")),
       [this] { mnuPageDelete_Click(); });

    // The handler keeps a reference to the tool, not a copy, and may run at any time while the
    // window lives. A tool passed here must therefore last that long, never a temporary.
    const auto arm = [](const InsertTool& tool) { return [&tool] { designer::SetInsertTool(tool); }; };
    mnuDataEntry = top("mnuDataEntry", QStringLiteral("Insert &Data Controls"));
    mnuArt = top("mnuArt", QStringLiteral("Insert &Art"));
    mnuUtility = top("mnuUtility", QStringLiteral("Insert &Utility Controls"));
    on(mnuGraphicSignBox = Item(mnuUtility, "mnuGraphicSignBox", QStringLiteral("Graphic Signature")),
       arm(InsertTool::Signature()));
    // The insert items are generated from the kinds' traits, so a new kind appears here through
    // MenuOrder() and its traits, without a line of its own.
    for (const Kind kind : MenuOrder()) {
        const KindTraits& traits = Traits(kind);
        // The menu value is dereferenced without a test, so a kind listed in MenuOrder() must have
        // one set. What is neither DataEntry nor Art lands in the utility menu.
        QMenu* menu = *traits.menu == InsertMenu::DataEntry ? mnuDataEntry
                      : *traits.menu == InsertMenu::Art     ? mnuArt
                                                            : mnuUtility;
        on(Item(menu, traits.menuName, QString::fromLatin1(traits.menuCaption)), arm(InsertTool::For(kind)));
    }

    mnuWindow = top("mnuWindow", QStringLiteral("&Window"));
    // Entry 0 stands for this window and is the one visible from the start; entries 1 to 15 are
    // filled by WinList() with other designers' windows.
    for (int i = 0; i < 16; ++i) {
        const QByteArray name = "mnuActiveWindow_" + QByteArray::number(i);
        mnuActiveWindow[i] = Item(mnuWindow, name.constData(), {});
        mnuActiveWindow[i]->setVisible(i == 0);
        mnuActiveWindow[i]->setCheckable(true);
        on(mnuActiveWindow[i], [this, i] { mnuActiveWindow_Click(i); });
    }
    // The list is built as the menu opens, from the windows there are at that moment.
    connect(mnuWindow, &QMenu::aboutToShow, this, [this] {
        common::Guarded("mnuWindow_Click", [this] { WinList(); });
    });

    mnuHelp = top("mnuHelp", QStringLiteral("&Help"));
    mnuHelpContents = Item(mnuHelp, "mnuHelpContents", QStringLiteral("&Contents"));
    mnuTutorials = Item(mnuHelp, "mnuTutorials", QStringLiteral("How Do I . . ."));
    mnuTutorials->setVisible(false);
    mnuHelpBar0 = sep(mnuHelp, "mnuHelpBar0");
    mnuHelpBar0->setVisible(false);
    mnuHelpAbout = Item(mnuHelp, "mnuHelpAbout", QStringLiteral("&About "));
}

// The buttons' object names double as their commands: tbToolbar_ButtonClick() compares them with
// fixed words or looks them up as kinds. Renaming a key here without changing it there leaves a
// dead button.
void frmMain::BuildToolbar() {
    tbToolBar = Named(addToolBar(QStringLiteral("Toolbar")), "tbToolBar");
    tbToolBar->setMovable(false);
    struct Button {
        QAction** action;
        const char* key;
        const char* tip;
    };
    const auto add = [this](std::string_view key, const char* tip) {
        const QString name = QString::fromLatin1(key.data(), static_cast<qsizetype>(key.size()));
        QAction* a = tbToolBar->addAction(name);
        a->setObjectName(name);
        a->setToolTip(QString::fromLatin1(tip));
        // Being checkable makes a click mark the button, and ResetToolbarButtons() uses the same
        // property to find the buttons to clear.
        a->setCheckable(true);
        return a;
    };
    // New and Open must stay the first two, because EnableDocumentTools() leaves the first two
    // named buttons enabled when no document is open. A row with a null action becomes a
    // separator.
    const Button buttons[] = {{&tbNew, "New", "New"},
                              {&tbOpen, "Open", "Open File"},
                              {&tbSave, "Save", "Save File"},
                              {&tbPrint, "Print", "Print"},
                              {nullptr, nullptr, nullptr},
                              {&tbMultiSelect, "MultiSelect", "Select Several Controls"},
                              {&tbCopy, "Copy", "Edit Copy"},
                              {&tbPaste, "Paste", "Edit Paste"},
                              {nullptr, nullptr, nullptr},
                              {&tbArrow, "Arrow", "Restore Cursor "}};
    for (const Button& b : buttons) {
        if (!b.action)
            tbToolBar->addSeparator();
        else
            *b.action = add(b.key, b.tip);
    }
    // The insert buttons are named after their kinds.
    for (const Kind kind : ToolbarOrder())
        add(common::page::Facts(kind).block, Traits(kind).toolbarTip);
    // One connection serves the whole toolbar; the handler tells the buttons apart by name,
    // including the insert buttons added in the loop above.
    connect(tbToolBar, &QToolBar::actionTriggered, this, [this](QAction* a) { tbToolbar_ButtonClick(a); });

    cmdFields = Named(new QPushButton(QStringLiteral("Name Field")), "cmdFields");
    cmdFields->setStyleSheet(QStringLiteral("background-color: #c0ffc0"));
    // A widget in a toolbar is shown or hidden through the action addWidget() returns, not by its
    // own setVisible(), so that action is kept.
    fieldsButtonAction_ = tbToolBar->addWidget(cmdFields);
    txtFullPath = Named(new QLineEdit, "txtFullPath");
    txtFullPath->setReadOnly(true);
    txtFullPath->setFrame(false);
    txtFullPath->setAlignment(Qt::AlignCenter);
    tbToolBar->addWidget(txtFullPath);
    txtIsDirty = Named(new QLineEdit, "txtIsDirty");
    txtIsDirty->setFrame(false);
    txtIsDirty->setReadOnly(true);
    txtIsDirty->setFixedWidth(16);
    txtIsDirty->setFont(QFont(QStringLiteral("Arial"), 20));
    txtIsDirty->setStyleSheet(QStringLiteral("color: blue"));
    tbToolBar->addWidget(txtIsDirty);
    bttnClose = Named(new QToolButton, "bttnClose");
    bttnClose->setText(QStringLiteral("X"));
    connect(bttnClose, &QToolButton::clicked, this, [this] {
        common::Guarded("bttnClose_Click", [this] { bttnClose_Click(); });
    });
    // Kept for the same reason: EnableDocumentTools() shows the close button through it only while
    // a document is open.
    closeButtonAction_ = tbToolBar->addWidget(bttnClose);
}

// Everything is placed in one widget of fixed height that fills the status bar, with the stretch
// factors deciding who gets the spare room: the status text gets twice the share of the file name.
void frmMain::BuildStatusStrip() {
    picStatBox = Named(new QWidget, "picStatBox");
    picStatBox->setFixedHeight(23);
    auto* row = new QHBoxLayout(picStatBox);
    row->setContentsMargins(4, 0, 4, 0);
    lblFileName = Named(new QLabel, "lblFileName");
    QFont bold = lblFileName->font();
    bold.setBold(true);
    lblFileName->setFont(bold);
    row->addWidget(lblFileName, 1);
    lblStatus = Named(new QLabel, "lblStatus");
    lblStatus->setTextFormat(Qt::PlainText);
    // A long path takes the room there is rather than widening the window.
    lblStatus->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    row->addWidget(lblStatus, 2);
    pctBlueBar = Named(new QFrame, "pctBlueBar");
    pctBlueBar->setFixedSize(109, 20);
    // A child of the frame without a layout, so SetBar() can set its width freely; the frame clips
    // what reaches beyond its edge.
    lblBlueBar = Named(new QLabel(pctBlueBar), "lblBlueBar");
    lblBlueBar->setStyleSheet(QStringLiteral("background-color: blue"));
    lblBlueBar->setGeometry(0, 0, 0, 19);
    pctBlueBar->hide();
    row->addWidget(pctBlueBar);
    pctPager = Named(new QWidget, "pctPager");
    auto* pager = new QHBoxLayout(pctPager);
    pager->setContentsMargins(0, 0, 0, 0);
    Picture2 = Named(new QWidget, "Picture2");
    Picture1 = Named(new QWidget, "Picture1");
    const auto pageButton = [](QWidget* box, const char* name, const QString& text) {
        auto* b = Named(new QToolButton(box), name);
        b->setText(text);
        return b;
    };
    auto* left = new QHBoxLayout(Picture2);
    left->setContentsMargins(0, 0, 0, 0);
    left->addWidget(cmdFirst = pageButton(Picture2, "cmdFirst", QStringLiteral("|<")));
    left->addWidget(cmdPrevious = pageButton(Picture2, "cmdPrevious", QStringLiteral("<")));
    auto* right = new QHBoxLayout(Picture1);
    right->setContentsMargins(0, 0, 0, 0);
    right->addWidget(cmdNext = pageButton(Picture1, "cmdNext", QStringLiteral(">")));
    right->addWidget(cmdLast = pageButton(Picture1, "cmdLast", QStringLiteral(">|")));
    lblWhichPage = Named(new QLabel, "lblWhichPage");
    lblWhichPage->setFrameShape(QFrame::Box);
    lblWhichPage->setAlignment(Qt::AlignCenter);
    lblWhichPage->setMinimumWidth(93);
    lblWhichPage->setFont(bold);
    Label1 = Named(new QLabel(QStringLiteral("Go to Page")), "Label1");
    Label1->setFont(bold);
    cmbPage = Named(new QComboBox, "cmbPage");
    cmbPage->setFont(bold);
    cmbPage->setMinimumWidth(42);
    pager->addWidget(Picture2);
    pager->addWidget(lblWhichPage);
    pager->addWidget(Picture1);
    pager->addWidget(Label1);
    pager->addWidget(cmbPage);
    row->addWidget(pctPager);
    row->addStretch(1);
    statusBar()->addPermanentWidget(picStatBox, 1);

    // Gives the four arrow buttons one shared path: each differs only in the event name and the
    // direction word passed to PageNavigate(). Both are kept as pointers to literals.
    const auto guarded = [this](QToolButton* b, const char* name, const char* direction) {
        connect(b, &QToolButton::clicked, this, [this, name, direction] {
            common::Guarded(name, [this, direction] { PageNavigate(direction); });
        });
    };
    guarded(cmdFirst, "cmdFirst_Click", "first");
    guarded(cmdPrevious, "cmdPrevious_Click", "previous");
    guarded(cmdNext, "cmdNext_Click", "next");
    guarded(cmdLast, "cmdLast_Click", "last");
    // Pages are chosen from the list only; typing into it is not possible.
    cmbPage->setEditable(false);
    // `activated` fires for a choice made by the user, not for a change made by code, so refilling
    // the list in setPageList() does not start a page change.
    connect(cmbPage, &QComboBox::activated, this, [this](int) {
        common::Guarded("cmbPage_Click", [this] { cmbPage_Click(); });
    });
}

// --- Window events ---------------------------------------------------------------------------------

void frmMain::MDIForm_Load() {
    common::Guarded("MDIForm_Load", [this] {
        UseMRU();
        // The window starts without a document, so the tools that need one begin switched off;
        // ShowSurface() switches them on.
        EnableDocumentTools(false);
        // These three are not in the list of EnableDocumentTools(); they are switched one by one
        // through setMenuEnabled().
        mnuSetTabs->setEnabled(false);
        mnuAlignHorizontal->setEnabled(false);
        mnuAlignVertical->setEnabled(false);
        fieldsButtonAction_->setVisible(false);
        QFile::remove(QString::fromLocal8Bit((common::WorkingFolder() + "SpecialNotes.log").c_str()));
        // An interval outside the 16-bit range is no interval: backups stay off.
        backupInterval = SixteenBit(common::ReadIniValue("GENERAL", "BackupInterval"));
        // Anything other than "Vertical", a missing setting included, means diagonal, so exactly
        // one of the two items is checked.
        const bool vertical = common::ReadIniValue("GENERAL", "PasteStyle") == "Vertical";
        mnuPasteStraightDown->setChecked(vertical);
        mnuPasteDownAndRight->setChecked(!vertical);
        // Only the exact word "True" switches these options on, the same word their click handlers
        // write.
        mnuPasteAutoIncrement->setChecked(common::ReadIniValue("GENERAL", "PasteAutoIncrementRow") == "True");
        mnuOracleWarning->setChecked(common::ReadIniValue("GENERAL", "OracleWarning") == "True");
        // Both folders are kept with a trailing slash, so a file name can be appended directly.
        documentsFolder_ = common::WorkingFolder() + "documents/";
        graphicsFolder_ = common::WorkingFolder() + "Graphics/";
    });
}

void frmMain::MDIForm_Resize() {
    // -1 empties and hides the progress strip, so a resize leaves no half-drawn bar.
    SetBar(-1);
}

void frmMain::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    MDIForm_Resize();
}

// Decides whether the window may close. The answer starts as yes, turns to no while a page is
// still loading, and otherwise is whatever closing the open document returns, for example false
// when the user cancels there.
bool frmMain::MDIForm_QueryUnload() {
    bool mayClose = true;
    common::Guarded("MDIForm_QueryUnload", [&] {
        closeCancelled_ = false;
        // Tested before the close is tried, as the document must not be taken apart while its page
        // is being built.
        if (document_ && document_->PageStillLoading()) {
            mayClose = false;
            return;
        }
        if (IsDocumentOpen())
            mayClose = bttnClose_Click();
    });
    return mayClose;
}

// Runs only after the close has been accepted. The page files of this run go first, then the
// folders of this run and of ended runs; DeleteFolderTree() also gives up the session lock.
void frmMain::MDIForm_Unload() {
    DeleteUndoFiles();
    DeleteFolderTree(common::WorkingFolder() + "Undos");
    // Releasing it lets the next designer of this working folder use Backup.dsgn; it is null when
    // another designer held that lock.
    if (backupLock_)
        backupLock_->unlock();
}

void frmMain::closeEvent(QCloseEvent* event) {
    // An ignored close event keeps the window open, and nothing has been deleted at that point.
    if (!MDIForm_QueryUnload()) {
        event->ignore();
        return;
    }
    MDIForm_Unload();
    event->accept();
}

// The close button is switched together with the page controls, so a document cannot be closed by
// it while paging is blocked.
void frmMain::EnableButtons(bool enabled) {
    for (QWidget* w : std::initializer_list<QWidget*>{cmdFirst, cmdNext, cmdPrevious, cmdLast, cmbPage, bttnClose})
        w->setEnabled(enabled);
}

// --- Tools, progress strip, toolbar ----------------------------------------------------------------

void frmMain::EnableDocumentTools(bool enabled) {
    const QList<QAction*> buttons = tbToolBar->actions();
    int n = 0;
    for (QAction* a : buttons) {
        // Separators and embedded widgets carry no object name on their actions and must not be
        // counted, or the "first two" below would no longer be New and Open.
        if (a->isSeparator() || a->objectName().isEmpty())
            continue;
        // The count goes up for each named button: New is 1 and Open is 2, so both stay usable,
        // and switching starts with Save at 3.
        if (++n > 2)
            a->setEnabled(enabled);
    }
    // Menus are switched by their menu action, which greys the whole menu. New, Open and Exit are
    // absent from the list because they make sense without a document.
    for (QAction* a : {mnuEdit->menuAction(), mnuFileClose, mnuPageFields, mnuFileSave, mnuFieldList, mnuFileSaveAs,
                       mnuMakeForm, mnuFileProperties, mnuInsertPage->menuAction(), mnuDataEntry->menuAction(),
                       mnuArt->menuAction(), mnuUtility->menuAction(), mnuView->menuAction(), mnuFilePageSetup,
                       mnuFilePrint, mnuNewPage, mnuValidate, mnuOutputLabelText})
        a->setEnabled(enabled);
    // Also stored in the shared state, so code outside this window can ask whether a document's
    // tools are on.
    SetToolsEnabled(enabled);
    closeButtonAction_->setVisible(enabled);
}

// Shows progress from 0 to 100 in the blue strip; -1 and 0 both mean no strip. 100 is a case of
// its own, since the full bar hides itself after a second.
void frmMain::SetBar(int value) {
    const int width = pctBlueBar->width();
    if (value == -1 || value == 0) {
        lblBlueBar->setGeometry(-1, 0, 0, lblBlueBar->height());
        pctBlueBar->hide();
    } else if (value == 100) {
        // A tenth more than the frame's width makes sure no gap remains at the right: 109 gives
        // 119, and the frame cuts off the rest.
        lblBlueBar->setGeometry(0, 0, static_cast<int>(width * 1.1), lblBlueBar->height());
        pctBlueBar->show();
        // The full strip stays for a second; nothing waits for it.
        QTimer::singleShot(1000, this, [this] {
            lblBlueBar->setGeometry(-1, 0, 0, lblBlueBar->height());
            pctBlueBar->hide();
        });
    } else {
        pctBlueBar->setFrameShape(QFrame::Panel);
        pctBlueBar->setFrameShadow(QFrame::Sunken);
        pctBlueBar->show();
        // At 50 the strip is 50 * 0.01 * 109 = 54.5, cut to 54 pixels.
        lblBlueBar->setGeometry(0, 0, static_cast<int>(value * 0.01 * width), lblBlueBar->height());
    }
    // Paints at once. The caller is usually in the middle of long work, and a plain update() would
    // wait until control returned to the event loop.
    pctBlueBar->repaint();
}

void frmMain::ResetToolbarButtons() {
    // Clears the mark on every checkable action. SetInsertTool() calls this before it stores a
    // tool, so the cursor, not a pressed button, shows what is armed.
    for (QAction* a : tbToolBar->actions())
        if (a->isCheckable())
            a->setChecked(false);
}

// The click has already checked the button, so the marks are cleared first and the command then
// runs by name. Names that match none of the fixed words are tried as kinds; one that is no kind
// either does nothing.
void frmMain::tbToolbar_ButtonClick(QAction* button) {
    if (!button)
        return;
    ResetToolbarButtons();
    const QString key = button->objectName();
    if (key == QLatin1String("New"))
        mnuFileNew_Click();
    else if (key == QLatin1String("Open"))
        mnuFileOpen_Click();
    else if (key == QLatin1String("Save"))
        mnuFileSave_Click();
    else if (key == QLatin1String("Print"))
        mnuFilePrint_Click();
    else if (key == QLatin1String("MultiSelect"))
        designer::SetInsertTool(InsertTool::MultiSelect());
    else if (key == QLatin1String("Copy"))
        mnuEditCopy->trigger();
    else if (key == QLatin1String("Paste"))
        mnuEditPaste->trigger();
    else if (key == QLatin1String("Arrow"))
        designer::SetInsertTool(InsertTool::Pointer());
    else if (const auto kind = common::page::KindOfBlock(key.toStdString()))
        designer::SetInsertTool(InsertTool::For(*kind)); // the insert buttons are named after their kinds
}

// --- View and options ------------------------------------------------------------------------------

void frmMain::mnuOracleWarning_Click() {
    // The action has already toggled when the handler runs, so isChecked() is the new state to
    // store.
    common::WriteIniValue("GENERAL", "OracleWarning", mnuOracleWarning->isChecked() ? "True" : "False");
}

void frmMain::mnuLockControls_Click() {
    // The check mark is passed on to the open document; without one nothing is stored, and the
    // document later sets the mark itself through setLockControlsChecked().
    if (document_)
        document_->SetSuspendMoves(mnuLockControls->isChecked());
}

void frmMain::mnuPasteOption_Click(QAction* item) {
    // Both marks are set from the item clicked, not toggled: clicking the checked item would
    // otherwise uncheck it and leave neither chosen.
    const bool vertical = item == mnuPasteStraightDown;
    mnuPasteStraightDown->setChecked(vertical);
    mnuPasteDownAndRight->setChecked(!vertical);
    common::WriteIniValue("GENERAL", "PasteStyle", vertical ? "Vertical" : "Diagonal");
}

void frmMain::mnuPasteAutoIncrement_Click() {
    common::WriteIniValue("GENERAL", "PasteAutoIncrementRow", mnuPasteAutoIncrement->isChecked() ? "True" : "False");
}

void frmMain::mnuViewToolbar_Click() {
    tbToolBar->setVisible(mnuViewToolbar->isChecked());
}

void frmMain::mnuViewStatusBar_Click() {
    statusBar()->setVisible(mnuViewStatusBar->isChecked());
}

// --- The document and its window -------------------------------------------------------------------

void frmMain::JoinCanvas() {
    // Each object takes references to the ones made before it, so this order cannot change:
    // properties context, its host, canvas context, canvas. The destructor undoes it from the
    // other end.
    propertiesContext_ = std::make_unique<ShellProperties>(*this);
    propertiesHost_ = std::make_unique<PropertiesWindowHost>(*propertiesContext_, this);
    canvasContext_ = std::make_unique<CanvasContext>(*this, *propertiesHost_, *surface_);
    canvas_ = std::make_unique<DesignCanvas>(*canvasContext_);
    // The window is shown before it is filled.
    connect(mnuProperties, &QAction::triggered, this, [this] {
        propertiesHost_->Show();
        propertiesHost_->SetProperties();
    });
}

void frmMain::MakeSelection() {
    // Needs document_ and the canvas objects in place. The selection gets plain pointers to them
    // and owns none, so it must be released before the document goes.
    SelectionServices services;
    services.surface = surface_;
    services.document = document_.get();
    // Asked anew at each call, so the selection follows when the canvas context is given another
    // page.
    services.page = [this] { return canvasContext_->Page(); };
    services.canvas = canvas_.get();
    services.shell = this;
    services.activeControl = [this]() -> ActiveControlView* { return &canvasContext_->ActiveControlRecord(); };
    services.workingFolder = common::WorkingFolder();
    selection_ = std::make_unique<SelectionContext>(services);
    // The context keeps hold of this selection until ClearSelection(), which
    // ReleaseSelectionContext() calls before destroying it.
    canvasContext_->SetSelection(*selection_);
}

void frmMain::ReleaseSelectionContext() {
    // With no selection this does nothing, so it can run from both ReleaseDocumentObject() and the
    // destructor.
    if (!selection_)
        return;
    // The active control record's end clears the selection; the handles leave the canvas's labels.
    canvasContext_->ReleaseActiveControl();
    selection_->ReleaseSelection();
    // The context must forget the selection before the next line destroys it, or it would be left
    // with a dangling reference.
    canvasContext_->ClearSelection();
    selection_.reset();
}

void frmMain::SetProperties() { propertiesHost_->SetProperties(); }
void frmMain::GetBackToItem() { propertiesHost_->GetBackToItem(); }

// Returns a document together with the function it uses to make its page. The function collects
// what a page needs from the window into a PageSession and runs when the document asks for a page,
// so the undo folder and the Properties host are read at that moment.
std::unique_ptr<ActiveDocument> frmMain::MakeDocument() {
    return std::make_unique<ActiveDocument>(*this, [this](ActiveDocument& d) {
        PageSession session;
        session.undoFolder = UndoFolder();
        // The program's own Graphics folder, unlike graphicsFolder_, which lies in the working
        // folder.
        session.graphicsFolder = common::ProgramFolder() + "Graphics/";
        session.properties = propertiesHost_.get();
        session.placesSignature = [] { return designer::GetInsertTool().PlacesSignature(); };
        session.commitPropertyEdit = [this] { propertiesHost_->CommitPendingEdit(); };
        // selection_ is tested when the callback runs, not when it is made: the page can exist
        // before the selection is created and after it is released.
        session.selectPasted = [this](common::page::Kind kind, int index) {
            if (selection_)
                selection_->SelectPasted(kind, index);
        };
        session.releaseSelection = [this] {
            if (selection_)
                selection_->ReleaseSelection();
        };
        auto page = std::make_unique<ActivePage>(d, *this, *surface_, session);
        // The canvas context gets a plain pointer while the returned unique_ptr passes ownership
        // to the caller. ReleaseDocumentObject() therefore sets the context's page to null before
        // it destroys the document.
        canvasContext_->SetPage(page.get(), &d);
        return page;
    });
}

ActiveDocument& frmMain::NewDocumentObject() {
    // The old document goes first, as the canvas context and the dialog session can refer to only
    // one at a time.
    ReleaseDocumentObject();
    document_ = MakeDocument();
    // Must follow the assignment above, since MakeSelection() takes the address from document_.
    MakeSelection();
    document_->SetBackupPath(BackupFile());
    // The current session is read, changed in one field and stored again, so its other fields keep
    // their values.
    DialogSession session = CurrentDialogSession();
    session.document = document_.get();
    SetDialogSession(session);
    return *document_;
}

// Cuts each link to the document before destroying it: the dialog session, then the selection,
// then the canvas's page. Destroying it earlier would leave those three with pointers to freed
// memory. Without a document there is nothing to do.
void frmMain::ReleaseDocumentObject() {
    if (!document_)
        return;
    DialogSession session = CurrentDialogSession();
    session.document = nullptr;
    SetDialogSession(session);
    ReleaseSelectionContext();
    canvasContext_->SetPage(nullptr, nullptr);
    document_.reset();
}

ActivePage& frmMain::Page() {
    // The cast holds because MakeDocument() makes no other page type. The document is not tested,
    // so callers must check document_ first.
    return static_cast<ActivePage&>(document_->Page());
}

void frmMain::ShowSurface() {
    // The surface keeps the page's own size: fitting it to its controls would cut the page off.
    surface_->show();
    // The flag lets the tools be enabled once per loading; showing the surface again for another
    // page does not reset buttons switched off in the meantime.
    if (!surfaceLoaded_) {
        surfaceLoaded_ = true;
        EnableDocumentTools(true);
    }
    // When a file is named on the command line, the start does not show the main window itself;
    // this does it.
    if (!isVisible())
        show();
}

void frmMain::UnloadSurface() {
    surface_->hide();
    // The counterpart of ShowSurface(): the tools go off only if they were switched on by it, so a
    // repeated call changes nothing but the hiding.
    if (surfaceLoaded_) {
        surfaceLoaded_ = false;
        EnableDocumentTools(false);
    }
}

std::string frmMain::BackupFile() const {
    // The name is chosen at the first call and kept, so the whole run writes to one file. Asking
    // again must not repeat the lock attempt, which this run's own lock would make fail.
    if (backupFile_.empty()) {
        // The method is const for its callers; only the remembered name and lock change.
        auto* self = const_cast<frmMain*>(this);
        // The first designer of a working folder backs up into Backup.dsgn; one started beside it
        // gets a file of its own, so that neither overwrites the other's backup.
        const std::string folder = common::WorkingFolder();
        auto lock = std::make_unique<QLockFile>(QString::fromLocal8Bit((folder + "Backup.dsgn.lock").c_str()));
        // A wait of 0 means one try: either the lock is free now or another designer has it.
        if (lock->tryLock(0)) {
            self->backupLock_ = std::move(lock);
            self->backupFile_ = folder + "Backup.dsgn";
        } else {
            // The session stamp makes the name unique, for example Backup_4529678.dsgn. No lock is
            // needed for it.
            self->backupFile_ = folder + "Backup_" + SessionStamp() + ".dsgn";
        }
    }
    return backupFile_;
}

void frmMain::setCaption(const QString& caption) { setWindowTitle(caption); }
void frmMain::setFileNameLabel(const QString& text) { lblFileName->setText(text); }
void frmMain::setFullPath(const QString& path) { txtFullPath->setText(path); }
void frmMain::setPageLabel(const QString& text) {
    lblWhichPage->setText(text);
    // Painted at once, so the new number shows even while the page is still loading.
    lblWhichPage->repaint();
}
void frmMain::setPageList(int count, const QString& current) {
    cmbPage->clear();
    for (int i = 1; i <= count; ++i)
        cmbPage->addItem(QString::number(i));
    // A text that is not in the list gives index -1, which leaves the box with no page chosen.
    cmbPage->setCurrentIndex(cmbPage->findText(current));
}
void frmMain::setDirtyMark(const QString& mark) { txtIsDirty->setText(mark); }
void frmMain::setDocumentDirty(bool dirty) { documentDirty_ = dirty; }
void frmMain::setBackupInterval(int milliseconds) {
    // Zero or less stops the backups. Setting the interval afterwards does not start a stopped
    // timer; it only records the value.
    if (milliseconds > 0)
        tmrBackup->start(milliseconds);
    else
        tmrBackup->stop();
    tmrBackup->setInterval(milliseconds);
}
void frmMain::bringCloseButtonToFront() { bttnClose->raise(); }
// The one way for code outside the window to switch these items: it names them by enum and never
// touches the actions.
void frmMain::setMenuEnabled(DocumentMenu item, bool enabled) {
    switch (item) {
    case DocumentMenu::AlignHorizontal: mnuAlignHorizontal->setEnabled(enabled); break;
    case DocumentMenu::AlignVertical: mnuAlignVertical->setEnabled(enabled); break;
    case DocumentMenu::SetTabs: mnuSetTabs->setEnabled(enabled); break;
    case DocumentMenu::EditGroupMake: mnuEditGroupMake->setEnabled(enabled); break;
    case DocumentMenu::EditGroupView: mnuEditGroupView->setEnabled(enabled); break;
    }
}
void frmMain::setLockControlsChecked(bool checked) { mnuLockControls->setChecked(checked); }
// Clears the title as a side effect, so the caller has to set the caption again afterwards.
QString frmMain::instanceSuffix(const QString& name) {
    // This window's own caption does not count.
    setWindowTitle({});
    return InstanceSuffix(instances_->Peers(), name);
}

// Rebuilds the list from nothing each time. Entry 0 becomes this window, the other fifteen are
// emptied, and then the peers fill them in order, so entries of windows that have closed cannot
// remain.
void frmMain::WinList() {
    mnuActiveWindow[0]->setText(windowTitle());
    // The id travels with the item, so the click handler can raise the right window even when two
    // captions are alike.
    mnuActiveWindow[0]->setData(instances_->Id());
    mnuActiveWindow[0]->setChecked(true);
    for (int i = 1; i < 16; ++i) {
        mnuActiveWindow[i]->setVisible(false);
        mnuActiveWindow[i]->setText({});
        mnuActiveWindow[i]->setChecked(false);
    }
    int next = 1;
    for (const InstanceRegistry::Peer& peer : instances_->Peers()) {
        // Fifteen places are left after this window's own; peers beyond them are not listed.
        if (next > 15)
            break;
        // The caption of a designer with a page open contains this text; windows without it are
        // left out and use up no place.
        if (!peer.caption.toLower().contains(QLatin1String(" -- page ")))
            continue;
        QAction* item = mnuActiveWindow[next++];
        item->setText(peer.caption);
        item->setData(peer.id);
        item->setVisible(true);
    }
}

// Handles a choice from the window list. Entry 0 is this window, so its mark, which the click has
// just toggled off, is simply put back.
void frmMain::mnuActiveWindow_Click(int index) {
    QAction* item = mnuActiveWindow[index];
    if (index == 0) {
        item->setChecked(true);
        return;
    }
    // The mark belongs to the current window alone, so the click's own toggle is undone before the
    // other window is raised.
    item->setChecked(false);
    // The list dates from when the menu opened, so the window may have closed since; a failed
    // raise is then reported.
    if (!instances_->Raise(item->data().toString()))
        common::MsgBox(QStringLiteral("That window has closed."), common::MsgButtons::OK, common::MsgIcon::None,
                       QStringLiteral("Window Error"), 1, this);
}
void frmMain::addRecentFile(const QString& path) {
    // Stored first and then read back into the menu, so the File menu shows the new order at once.
    SetMRU(path.toLocal8Bit().toStdString());
    UseMRU();
}
void frmMain::releaseDocumentObjects() {
    // An empty kind means the Properties window has no element to describe any more.
    designer::SetPropertyWindowKind({});
    // The last wizard's answers and the stored readings belong to the document that closes.
    CurrentWizard().reset();
    ForgetStoredReadings();
}
void frmMain::unloadDocumentForms() {
    // The windows this main window owns; other designers' windows are theirs to close.
    for (QWidget* w : findChildren<QWidget*>())
        if (w->isWindow() && w->isVisible() && w->objectName().startsWith(QLatin1String("frm")))
            w->close();
    // Comes after the owned windows have closed, so they still find the surface while they shut
    // down.
    UnloadSurface();
}
void frmMain::deleteUndoFiles() { DeleteUndoFiles(); }
// A holder is another designer that reports this path as its open design; an empty answer means
// nobody has it open.
bool frmMain::isOpenElsewhere(const QString& path) { return !instances_->Holder(path).isEmpty(); }

} // namespace designer
