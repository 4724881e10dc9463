// The main window's construction, its life-cycle events, its timers and the shell helpers that drive
// its bars.
#include "reader/shell/frmMain.h"
#include "reader/shell/frmKeypad.h"

#include "reader/fillin/CommandInterpreter.h"
#include "reader/fillin/SurfaceEvents.h"
#include "reader/layout/Handles.h"
#include "reader/layout/PageLayout.h"
#include "reader/shell/ClickAtOnce.h"
#include "reader/shell/IconPicture.h"
#include "reader/shell/LayoutJoin.h"
#include "reader/shell/TextReaderLink.h"
#include "reader/shell/TitleIndex.h"
#include "reader/shell/frmSplash.h"
#include "reader/shell/modMain.h"

#include "common/system/Adapter.h"
#include "common/dialogs/Dialogs.h"
#include "common/text/Text.h"
#include "common/text/WorkingFolder.h"

#include <QAction>
#include <QApplication>
#include <QChildEvent>
#include <QCloseEvent>
#include <QComboBox>
#include <QFile>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>

namespace reader {

namespace {

// A local static is ready whenever it is first asked for; it is null before a window is
// constructed and after that window is destroyed.
frmMain*& Current() {
    static frmMain* window = nullptr;
    return window;
}

const QColor kDarkBlue(0, 0, 192);

// The object name is what FocusControl looks a widget up by, so renaming a button also changes the
// name such a request must use.
QPushButton* Button(QWidget* parent, const char* name, const QString& caption, const QString& tip = {}) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setFocusPolicy(Qt::StrongFocus);
    if (!tip.isEmpty())
        b->setToolTip(tip);
    return b;
}

QFrame* Frame(QWidget* parent, const char* name) {
    auto* f = new QFrame(parent);
    f->setObjectName(name);
    f->setAutoFillBackground(true);
    return f;
}

} // namespace

frmMain* MainWindow() {
    return Current();
}

// The order of the steps matters. MDIForm_Load sets menu check marks, switches bar buttons and
// starts a timer, so it needs the three Build steps behind it. The size is set before it as well,
// because it takes that size as the keypad's reference.
frmMain::frmMain(QWidget* parent) : QMainWindow(parent), mnuFileMMRU(MRUList::kMenuSlots + 1, nullptr) {
    setObjectName("frmMain");
    // Registered before anything is built, so code run during the building that asks MainWindow()
    // gets this window, unfinished as it still is.
    Current() = this;
    setWindowTitle("Velmora Veruz Reader -- Tarvelle");
    BuildBars();
    BuildMenus();
    BuildTimers();
    SetWindowColour(kDarkBlue);
    SetUpCommands();
    resize(1024, 768);
    MDIForm_Load();
    InstallTextReader(*this);
}

// The document works on the surface and the context, so it goes while both still stand, after the
// layout, as in NewDocument. MainWindow() still answers meanwhile; the pointer is cleared only if
// no later window has taken the place.
frmMain::~frmMain() {
    UnloadReturnDialog();
    ReleaseLayout();
    commands_.reset();
    events_.reset();
    doc_.reset();
    if (Current() == this)
        Current() = nullptr;
}

void frmMain::NewDocument() {
    UnloadReturnDialog();
    ReleaseLayout();
    // Destroyed before the new one is made: make_unique runs before the assignment frees the old
    // document, so without this line two documents would stand for a moment over the same surface
    // and context.
    doc_.reset();
    doc_ = std::make_unique<ActiveDocument>(*this, *surface_, *context_);
    SetUpLayout();
    Session& s = context_->session();
    s.txtStaging = txtStaging;
}

// Made at the first use and kept, so settings made on it last for later printing. With no default
// printer on the system the output format becomes PDF.
QPrinter& frmMain::Printer() {
    if (!printer_) {
        printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
        const QPrinterInfo info = QPrinterInfo::defaultPrinter();
        if (!info.isNull())
            printer_->setPrinterName(info.printerName());
        else
            printer_->setOutputFormat(QPrinter::PdfFormat);
    }
    return *printer_;
}

