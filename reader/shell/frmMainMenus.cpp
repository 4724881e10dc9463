// The main window's menus: every item a member named as its handler knows it.
#include "reader/shell/frmMain.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>

namespace reader {

namespace {

// Builds the menu bar and keeps pointers to its entries in members, so that later code can check,
// hide or enable them. Small helpers create each menu, submenu, item or separator and give it its
// object name; Item also connects the click to a lambda that calls the window's handler. Entries
// appear in the order of the calls. The zoom items are also gathered in two lists that the zoom
// code uses to move the check mark, and the recent-file slots stay hidden until the list fills
// them.
QMenu* Menu(QMenuBar* bar, const char* name, const QString& caption) {
    QMenu* m = bar->addMenu(caption);
    m->setObjectName(name);
    // A menu's entry in the bar is a QAction separate from the QMenu, so both carry the name and a
    // search by name finds either.
    m->menuAction()->setObjectName(name);
    return m;
}

QMenu* SubMenu(QMenu* parent, const char* name, const QString& caption) {
    QMenu* m = parent->addMenu(caption);
    m->setObjectName(name);
    m->menuAction()->setObjectName(name);
    return m;
}

template <class F>
QAction* Item(QObject* owner, QMenu* menu, const char* name, const QString& caption, const QKeySequence& keys,
              F handler) {
    QAction* a = menu->addAction(caption);
    a->setObjectName(name);
    if (!keys.isEmpty())
        a->setShortcut(keys);
    // With owner as the connection's context, the handler is disconnected when the window is
    // destroyed. Handlers that need the new check state read it from the action.
    QObject::connect(a, &QAction::triggered, owner, handler);
    return a;
}

QAction* Separator(QMenu* menu, const char* name) {
    QAction* a = menu->addSeparator();
    a->setObjectName(name);
    return a;
}

} // namespace

// Call once: nothing is cleared first, so a second call would add a second set of menus and append
// the zoom items to their lists again.
void frmMain::BuildMenus() {
    QMenuBar* bar = menuBar();
    mnuFile = Menu(bar, "mnuFile", "&File");
    mnuFileOpen = Item(this, mnuFile, "mnuFileOpen", "&Open...", QKeySequence("Ctrl+O"), [this] { mnuFileOpen_Click(); });
    mnuFileClose = Item(this, mnuFile, "mnuFileClose", "&Close", QKeySequence("Ctrl+E"), [this] { mnuFileClose_Click(); });
    mnuFileSave = Item(this, mnuFile, "mnuFileSave", "&Save", QKeySequence("Ctrl+S"), [this] { mnuFileSave_Click(); });
    mnuFileSaveAs = Item(this, mnuFile, "mnuFileSaveAs", "Save &As...", QKeySequence("Ctrl+A"),
                         [this] { mnuFileSaveAs_Click(); });
    Separator(mnuFile, "mnuFileBar1");
    mnuFileProperties = Item(this, mnuFile, "mnuFileProperties", "&Document Propert&ies", QKeySequence("Ctrl+D"),
                             [this] { mnuFileProperties_Click(); });
    Separator(mnuFile, "mnuFileBar2");
    mnuFilePrinterSetup = Item(this, mnuFile, "mnuFilePrinterSetup", "Prin&ter Setup", QKeySequence("Ctrl+T"),
                               [this] { mnuFilePrinterSetup_Click(); });
    mnuFilePrint = Item(this, mnuFile, "mnuFilePrint", "&Print...", QKeySequence("Ctrl+P"),
                        [this] { mnuFilePrint_Click(); });
    mnuFilePrintPreview = Item(this, mnuFile, "mnuFilePrintPreview", "Print Previe&w", QKeySequence("Ctrl+W"),
                               [this] { mnuFilePrintPreview_Click(); });
    // Qt also disables an invisible action, so Ctrl+W does nothing until this item is shown.
    mnuFilePrintPreview->setVisible(false);
    Separator(mnuFile, "mnuFileBar3");
    mnuEmail = Item(this, mnuFile, "mnuEmail", "Forward as an E&mail Attachment", QKeySequence("Ctrl+M"),
                    [this] { mnuEmail_Click(); });
    mnuFileSend = Item(this, mnuFile, "mnuFileSend", "&Return to Sender", QKeySequence("Ctrl+R"),
                       [this] { mnuFileSend_Click(); });
    Separator(mnuFile, "mnuFileBar4");
    for (int i = 1; i <= MRUList::kMenuSlots; ++i) {
        // Slots count from 1, and ShowMRUList puts entry 0 into slot 1. They share one object
        // name, so the index tells them apart; it is captured by value because the click comes
        // after the loop has ended.
        QAction* slot = Item(this, mnuFile, "mnuFileMMRU", QString(), QKeySequence(), [this, i] { mnuFileMMRU_Click(i); });
        slot->setProperty("Index", i);
        slot->setVisible(false);
        mnuFileMMRU[static_cast<std::size_t>(i)] = slot;
    }
    mnuFileBar5 = Separator(mnuFile, "mnuFileBar5");
    mnuFileBar5->setVisible(false);
    mnuFileExit = Item(this, mnuFile, "mnuFileExit", "E&xit", QKeySequence(), [this] { mnuFileExit_Click(); });

    mnuEdit = Menu(bar, "mnuEdit", "&Edit");
    mnuPopulate = Item(this, mnuEdit, "mnuPopulate", "&Import Another Form's Data", QKeySequence("Ctrl+I"),
                       [this] { mnuPopulate_Click(); });
    Separator(mnuEdit, "mnuEditBar1");
    mnuClear = Item(this, mnuEdit, "mnuClear", "&Clear Form", QKeySequence("Ctrl+F"), [this] { mnuClear_Click(); });

    mnuView = Menu(bar, "mnuView", "&View");
    mnuHideButtons = Item(this, mnuView, "mnuHideButtons", "Remov&e Control Graphics", QKeySequence("Ctrl+G"),
                          [this] { mnuHideButtons_Click(); });
    mnuHideButtons->setCheckable(true);
    mnuHideButtons->setVisible(false);
    mnuViewBar = Separator(mnuView, "mnuViewBar");
    mnuViewBar->setVisible(false);
    mnuZoom = SubMenu(mnuView, "mnuZoom", "&Zoom");
    const std::pair<const char*, int> zooms[] = {{"mnu50", 50},   {"mnu75", 75},   {"mnu90", 90},
                                                 {"mnu100", 100}, {"mnu110", 110}, {"mnu125", 125},
                                                 {"mnu150", 150}, {"mnu175", 175}, {"mnu200", 200}};
    // Runs parallel to zooms: both must have the same length and order, since the loop takes its
    // bound from zooms and stores through entries with the same index.
    QAction** entries[] = {&mnu50, &mnu75, &mnu90, &mnu100, &mnu110, &mnu125, &mnu150, &mnu175, &mnu200};
    for (std::size_t i = 0; i < std::size(zooms); ++i) {
        const int percent = zooms[i].second;
        // The shortcut follows the position, not the percentage: index 0 is 50% on Ctrl+F1, index
        // 3 is 100% on Ctrl+F4. Inserting a zoom in the middle shifts the later keys.
        QAction* a = Item(this, mnuZoom, zooms[i].first, QString::number(percent) + "%",
                          QKeySequence(QString("Ctrl+F%1").arg(i + 1)), [this, percent] { ZoomItem_Click(percent); });
        a->setCheckable(true);
        *entries[i] = a;
        zoomItems_.push_back(a);
        // ZoomItem_Click compares these percentages with the chosen one to set the marks, while
        // ResizeDisplay and ResetZoomChecks go through zoomItems_, so an item has to be in both
        // lists.
        zoomPercents_.emplace_back(a, percent);
    }
    mnuViewPageTitles = Item(this, mnuView, "mnuViewPageTitles", "Page Title Wi&ndow", QKeySequence("Ctrl+N"),
                             [this] { mnuViewPageTitles_Click(); });
    mnuViewPageTitles->setEnabled(false);

    mnuOptions = Menu(bar, "mnuOptions", "&Options");
    mnuBackup = Item(this, mnuOptions, "mnuBackup", "&Backup Interval", QKeySequence("Ctrl+B"), [this] { mnuBackup_Click(); });
    mnuHomePage = SubMenu(mnuOptions, "mnuHomePage", "Home Page");
    // Ctrl+Shift+F1 to F7 run on through the email methods; plain Ctrl+F1 to F9 belong to the
    // zooms. Two enabled actions on one shortcut are ambiguous to Qt and neither is triggered.
    mnuHomePageSetCurrent = Item(this, mnuHomePage, "mnuHomePageSetCurrent", "Set as the Current Pa&ge ",
                                 QKeySequence("Ctrl+Shift+F1"), [this] { mnuHomePageSetCurrent_Click(); });
    mnuHomePageKeyIn = Item(this, mnuHomePage, "mnuHomePageKeyIn", "Enter &URL or Path and File Name",
                            QKeySequence("Ctrl+Shift+F2"), [this] { mnuHomePageKeyIn_Click(); });
    mnuHomePageGo = Item(this, mnuHomePage, "mnuHomePageGo", "Go to &Home Page", QKeySequence("Ctrl+Shift+F3"),
                         [this] { mnuHomePageGo_Click(); });
    mnuLog = Item(this, mnuOptions, "mnuLog", "Session &Log", QKeySequence("Ctrl+L"), [this] { mnuLog_Click(); });
    mnuLog->setCheckable(true);
    mnuEmailMethod = SubMenu(mnuOptions, "mnuEmailMethod", "Email Method");
    mnuEmailWithMAPI = Item(this, mnuEmailMethod, "mnuEmailWithMAPI", "Generic (recommended)",
                            QKeySequence("Ctrl+Shift+F4"), [this] { EmailMethod_Click(mnuEmailWithMAPI, "MAPI"); });
    mnuEmailWithOutlook = Item(this, mnuEmailMethod, "mnuEmailWithOutlook", "Outlook Alternative 1",
                               QKeySequence("Ctrl+Shift+F5"),
                               [this] { EmailMethod_Click(mnuEmailWithOutlook, "Outlook"); });
    mnuEmailWithOutlook2 = Item(this, mnuEmailMethod, "mnuEmailWithOutlook2", "Outlook Alternative 2",
                                QKeySequence("Ctrl+Shift+F6"),
                                [this] { EmailMethod_Click(mnuEmailWithOutlook2, "Outlook2"); });
    mnuEmailWithOutlookExpress = Item(this, mnuEmailMethod, "mnuEmailWithOutlookExpress", "Outlook Express",
                                      QKeySequence("Ctrl+Shift+F7"),
                                      [this] { EmailMethod_Click(mnuEmailWithOutlookExpress, "Outlook Express"); });
    // EmailMethod_Click clears all four marks and sets the chosen one, so they act as one choice
    // without an action group; clicking the marked item again, which Qt would unmark, leaves it
    // marked.
    for (QAction* a : {mnuEmailWithMAPI, mnuEmailWithOutlook, mnuEmailWithOutlook2, mnuEmailWithOutlookExpress})
        a->setCheckable(true);
    mnuKeyboardBar = Separator(mnuOptions, "mnuKeyboardBar");
    mnuKeyboard = Item(this, mnuOptions, "mnuKeyboard", "Use Touchscreen Keypad", QKeySequence("Ctrl+K"),
                       [this] { mnuKeyboard_Click(); });
    mnuKeyboard->setCheckable(true);
    mnu508bar = Separator(mnuOptions, "mnu508bar");
    mnu508 = Item(this, mnuOptions, "mnu508", "&Use Text Reader Interface", QKeySequence("Ctrl+U"),
                  [this] { mnu508_Click(); });
    mnu508->setCheckable(true);

    mnuHelp = Menu(bar, "mnuHelp", "&Help");
    mnuHelpContents = Item(this, mnuHelp, "mnuHelpContents", "&Contents", QKeySequence("F1"),
                           [this] { mnuHelpContents_Click(); });
    mnuHelpAbout = Item(this, mnuHelp, "mnuHelpAbout", "&About ", QKeySequence("Shift+F1"),
                        [this] { mnuHelpAbout_Click(); });
    mnuLogFile = Item(this, mnuHelp, "mnuLogFile", "&Open Log File", QKeySequence("Shift+F2"),
                      [this] { mnuLogFile_Click(); });

    // Blank, disabled entries that stand between Help and the address hint. No member is kept for
    // them, so code that needs one has to look it up by object name; the run has no mnuPlace7.
    for (const char* name : {"mnuPlace1", "mnuPlace2", "mnuPlace3", "mnuPlace4", "mnuPlace5", "mnuPlace6", "mnuPlace8"}) {
        QAction* place = bar->addAction(QString());
        place->setObjectName(name);
        place->setEnabled(false);
    }
    mnuURL = bar->addAction("       Enter a Web Address below and Press the \"Get Form\" Button.");
    mnuURL->setObjectName("mnuURL");
    // An entry with no menu under it fires as soon as it is clicked. The address text is selected
    // so that typing replaces it, and lineEdit() exists only while the combo box is editable.
    connect(mnuURL, &QAction::triggered, this, [this] {
        cboAddress->setFocus();
        cboAddress->lineEdit()->selectAll();
    });
}

void frmMain::ResetZoomChecks() {
    // Only the marks change here; the page is not rescaled, because setChecked emits toggled and
    // not triggered, so ZoomItem_Click does not run.
    for (QAction* a : zoomItems_)
        a->setChecked(a == mnu100);
}

} // namespace reader