void frmMain::BuildBars() {
    auto* central = new QWidget(this);
    central->setObjectName("mdiClient");
    auto* column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    pctAddress = Frame(central, "pctAddress");
    pctAddress->setFixedHeight(390 / common::TwipsPerPixel);
    auto* top = new QHBoxLayout(pctAddress);
    top->setContentsMargins(2, 1, 2, 1);
    pctWB_Nav = Frame(pctAddress, "pctWB_Nav");
    auto* nav = new QHBoxLayout(pctWB_Nav);
    nav->setContentsMargins(0, 0, 0, 0);
    // The letter after & is the button's Alt key. Save and Stop share S, which works because
    // ShowDocumentButtons never shows the two sets together.
    cmdFile_Open = Button(pctWB_Nav, "cmdFile_Open", "Ope&n");
    cmdFile_Save = Button(pctWB_Nav, "cmdFile_Save", "&Save");
    cmdFile_SaveAs = Button(pctWB_Nav, "cmdFile_SaveAs", "Save &As");
    cmdFile_Print = Button(pctWB_Nav, "cmdFile_Print", "&Print");
    cmdFile_Email = Button(pctWB_Nav, "cmdFile_Email", "E&mail");
    cmdWB_Back = Button(pctWB_Nav, "cmdWB_Back", "Bac&k");
    cmdWB_Home = Button(pctWB_Nav, "cmdWB_Home", "&Home");
    cmdWB_Stop = Button(pctWB_Nav, "cmdWB_Stop", "&Stop");
    cmdWB_Refresh = Button(pctWB_Nav, "cmdWB_Refresh", "Ref&resh");
    cmdWB_Next = Button(pctWB_Nav, "cmdWB_Next", "Ne&xt");
    for (QPushButton* b : {cmdFile_Open, cmdFile_Save, cmdFile_SaveAs, cmdFile_Print, cmdFile_Email, cmdWB_Back,
                           cmdWB_Home, cmdWB_Stop, cmdWB_Refresh, cmdWB_Next})
        nav->addWidget(b);
    // The two sets share one place: the browser set shows only while a web page is in front.
    for (QPushButton* b : {cmdWB_Back, cmdWB_Home, cmdWB_Stop, cmdWB_Refresh, cmdWB_Next})
        b->hide();
    top->addWidget(pctWB_Nav);
    cboAddress = new QComboBox(pctAddress);
    cboAddress->setObjectName("cboAddress");
    cboAddress->setEditable(true);
    // The box does not add typed addresses to its list itself; Return is caught in eventFilter,
    // which opens the address.
    cboAddress->setInsertPolicy(QComboBox::NoInsert);
    cboAddress->installEventFilter(this);
    top->addWidget(cboAddress, 1);
    pctClose = Frame(pctAddress, "pctClose");
    auto* closeBox = new QHBoxLayout(pctClose);
    closeBox->setContentsMargins(0, 0, 0, 0);
    bttnGetForm = Button(pctClose, "bttnGetForm", "&Get Page");
    bttnClose = Button(pctClose, "bttnClose", "&Close", "Close this Document");
    closeBox->addWidget(bttnGetForm);
    closeBox->addWidget(bttnClose);
    top->addWidget(pctClose);
    pctAnim = new QLabel(pctAddress);
    pctAnim->setObjectName("pctAnim");
    pctAnim->setToolTip("Home Page");
    pctAnim->setFixedSize(24, 24);
    pctAnim->installEventFilter(this);
    top->addWidget(pctAnim);
    column->addWidget(pctAddress);

    auto* middle = new QHBoxLayout;
    middle->setSpacing(0);
    pctPageTitleIndex = Frame(central, "pctPageTitleIndex");
    pctPageTitleIndex->setFixedWidth(0);
    auto* panel = new QVBoxLayout(pctPageTitleIndex);
    panel->setContentsMargins(3, 4, 0, 0);
    bttnTitleIndex = Button(pctPageTitleIndex, "bttnTitleIndex", ">>");
    flexPageTitles = new TitleIndex(pctPageTitleIndex);
    flexPageTitles->setObjectName("flexPageTitles");
    panel->addWidget(bttnTitleIndex);
    panel->addWidget(flexPageTitles, 1);
    middle->addWidget(pctPageTitleIndex);
    surfaceArea_ = new QScrollArea(central);
    surfaceArea_->setObjectName("surfaceArea");
    surfaceArea_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // The page keeps its own size and the area scrolls over it, instead of stretching the page to
    // the window.
    surfaceArea_->setWidgetResizable(false);
    surfaceArea_->setFrameShape(QFrame::NoFrame);
    surface_ = new frmDesign;
    // The window's documents work in one context over the surface's session; it goes before the surface.
    context_ = std::make_unique<PageContext>(surface_->session());
    // From here on the scroll area owns the surface, which was made without a parent.
    surfaceArea_->setWidget(surface_);
    surface_->hide();
    middle->addWidget(surfaceArea_, 1);
    column->addLayout(middle, 1);

    pctKeyboardShell = Frame(central, "pctKeyboardShell");
    pctKeyboardShell->setFixedHeight(120);
    pctKeyboardShell->hide();
    column->addWidget(pctKeyboardShell);

    pctTools = Frame(central, "pctTools");
    pctTools->setFixedHeight(375 / common::TwipsPerPixel);
    auto* tools = new QHBoxLayout(pctTools);
    tools->setContentsMargins(2, 1, 2, 1);
    pctBlueBar = Frame(pctTools, "pctBlueBar");
    pctBlueBar->setFixedWidth(160);
    lblBlueBar = new QLabel(pctBlueBar);
    lblBlueBar->setObjectName("lblBlueBar");
    lblBlueBar->setAutoFillBackground(true);
    QPalette bar = lblBlueBar->palette();
    bar.setColor(QPalette::Window, common::ColorFromOle(0xC00000));
    lblBlueBar->setPalette(bar);
    // Starts with no width; SetBar shows progress by widening the label inside its frame.
    lblBlueBar->setGeometry(-1, 0, 0, 18);
    pctBlueBar->hide();
    tools->addWidget(pctBlueBar);
    tools->addStretch(1);
    pctPager = Frame(pctTools, "pctPager");
    auto* pager = new QHBoxLayout(pctPager);
    pager->setContentsMargins(0, 0, 0, 0);
    cmdFirst = Button(pctPager, "cmdFirst", "F&irst", "First Page");
    cmdPrevious = Button(pctPager, "cmdPrevious", "P&rior", "Previous Page");
    lblWhichPage = new QLabel(pctPager);
    lblWhichPage->setObjectName("lblWhichPage");
    cmdNext = Button(pctPager, "cmdNext", "Ne&xt", "Next Page");
    cmdLast = Button(pctPager, "cmdLast", "&Last", "Last Page");
    auto* goTo = new QLabel("Go &To Page", pctPager);
    cmbPage = new QComboBox(pctPager);
    cmbPage->setObjectName("cmbPage");
    cmbPage->setEditable(true);
    cmbPage->setInsertPolicy(QComboBox::NoInsert);
    cmbPage->lineEdit()->installEventFilter(this);
    goTo->setBuddy(cmbPage);
    for (QWidget* w : std::initializer_list<QWidget*>{cmdFirst, cmdPrevious, lblWhichPage, cmdNext, cmdLast, goTo,
                                                      cmbPage})
        pager->addWidget(w);
    for (QPushButton* b : {cmdFirst, cmdPrevious, cmdNext, cmdLast})
        ClickAtOnceByItsKey(b);
    tools->addWidget(pctPager);
    tools->addStretch(1);
    pctTabView = Frame(pctTools, "pctTabView");
    pctTabView->setFixedSize(16, 16);
    pctTabView->installEventFilter(this);
    tools->addWidget(pctTabView);
    column->addWidget(pctTools);

    // Stays hidden and serves as a carrier of text: the keypad stages a field's text here for Home
    // and End, and NewDocument hands it to the session.
    txtStaging = new QLineEdit(central);
    txtStaging->setObjectName("txtStaging");
    txtStaging->hide();
    setCentralWidget(central);
    // Made at once, so that the page area keeps its height when the first message comes.
    statusBar()->setObjectName("stbStatus");
    statusBar()->setSizeGripEnabled(false);

    connect(cmdFile_Open, &QPushButton::clicked, this, [this] { mnuFileOpen_Click(); });
    connect(cmdFile_Save, &QPushButton::clicked, this, [this] { mnuFileSave_Click(); });
    connect(cmdFile_SaveAs, &QPushButton::clicked, this, [this] { mnuFileSaveAs_Click(); });
    connect(cmdFile_Print, &QPushButton::clicked, this, [this] { mnuFilePrint_Click(); });
    connect(cmdFile_Email, &QPushButton::clicked, this, [this] { mnuEmail_Click(); });
    connect(cmdWB_Back, &QPushButton::clicked, this, [this] { cmdWB_Back_Click(); });
    connect(cmdWB_Next, &QPushButton::clicked, this, [this] { cmdWB_Next_Click(); });
    connect(cmdWB_Home, &QPushButton::clicked, this, [this] { cmdWB_Home_Click(); });
    connect(cmdWB_Refresh, &QPushButton::clicked, this, [this] { cmdWB_Refresh_Click(); });
    connect(cmdWB_Stop, &QPushButton::clicked, this, [this] { cmdWB_Stop_Click(); });
    connect(bttnGetForm, &QPushButton::clicked, this, [this] { bttnGetForm_Click(); });
    connect(bttnClose, &QPushButton::clicked, this, [this] { bttnClose_Click(); });
    connect(bttnTitleIndex, &QPushButton::clicked, this, [this] { bttnTitleIndex_Click(); });
    connect(cmdFirst, &QPushButton::clicked, this, [this] { PageNavigate("first"); });
    connect(cmdPrevious, &QPushButton::clicked, this, [this] { PageNavigate("previous"); });
    connect(cmdNext, &QPushButton::clicked, this, [this] { PageNavigate("next"); });
    connect(cmdLast, &QPushButton::clicked, this, [this] { PageNavigate("last"); });
    // activated comes for a person's choice and not for text set in code, so filling the box in
    // setPageList does not turn the page.
    connect(cmbPage, &QComboBox::activated, this, [this](int) { cmbPage_Click(); });
    // tmrPage_Timer writes 0 and this makes it 1. The inner change reports 1, which fails the
    // test, so the calls end there.
    connect(cmbPage, &QComboBox::editTextChanged, this, [this](const QString& t) {
        if (t == "0")
            cmbPage->setEditText("1");
    });
    // A page chosen in the title index is dropped, not kept for later, while another page is still
    // loading.
    connect(flexPageTitles, &TitleIndex::pageChosen, this, [this](int page) {
        if (!PageStillLoading)
            PageNumberNavigation(page);
    });
    connect(flexPageTitles, &TitleIndex::widthChanged, this, [this] { pctPageTitleIndex_Resize(); });
}

void frmMain::BuildTimers() {
    // The timers made here repeat unless set to single shot, as tmrPage is; the handlers of the
    // short ones therefore stop them by hand. Making a timer does not start it.
    auto make = [this](const char* name, int interval) {
        auto* t = new QTimer(this);
        t->setObjectName(name);
        t->setInterval(interval);
        return t;
    };
    tmrPage = make("tmrPage", 400);
    tmrPage->setSingleShot(true);
    tmrBackup = make("tmrBackup", 60000);
    tmrFix = make("tmrFix", 400);
    tmrGeneral = make("tmrGeneral", 30);
    tmrPseudoMain = make("tmrPseudoMain", 70);
    tmrTemp = make("tmrTemp", 2);
    connect(tmrPage, &QTimer::timeout, this, [this] { tmrPage_Timer(); });
    connect(tmrBackup, &QTimer::timeout, this, [this] { tmrBackup_Timer(); });
    connect(tmrFix, &QTimer::timeout, this, [this] { tmrFix_Timer(); });
    connect(tmrGeneral, &QTimer::timeout, this, [this] { tmrGeneral_Timer(); });
    connect(tmrPseudoMain, &QTimer::timeout, this, [this] { tmrPseudoMain_Timer(); });
    connect(tmrTemp, &QTimer::timeout, this, [this] { tmrTemp_Timer(); });
}

void frmMain::SetWindowColour(const QColor& colour) {
    windowColour_ = colour;
    // The scroll area shows its background through its viewport, so the viewport gets the colour
    // and not the area. The automatic fill is needed because a child widget does not paint its
    // Window colour by itself.
    for (QWidget* w : std::initializer_list<QWidget*>{centralWidget(), pctPageTitleIndex, pctKeyboardShell,
                                                      surfaceArea_->viewport()}) {
        QPalette p = w->palette();
        p.setColor(QPalette::Window, colour);
        w->setPalette(p);
        w->setAutoFillBackground(true);
    }
    // The bottom strip is not the window's colour: its pager and progress strip keep the faces and texts of
    // the system's controls, so that the page counter reads on them.
    QPalette strip = pctTools->palette();
    for (QPalette::ColorRole role : {QPalette::Window, QPalette::WindowText})
        strip.setColor(role, QApplication::palette().color(role));
    pctTools->setPalette(strip);
}

// --- life cycle -------------------------------------------------------------------------------------

void frmMain::MDIForm_Load() {
    // One try holds the whole loading: the first failure is logged and the steps after it are
    // skipped, while the window still opens with what was set so far.
    try {
        mnuLog->setChecked(modMain::SessionLogFlag() != 0);
        // Taken at the starting size of 1024 by 768, so the references are 1024 and 768 * 1.25 =
        // 960. ScaleKeypad divides by them and does nothing while they are 0, so they are set
        // ahead of the settings below that can throw.
        KeypadReferenceWidth = width();
        KeypadReferenceHeight = static_cast<int>(common::RoundEven(height() * 1.25));
        const std::string client = common::ReadIniValue("GENERAL", "EmailClient");
        // The client's name must match exactly; an unknown or empty one leaves all four items
        // unmarked.
        mnuEmailWithMAPI->setChecked(client == "MAPI");
        mnuEmailWithOutlook->setChecked(client == "Outlook");
        mnuEmailWithOutlook2->setChecked(client == "Outlook2");
        mnuEmailWithOutlookExpress->setChecked(client == "Outlook Express");
        modMain::WriteSysLog("MDIForm_Load begins");
        pctPageTitleIndex->setFixedWidth(0);
        QFile::remove(QString::fromStdString(modMain::DataFolder() + "ControlGroupAddLog.txt"));
        LoadMRUList();
        ShowMRUList();
        SetBrowseCount(-1);
        EnableDocumentTools(false);
        // The first page follows 400 milliseconds later in tmrPage_Timer, once the event loop
        // runs. Started ahead of the settings below, so a bad value there does not keep it from
        // coming.
        tmrPage->start();
        BackupIntervalMinutes = common::CInt(common::Val(common::ReadIniValue("GENERAL", "BackupInterval")));
        for (auto [item, key] : {std::pair{mnuKeyboard, "ShowTouchscreenKeys"}, std::pair{mnu508, "Use508Screen"}}) {
            // A text that is no boolean ends the loading with an entry naming the key. A bad
            // Use508Screen leaves the keypad's mark already set, while a bad ShowTouchscreenKeys
            // also leaves Use508Screen unread.
            const std::string text = common::ReadIniValue("GENERAL", key);
            const std::optional<bool> value = common::ToBoolean(text);
            if (!value)
                throw std::invalid_argument("Type mismatch: " + std::string(key) + " = \"" + text + "\"");
            item->setChecked(*value);
        }
        modMain::WriteSysLog("MDIForm_Load ends");
    } catch (const std::exception& e) {
        modMain::WriteSysLog(std::string("MDIForm_Load error: ") + e.what());
    }
    // Stands after the catch, so a marked keypad is built even when a later setting failed.
    if (mnuKeyboard->isChecked())
        MakeKeypad();
}

// A second call does nothing: the keypad is built once and goes with the strip that is its parent.
void frmMain::MakeKeypad() {
    // It lives in the keypad strip and follows the keypad option and the window itself from then on.
    if (!keypad_)
        keypad_ = new frmKeypad(*this);
}

void frmMain::MDIForm_Resize() {
    if (mnuKeyboard && mnuKeyboard->isChecked())
        pctKeyboardShell->show();
    // SetBar(-1) also clears the busy icon, so the icon has to be put back after it. A resize thus
    // moves the icon on by one picture.
    SetBar(-1);
    AnimateBusyIcon(true);
}

void frmMain::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    // A resize that comes before the menus are built gets the base class's layout and nothing
    // more.
    if (mnuKeyboard)
        MDIForm_Resize();
}

// Runs once after the start and again at a click on the busy icon. Text on the command line skips
// the recovery question, the splash window and the home page.
void frmMain::tmrPage_Timer() {
    try {
        MDIForm_Resize();
        cmbPage->setEditText("0");
        if (common::Trim(CommandLineText).empty()) {
            // Lets the window paint itself before the question or the splash window comes up over
            // it.
            QApplication::processEvents();
            const std::string backup = modMain::DataFolder() + "Backup.kwf";
            // Status ON together with a backup file is the sign that the last run did not end
            // properly. Yes opens the backup and returns, so neither the splash window nor the
            // home page follows; No goes on as a normal start.
            if (common::ReadIniValue("GENERAL", "Status") == "ON" && QFile::exists(QString::fromStdString(backup))) {
                if (common::MsgBox("This program did not shut down properly the last time it was used. Would you "
                                   "like to see the document that was open at the time?",
                                   common::MsgButtons::YesNo, common::MsgIcon::Question,
                                   "Unfinished Business . . .", 1, this) == common::MsgAnswer::Yes) {
                    std::string path = backup;
                    InvokeFile(path);
                    tmrPage->stop();
                    return;
                }
            }
            frmSplash splash(this);
            splash.RunModal();
            const std::string home = common::ReadIniValue("GENERAL", "HomePage");
            const bool online = IsInternetAvailableNow();
            if (!home.empty() && online) {
                // The home page takes the same way as a typed address: its text goes into the box
                // first, and then the box's handler runs.
                cboAddress->setEditText(QString::fromStdString(home));
                cboAddress_Click();
            }
        }
    } catch (const std::exception& e) {
        modMain::WriteSysLog(std::string("Error in tmrPage_Timer: ") + e.what());
    }
    // The timer is single shot, so this matters when a click on the icon ran the handler while the
    // first tick was still to come.
    tmrPage->stop();
}

void frmMain::tmrBackup_Timer() {
    // A tick counts as one minute, which holds only at an interval of 60000; at another interval
    // the ticks do nothing. Without a document the count stands still.
    if (tmrBackup->interval() != 60000 || !doc_)
        return;
    // The count runs on across documents; it wraps rather than overflow after about 22 days.
    BackupMinuteCount = BackupMinuteCount == 32767 ? 0 : BackupMinuteCount + 1;
    // Zero switches the backup off and is tested first, because it would otherwise be the divisor.
    // With an interval of 15, minute 30 saves and minute 31 does not.
    if (BackupIntervalMinutes == 0 || BackupMinuteCount % BackupIntervalMinutes != 0)
        return;
    SetBar(0);
    doc_->DocumentSave(1);
    SetBar(100);
}

void frmMain::tmrFix_Timer() {
    modMain::WriteSysLog("tmrFix_Timer begins");
    bttnClose->setEnabled(false);
    // While this is set, QueryUnload refuses to close the window and the title index ignores
    // choices. It is cleared at the end of each tick, not when the timer stops.
    PageStillLoading = true;
    modMain::WriteSysLog("tmrFix_Timer halfway");
    // The catch keeps a failed focus move from leaving the timer running. The count goes back to 0
    // so that the next start waits its ten ticks again.
    auto finish = [this] {
        try {
            FocusFirstField();
        } catch (const std::exception& e) {
            modMain::WriteSysLog(std::string("Error in tmrFix_Timer: ") + e.what());
        }
        tmrFix->stop();
        FixTickCount = 0;
    };
    // An empty address box gets the last address back and ends the wait at once. Otherwise the
    // first field is chosen at the tenth tick, 10 * 400 milliseconds or about 4 seconds after the
    // start.
    if (cboAddress->currentText().isEmpty()) {
        cboAddress->setEditText(QString::fromStdString(LastAddress));
        finish();
    } else if (++FixTickCount >= 10) {
        finish();
    }
    modMain::WriteSysLog("tmrFix_Timer ends");
    bttnClose->setEnabled(true);
    PageStillLoading = false;
}

void frmMain::FocusFirstField() {
    // A person who already went into a field of the page keeps their place: the first field is chosen
    // only for a page nobody has entered yet.
    if (surfaceLoaded_ && doc_ && doc_->HasPage() && !FocusInAnotherField())
        doc_->Page().SelectFirstControl();
}

// The caller must have made sure that there is a document with a page, as FocusFirstField does,
// because doc_ is used here without a test.
bool frmMain::FocusInAnotherField() const {
    const QWidget* focus = QApplication::focusWidget();
    const QWidget* page = surfaceArea_ ? surfaceArea_->widget() : nullptr;
    // A focus outside the page, or on the page widget itself, means that no field has been entered
    // yet.
    if (!focus || !page || focus == page || !page->isAncestorOf(focus))
        return false;
    // An editor inside the first field counts as that field, hence the question to isAncestorOf.
    // Without a default control, a focus on anything inside the page counts as another field.
    const QWidget* first = doc_->Page().DefaultControl;
    return !first || (focus != first && !first->isAncestorOf(focus));
}

void frmMain::tmrGeneral_Timer() {
    UnloadBrowser();
    // The timer repeats, so the stop makes this a single delayed unloading.
    tmrGeneral->stop();
}

void frmMain::tmrPseudoMain_Timer() {
    modMain::WriteSysLog("tmrPseudoMain_Timer Begins");
    // Stopped before the closing starts: a save prompt runs an event loop of its own, in which
    // this 70 millisecond timer would come round again and begin a second closing.
    tmrPseudoMain->stop();
    modMain::WriteSysLog("tmrPseudoMain_Timer mnuFileClose_Click");
    // The address is opened only when the document went: Cancel at the save prompt keeps it.
    if (mnuFileClose_Click()) {
        modMain::WriteSysLog("tmrPseudoMain_Timer cboAddress_Click");
        cboAddress_Click();
    }
    modMain::WriteSysLog("tmrPseudoMain_Timer Interval = 0");
    modMain::WriteSysLog("tmrPseudoMain_Timer ends");
}

// Puts the kept text back into the page box shortly after a choice. setPageList stops the timer
// when a page has been shown in the meantime, so the older text does not cover the new page
// number.
void frmMain::tmrTemp_Timer() {
    if (tmrTemp->interval() == 2)
        cmbPage->setEditText(QString::fromStdString(cmbPageKept_));
    tmrTemp->stop();
}

bool frmMain::QueryUnload() {
    modMain::WriteSysLog("mdi_query_unload begins");
    // Refuses before any timer is stopped, so a page that is still loading goes on undisturbed.
    if (PageStillLoading)
        return false;
    // Stopped so that no backup, focus move or delayed closing starts while the save prompt is
    // open.
    tmrBackup->stop();
    tmrFix->stop();
    tmrGeneral->stop();
    tmrPseudoMain->stop();
    bool closed = true;
    if (surfaceLoaded_)
        closed = FileClosingProcedure();
    modMain::WriteSysLog("mdi_query_unload ends");
    // Cancel at the save prompt or a failed mandatory check keeps the window and the document.
    if (!closed && doc_)
        tmrBackup->start();
    return closed;
}

// The Exit command arrives here too, through close(). An ignored event keeps the window open, with
// its surface still showing.
void frmMain::closeEvent(QCloseEvent* event) {
    if (!QueryUnload()) {
        event->ignore();
        return;
    }
    modMain::WriteSysLog("mdi_unload begins");
    ShowSurface(false);
    modMain::WriteSysLog("mdi_unload ends");
    event->accept();
}

void frmMain::mnuFileExit_Click() {
    close();
}

// --- bars --------------------------------------------------------------------------------------------

void frmMain::SetBar(int value) {
    // -1 and 0 hide the bar, 100 shows it full for a second, and other values are percent: 50 in a
    // strip of 160 pixels gives 80. At 100 the label is 176 pixels wide and the frame cuts off the
    // surplus.
    const int width = pctBlueBar->width();
    if (value == -1 || value == 0) {
        pctBlueBar->hide();
        lblBlueBar->setGeometry(-1, 0, 0, lblBlueBar->height());
        AnimateBusyIcon(false);
    } else if (value == 100) {
        // Shown full for a moment and then hidden by a timer: nothing waits for it.
        pctBlueBar->show();
        lblBlueBar->setGeometry(0, 0, static_cast<int>(width * 1.1), lblBlueBar->height());
        // With this window as its context, the call is dropped if the window is destroyed within
        // the second.
        QTimer::singleShot(1000, this, [this] {
            lblBlueBar->setGeometry(-1, 0, 0, lblBlueBar->height());
            pctBlueBar->hide();
            AnimateBusyIcon(false);
            QApplication::restoreOverrideCursor();
        });
    } else {
        pctBlueBar->show();
        lblBlueBar->setGeometry(0, 0, static_cast<int>(value * 0.01 * width), lblBlueBar->height());
        AnimateBusyIcon(true);
    }
}

void frmMain::AnimateBusyIcon(bool on) {
    // The picture goes but the place in the round is kept, so the next call with true carries on
    // from there.
    if (!on) {
        pctAnim->clear();
        return;
    }
    // Each picture is read once, when it is first shown: the first window shows only the first. The icon
    // turns at every call of a long run.
    std::optional<QPixmap>& frame = busyFrames_[static_cast<std::size_t>(busyFrame_)];
    if (!frame) {
        // busyFrame_ runs from 0 to 6 and the files from 01 to 07, so 0 reads Moon01.ico. A
        // picture that cannot be read is kept as an empty one, so its file is not tried again at
        // every turn.
        const QPixmap picture = ReadIconPicture(QString::fromStdString(common::ProgramFolder()) +
                                                QString("graphics/Moon%1.ico").arg(busyFrame_ + 1, 2, 10, QChar('0')));
        frame = picture.isNull() ? picture : picture.scaled(24, 24, Qt::KeepAspectRatio);
    }
    pctAnim->setPixmap(*frame);
    pctAnim->setProperty("Frame", busyFrame_ + 1);
    pctAnim->show();
    busyFrame_ = (busyFrame_ + 1) % 7;
}

void frmMain::EnableDocumentTools(bool enabled) {
    pctTools->setVisible(enabled);
    pctPager->setVisible(enabled);
    // Edit and View are whole menus, so the action that opens each of them is switched instead of
    // their items.
    for (QAction* a : {mnuEdit->menuAction(), mnuFileClose, mnuFileSave, mnuFileSaveAs, mnuFileProperties,
                       mnuView->menuAction(), mnuFilePrint, mnuFilePrintPreview, mnuEmail, mnuFilePrinterSetup,
                       mnuFileSend})
        a->setEnabled(enabled);
    for (QPushButton* b : {bttnClose, cmdFile_Print, cmdFile_Save, cmdFile_SaveAs, cmdFile_Email})
        b->setEnabled(enabled);
    // Open stays usable without a document, since it is the way to get one.
    cmdFile_Open->setEnabled(true);
    toolsEnabled_ = enabled;
}

void frmMain::EnableNavigation(bool enabled) {
    // Copied before anything is enabled. Enabling the buttons takes no account of what the
    // document has blocked, so the list is set again at the end to put those blocks back.
    const std::string blocked = doc_ ? doc_->BlockedMenuItems : std::string();
    for (QWidget* w : std::initializer_list<QWidget*>{cmdFirst, cmdNext, cmdPrevious, cmdLast, cmbPage, bttnClose,
                                                      flexPageTitles})
        w->setEnabled(enabled);
    if (!enabled)
        return;
    // Brings the page's own command buttons back as well, except the one at index 0.
    if (surfaceLoaded_)
        for (auto& [index, button] : surface_->cmd)
            if (index >= 1)
                button->setEnabled(true);
    if (doc_)
        doc_->SetBlockedMenuItems(blocked);
}

void frmMain::SetBrowseCount(int count) {
    browseCount_ = count;
    // Back and Next are switched together, from a count of 3 upwards; the -1 given at loading
    // turns both off.
    cmdWB_Back->setEnabled(count > 2);
    cmdWB_Next->setEnabled(count > 2);
}

void frmMain::ArrangeButtons() {
    // A loaded page surface goes before a browser window: its case turns the browsing buttons off
    // even while a browser exists. With neither, only the rule on the count below applies.
    if (surfaceLoaded_) {
        for (QPushButton* b : {cmdWB_Next, cmdWB_Back, cmdWB_Refresh, cmdWB_Stop})
            b->setEnabled(false);
        bttnGetForm->setEnabled(true);
        bttnClose->setEnabled(true);
    } else if (!browser_.isNull()) {
        for (QPushButton* b : {cmdWB_Next, cmdWB_Back, cmdWB_Refresh, cmdWB_Stop, bttnGetForm})
            b->setEnabled(true);
    }
    // Has to come last, because the browser case has just enabled both buttons whatever the count.
    if (browseCount_ <= 2) {
        cmdWB_Back->setEnabled(false);
        cmdWB_Next->setEnabled(false);
    }
}

std::string frmMain::GetMACAddress() {
    modMain::WriteSysLog("Begin GetMACAddress");
    // The address kept in the ini file wins, so once one has been found the system is not asked
    // again. If none is found, an empty value is written and the next call asks anew.
    std::string address = common::ReadIniValue("GENERAL", "MacAddress");
    if (address.empty())
        address = common::GetMACAddress();
    common::WriteIniValue("GENERAL", "MacAddress", address);
    modMain::WriteSysLog("End GetMACAddress");
    return address;
}

// --- DocumentShell -----------------------------------------------------------------------------------

void frmMain::setCaption(const QString& caption) {
    setWindowTitle(caption);
}

void frmMain::showStatus(const QString& text) {
    // The message is given no time limit, so it stays until another replaces it or an empty text
    // clears it.
    if (text.isEmpty())
        statusBar()->clearMessage();
    else
        statusBar()->showMessage(text);
}

void frmMain::setPageLabel(const QString& label) {
    lblWhichPage->setText(label);
}

void frmMain::setPageList(int count, int current) {
    // A page shown since the box's own choice wins over that choice's pending restore of its text.
    if (tmrTemp->isActive() && tmrTemp->interval() == 2)
        tmrTemp->stop();
    // Holds back the box's signals to the end of the function, so clearing and refilling it does
    // not set off handlers such as the one that turns 0 into 1.
    const QSignalBlocker block(cmbPage);
    cmbPage->clear();
    for (int n = 1; n <= count; ++n)
        cmbPage->addItem(QString::number(n));
    // Below 1 there is no current page: the list is still filled, but the box shows blank instead
    // of the first number.
    if (current >= 1)
        cmbPage->setEditText(QString::number(current));
    else
        cmbPage->setEditText(QString());
    if (flexPageTitles)
        flexPageTitles->MarkPage(current);
}

void frmMain::setBackupInterval(int milliseconds) {
    // The interval of 0 also fails the one-minute test in tmrBackup_Timer, so a tick already on
    // its way saves nothing.
    if (milliseconds <= 0) {
        tmrBackup->stop();
        tmrBackup->setInterval(0);
    } else {
        tmrBackup->setInterval(milliseconds);
        tmrBackup->start();
    }
}

void frmMain::setImportMenuVisible(bool visible) {
    mnuPopulate->setVisible(visible);
}

void frmMain::addToAddressHistory(const std::string& entry) {
    // Joined on as it stands; no separator is added here.
    AddressHistory += entry;
}

void frmMain::addToMRUList(const std::string& title, const std::string& file, bool killTop) {
    AddToMRUList(title, file, killTop);
}

std::string frmMain::documentsFolder() {
    return modMain::DocumentsFolder();
}

bool frmMain::sessionLogOn() {
    return modMain::SessionLogFlag() == -1;
}

void frmMain::showHelp(const std::string& window) {
    ShowHelpTopic(window);
}

frmDesign& frmMain::Surface() {
    // Set-up that the surface has put off is carried out before a caller gets hold of it. Code in
    // this class that uses surface_ directly does without this step.
    surface_->later.SetUpAll();
    return *surface_;
}

void frmMain::buildingPage(bool building) {
    // The event loop served while a page builds would paint a window that has not painted yet with
    // an empty page area, and then paint it again with the page: such a window keeps its first paint
    // for the built page.
    if (building && !painted_ && !holdingFirstPaint_ && isVisible() && updatesEnabled()) {
        // The flag records that painting was stopped here, so the end of a build does not switch
        // on updates that were turned off elsewhere.
        holdingFirstPaint_ = true;
        setUpdatesEnabled(false);
    } else if (!building && holdingFirstPaint_) {
        holdingFirstPaint_ = false;
        setUpdatesEnabled(true);
        // A paint the window system asked for while it was held was dropped, and the window, already
        // marked for painting whole, asks for none itself.
        QCoreApplication::postEvent(this, new QEvent(QEvent::UpdateRequest), Qt::LowEventPriority);
    }
}

bool frmMain::event(QEvent* event) {
    if (event->type() == QEvent::Paint)
        painted_ = true;
    // The window's own dialogs (signing, printing, properties) are watched so that their closing gives
    // the keys back to this window.
    if (event->type() == QEvent::ChildPolished) {
        // ChildPolished comes when the child is fully constructed, so the cast and isWindow() can
        // be relied on; at ChildAdded it may still be half made.
        auto* child = qobject_cast<QWidget*>(static_cast<QChildEvent*>(event)->child());
        if (child && child->isWindow())
            child->installEventFilter(this);
    }
    return QMainWindow::event(event);
}

bool frmMain::eventFilter(QObject* watched, QEvent* event) {
    // A dialog that had the keys went away: this window takes them back unless another window holds them.
    if (event->type() == QEvent::Hide && watched->isWidgetType() && static_cast<QWidget*>(watched)->isWindow() &&
        watched->parent() == this) {
        // Guarded, because the dialog may be deleted before the timer runs. Waiting for the event
        // loop lets the hiding finish, so that the question about the active window gets a settled
        // answer.
        QPointer<QWidget> closed = static_cast<QWidget*>(watched);
        QTimer::singleShot(0, this, [this, closed] {
            QWidget* active = QApplication::activeWindow();
            if (isVisible() && !QApplication::activeModalWidget() && (!active || active == closed))
                activateWindow();
        });
    }
    // Selected one turn later, because the click that brings the focus would otherwise place the
    // caret and lose the selection.
    if (watched == cboAddress && event->type() == QEvent::FocusIn)
        QTimer::singleShot(0, cboAddress, [this] { cboAddress->lineEdit()->selectAll(); });
    if (watched == cboAddress && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // The key is used up here, so the box does not handle the same Return a second time.
            cboAddress_Click();
            return true;
        }
    }
    // The page box is chosen from, never typed into.
    if (cmbPage && watched == cmbPage->lineEdit() && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (!key->text().isEmpty() || key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Delete)
            return true;
    }
    if (event->type() == QEvent::MouseButtonRelease) {
        if (watched == pctAnim) {
            // A click on the icon goes through the start sequence again, up to the home page.
            tmrPage_Timer();
            return true;
        }
        if (watched == pctTabView) {
            pctTabView_Click();
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

// --- what the fill-in surface asks of the window -------------------------------------------------------

void frmMain::RunCommand(Command command) {
    // Commands go through click(), so a disabled button refuses its command and an enabled one
    // runs the same handler as a click by hand.
    switch (command) {
    case Command::Open: cmdFile_Open->click(); break;
    case Command::Save: cmdFile_Save->click(); break;
    case Command::SaveAs: cmdFile_SaveAs->click(); break;
    case Command::Print: cmdFile_Print->click(); break;
    case Command::Email: cmdFile_Email->click(); break;
    case Command::Close: bttnClose->click(); break;
    case Command::GetForm: bttnGetForm->click(); break;
    case Command::First: cmdFirst->click(); break;
    case Command::Previous: cmdPrevious->click(); break;
    case Command::Next: cmdNext->click(); break;
    case Command::Last: cmdLast->click(); break;
    }
}

void frmMain::FocusControl(const QString& objectName) {
    // Searches all levels below the window by object name; an unknown name leaves the focus where
    // it is.
    if (auto* w = findChild<QWidget*>(objectName))
        w->setFocus();
}

void frmMain::ScrollPage(int direction) {
    QScrollBar* bar = surfaceArea_->verticalScrollBar();
    // direction counts in visible heights, negative towards the top: -1 goes up by one pageStep.
    // The scroll bar holds the value within its range, so no check is needed at either end.
    bar->setValue(bar->value() + direction * bar->pageStep());
}

void frmMain::SetInsertMode(int mode) {
    // Qt stacks override cursors, so each call with a mode above 0 needs its own later call with 0
    // or less before the former cursor returns.
    if (mode > 0)
        QApplication::setOverrideCursor(Qt::CrossCursor);
    else
        QApplication::restoreOverrideCursor();
}

void frmMain::ShowDocumentButtons(bool documentShown) {
    for (QPushButton* b : {cmdFile_Open, cmdFile_Save, cmdFile_SaveAs, cmdFile_Print, cmdFile_Email})
        b->setVisible(documentShown);
    for (QPushButton* b : {cmdWB_Back, cmdWB_Home, cmdWB_Stop, cmdWB_Refresh, cmdWB_Next})
        b->setVisible(!documentShown);
}

bool frmMain::KeypadOn() {
    return mnuKeyboard->isChecked();
}

QString frmMain::WorkingFolder() {
    // This is the data folder, the same one in which tmrPage_Timer looks for Backup.kwf, and not
    // the folder that documentsFolder() gives.
    return QString::fromStdString(modMain::DataFolder());
}

} // namespace reader
