#pragma once
// The reader's main window: the top bar with the toolbar, the address bar and the close box, the menus,
// the page-title panel, the page surface in the middle, the bottom strip with the progress strip and the
// pager, and the timers. It is the document model's shell and owns the page surface.
#include "reader/document/ActiveDocument.h"
#include "reader/fillin/CommandHandlers.h"
#include "reader/fillin/CommandHost.h"
#include "reader/fillin/FillInShell.h"
#include "reader/layout/LayoutWindow.h"
#include "reader/shell/MRUList.h"

#include <QColor>
#include <QDialog>
#include <QMainWindow>
#include <QPixmap>
#include <QPointer>
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QAction;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QPrinter;
class QPushButton;
class QScrollArea;
class QTimer;

namespace reader {

namespace printing {
class frmPrintPreview;
}

class CommandInterpreter;
class LayoutCommands;
class PageLayout;
class SurfaceEvents;
class SurfaceHandles;
class SurfaceHooks;
class TitleIndex;
class frmBrowser;
class frmKeypad;
class frmSplash;

class frmMain : public QMainWindow, public FillInShell, public CommandHost, public LayoutWindow {
    Q_OBJECT
public:
    explicit frmMain(QWidget* parent = nullptr);
    ~frmMain() override;

    // --- menus ---
    QMenu *mnuFile = nullptr, *mnuEdit = nullptr, *mnuView = nullptr, *mnuZoom = nullptr,
          *mnuOptions = nullptr, *mnuHomePage = nullptr, *mnuEmailMethod = nullptr, *mnuHelp = nullptr;
    QAction *mnuFileOpen = nullptr, *mnuFileClose = nullptr, *mnuFileSave = nullptr, *mnuFileSaveAs = nullptr,
            *mnuFileProperties = nullptr, *mnuFilePrinterSetup = nullptr, *mnuFilePrint = nullptr,
            *mnuFilePrintPreview = nullptr, *mnuEmail = nullptr, *mnuFileSend = nullptr,
            *mnuFileBar5 = nullptr, *mnuFileExit = nullptr;
    // The ten recent-file slots; element 0 is unused so that a slot's Index is its position.
    std::vector<QAction*> mnuFileMMRU;
    QAction *mnuPopulate = nullptr, *mnuClear = nullptr, *mnuHideButtons = nullptr, *mnuViewBar = nullptr,
            *mnuViewPageTitles = nullptr;
    QAction *mnu50 = nullptr, *mnu75 = nullptr, *mnu90 = nullptr, *mnu100 = nullptr, *mnu110 = nullptr,
            *mnu125 = nullptr, *mnu150 = nullptr, *mnu175 = nullptr, *mnu200 = nullptr;
    QAction *mnuBackup = nullptr, *mnuHomePageSetCurrent = nullptr, *mnuHomePageKeyIn = nullptr,
            *mnuHomePageGo = nullptr, *mnuLog = nullptr, *mnuEmailWithMAPI = nullptr,
            *mnuEmailWithOutlook = nullptr, *mnuEmailWithOutlook2 = nullptr,
            *mnuEmailWithOutlookExpress = nullptr, *mnuKeyboardBar = nullptr, *mnuKeyboard = nullptr,
            *mnu508bar = nullptr, *mnu508 = nullptr;
    QAction *mnuHelpContents = nullptr, *mnuHelpAbout = nullptr, *mnuLogFile = nullptr, *mnuURL = nullptr;

    // --- top bar ---
    QFrame *pctAddress = nullptr, *pctWB_Nav = nullptr, *pctClose = nullptr;
    QPushButton *cmdFile_Open = nullptr, *cmdFile_Save = nullptr, *cmdFile_SaveAs = nullptr,
                *cmdFile_Print = nullptr, *cmdFile_Email = nullptr;
    QPushButton *cmdWB_Back = nullptr, *cmdWB_Home = nullptr, *cmdWB_Stop = nullptr, *cmdWB_Refresh = nullptr,
                *cmdWB_Next = nullptr;
    QComboBox* cboAddress = nullptr;
    QPushButton *bttnGetForm = nullptr, *bttnClose = nullptr;
    QLabel* pctAnim = nullptr;

    // --- side panel, keypad, bottom strip ---
    QFrame* pctPageTitleIndex = nullptr;
    TitleIndex* flexPageTitles = nullptr;
    QPushButton* bttnTitleIndex = nullptr;
    QFrame* pctKeyboardShell = nullptr;
    QFrame *pctTools = nullptr, *pctBlueBar = nullptr, *pctPager = nullptr, *pctTabView = nullptr;
    QLabel* lblBlueBar = nullptr;
    QPushButton *cmdFirst = nullptr, *cmdPrevious = nullptr, *cmdNext = nullptr, *cmdLast = nullptr;
    QLabel* lblWhichPage = nullptr;
    QComboBox* cmbPage = nullptr;
    QLineEdit* txtStaging = nullptr;

    QTimer *tmrPage = nullptr, *tmrBackup = nullptr, *tmrFix = nullptr, *tmrGeneral = nullptr,
           *tmrPseudoMain = nullptr, *tmrTemp = nullptr;

    // --- state the other parts read ---
    bool PageStillLoading = false;
    bool PageNavigationBusy = false;
    int BackupIntervalMinutes = 0;
    int BackupMinuteCount = 0;
    int FixTickCount = 0;
    int KeypadReferenceWidth = 0, KeypadReferenceHeight = 0;
    std::string KeypadMode;
    std::string LastAddress;
    bool SkipInternetTestOnce = true;
    std::string AddressHistory;
    bool WebPageVisited = false;
    // The command line as the program received it; InvokeFile cuts it down to the path.
    std::string CommandLineText;
    bool LastOpenResult = false;

    // The page surface and the open document.
    // The surface, every control of the page set up on it.
    frmDesign& Surface();
    bool SurfaceLoaded() const { return surfaceLoaded_; }
    ActiveDocument* Document() override { return doc_.get(); }
    bool HasDocument() const { return doc_ != nullptr; }
    SurfaceEvents* Handlers() { return events_.get(); }
    MRUList& MRU() { return mru_; }
    QPrinter& Printer();

    // --- life cycle ---
    void MDIForm_Load();
    void MDIForm_Resize();
    void tmrPage_Timer();
    void tmrBackup_Timer();
    void tmrFix_Timer();
    // The keyboard focus is in a field of the page other than the one the page starts in.
    bool FocusInAnotherField() const;
    // Gives the shown page's first field the focus, unless a person already went into another field.
    void FocusFirstField();
    void tmrGeneral_Timer();
    void tmrPseudoMain_Timer();
    void tmrTemp_Timer();

    // --- opening and closing ---
    void OpenFile(std::string pathAndFile);
    void InvokeFile(std::string& text);
    void DoConnection(const std::string& pathAndFile);
    // True when the document is closed (or there was none) afterwards.
    bool FileClosingProcedure();
    bool bttnClose_Click();
    void mnuFileOpen_Click() { OpenFile({}); }
    bool mnuFileClose_Click();
    void mnuFileExit_Click();
    void SetStretchHandlesVisible(bool visible);
    // The mandatory-field check; true when saving may go on.
    std::function<bool()> EnforceAllMandatoryFields;

    // --- save and document menus ---
    void mnuFileSave_Click();
    void mnuFileSaveAs_Click();
    void mnuFileSend_Click();
    void mnuFileProperties_Click();
    void mnuClear_Click();
    void mnuHelpContents_Click();
    void mnuHelpAbout_Click();

    // --- pages ---
    // "first", "previous", "next" or "last".
    void PageNavigate(const QString& sWhere) override;
    void PageNumberNavigation(int iPageNo);
    // Saves the shown page when changed and builds page n, whatever the loading flag says.
    void ShowPage(int iPageNo);
    void cmbPage_Click();

    // --- zoom ---
    void ResizeDisplay(int lngFactor);
    void ResetZoomChecks();
    void ZoomItem_Click(int percent);

    // --- address bar ---
    void cboAddress_Click();
    void bttnGetForm_Click();
    std::string GetFromWebKWF(const std::string& strFile);
    void cmdWB_Back_Click();
    void cmdWB_Next_Click();
    void cmdWB_Home_Click();
    void cmdWB_Refresh_Click();
    void cmdWB_Stop_Click();
    void ArrangeButtons();

    // --- browser window (frmBrowser) ---
    // The open browser window; none while no web page is shown.
    frmBrowser* Browser() const;
    // The open browser window, loaded when there is none; none when the web module cannot be loaded,
    // which the person is told.
    frmBrowser* LoadBrowser();
    // Loads the browser window when needed and navigates it to the address.
    void ShowWebPage(const QUrl& url);
    void UnloadBrowser();

    // --- return and import ---
    // The return dialog, shown without waiting for it; a second call brings the open one to the front.
    void ShowReturnDialog();
    QDialog* ReturnDialog() const { return returnDialog_; }
    void UnloadReturnDialog();
    void ImportAnotherFormsData();
    // Gives the push buttons' interpreter the return, web and import commands.
    void InstallReturnCommands();

    // --- print ---
    void mnuFilePrint_Click();
    // Draws the shown page onto the preview over the page surface; the next close takes the preview away.
    void mnuFilePrintPreview_Click();
    void mnuHideButtons_Click();
    void mnuFilePrinterSetup_Click();
    // Prints every page of the open document in order (the -p switch).
    void PrintAllPages();

    // --- options ---
    void mnuBackup_Click();
    void mnuEmail_Click();
    void EmailMethod_Click(QAction* item, const char* method);
    void mnuKeyboard_Click();
    void mnu508_Click();
    void mnuLog_Click();
    void mnuLogFile_Click();
    void mnuViewPageTitles_Click();
    void mnuHomePageSetCurrent_Click();
    void mnuHomePageKeyIn_Click();
    void mnuHomePageGo_Click();
    void mnuPopulate_Click();
    void pctTabView_Click();

    // --- recent files and page titles ---
    void AddToMRUList(const std::string& title, const std::string& file, bool killTopFile);
    void LoadMRUList();
    void ShowMRUList();
    void DeleteFromMRUList(const std::string& name);
    void mnuFileMMRU_Click(int index);
    void SetPageTitleIndex();
    void pctPageTitleIndex_Resize();
    void bttnTitleIndex_Click();

    // --- shell helpers ---
    void SetBar(int value) override;
    void AnimateBusyIcon(bool on);
    void EnableDocumentTools(bool enabled) override;
    bool GetToolsEnabled() override { return toolsEnabled_; }
    void EnableNavigation(bool enabled) override;
    void SetBrowseCount(int count);
    int GetBrowseCount() const { return browseCount_; }
    // Recent-file slots without a file stay hidden when the document's blocked entries are shown again.
    void HideEmptyMRUSlots();
    void SetWindowColour(const QColor& colour);
    QColor WindowColour() const { return windowColour_; }
    std::string GetMACAddress();

    // DocumentShell
    void setCaption(const QString& caption) override;
    void showStatus(const QString& text) override;
    void setPageLabel(const QString& label) override;
    void setPageList(int count, int current) override;
    void setBackupInterval(int milliseconds) override;
    void setImportMenuVisible(bool visible) override;
    void addToAddressHistory(const std::string& entry) override;
    void addToMRUList(const std::string& title, const std::string& file, bool killTop) override;
    void setBar(int value) override { SetBar(value); }
    void buildingPage(bool building) override;
    std::string macAddress() override { return GetMACAddress(); }
    std::string documentsFolder() override;
    bool sessionLogOn() override;
    void animateBusyIcon(bool on) override { AnimateBusyIcon(on); }
    void showHelp(const std::string& window) override;
    bool openUrl(const QUrl& url) override;
    QWidget* mainWindow() override { return this; }
    std::string substituteVariables(const std::string& text, bool urlMode) override;
    void setUploadCopyText(const std::string& text) override;
    void setSessionValue(const std::string& text) override;
    std::string systemVariable(const std::string& name) override;
    void stopCommands() override;

    // FillInShell
    void RunCommand(Command command) override;
    void FocusControl(const QString& objectName) override;
    void ScrollPage(int direction) override;
    int GetInsertMode() override { return 0; }
    void SetInsertMode(int mode) override;
    void SetMouseIsDown(bool down) override { mouseIsDown_ = down; }
    void ShowDocumentButtons(bool documentShown) override;
    bool KeypadOn() override;
    QString WorkingFolder() override;
    // Where web pages and files for other programs go; the desktop's handler unless a test sets one.
    static std::function<bool(const QUrl&)>& UrlOpener();

    // CommandHost: what the push buttons' command lists run on the window.
    CommandInterpreter& Commands() { return *commands_; }
    ActiveDocument* CommandDocument() override;
    void NavigatePage(const QString& how) override { PageNavigate(how); }
    void NavigateToPage(int pageNumber) override { PageNumberNavigation(pageNumber); }
    void Zoom(int percent) override { ResizeDisplay(percent); }
    void OpenDocument(const std::string& path) override { OpenFile(path); }
    void RunMenu(MenuCommand menu) override;
    void PagesChanged() override { SetPageTitleIndex(); }
    bool MandatoryFieldsComplete() override { return EnforceAllMandatoryFields(); }
    void EnableCommands(bool enabled) override { EnableNavigation(enabled); }
    void ShowProgress(int percent) override { SetBar(percent); }
    void ShowHelpPage(const QString& page) override;
    void GoToAddress(const QString& address) override;

    // LayoutWindow: what the layout commands of the shown page ask of the window.
    void WriteSysLog(const std::string& line) override;
    float BarPercent() override;
    std::string DataFolder() override;
    void StopCommands() override;
    void SetControlByTableAndFieldAndRow(const std::string& table, const std::string& field, int row) override;
    // The layout commands and the sizing handles of the open document; none without one.
    PageLayout* Layout() { return layout_.get(); }
    SurfaceHandles* Handles() { return handles_.get(); }

signals:
    void documentOpened();

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildMenus();
    void BuildBars();
    void BuildTimers();
    // The touch keypad is made the first time its option is on, at the load or when it is switched on: a
    // window that never shows it never builds its hundred tiles and labels.
    void MakeKeypad();
    void NewDocument();
    void ShowSurface(bool shown);
    // True when the window may close (the query-unload's answer).
    bool QueryUnload();
    void OpenLanAddress(const std::string& text);
    void OpenWebAddress(const std::string& text);
    void ShowHelpTopic(const std::string& form);
    // Makes the command interpreter, runs it for the page's push buttons and fills the mandatory check.
    void SetUpCommands();
    bool IsInternetAvailableNow();
    // Makes the layout commands and the sizing handles for the new document and hands the commands to
    // the interpreter; ReleaseLayout takes them away before the document goes.
    void SetUpLayout();
    void ReleaseLayout();
    // Puts the layout's surface hooks between the page surface and the fill-in handlers once both exist.
    void HookSurface();
    // The handles of the selection placed again around their controls (after a press, a zoom, a move).
    void PlaceHandles();
    // The handles go with the page they stand on.
    void ReleaseSelection();

    frmDesign* surface_ = nullptr;
    QScrollArea* surfaceArea_ = nullptr;
    bool surfaceLoaded_ = false;
    bool painted_ = false;           // the window has painted once
    bool holdingFirstPaint_ = false; // its first paint waits for the page being built
    std::unique_ptr<PageContext> context_;
    std::unique_ptr<ActiveDocument> doc_;
    std::unique_ptr<SurfaceEvents> events_;
    std::unique_ptr<CommandInterpreter> commands_;
    std::unique_ptr<PageLayout> layout_;
    std::unique_ptr<SurfaceHandles> handles_;
    std::unique_ptr<LayoutCommands> layoutCommands_;
    std::unique_ptr<SurfaceHooks> hooks_;
    frmKeypad* keypad_ = nullptr; // a child of the keypad strip
    bool mouseIsDown_ = false;
    MRUList mru_;
    std::unique_ptr<QPrinter> printer_;
    bool toolsEnabled_ = false;
    int browseCount_ = 0;
    int busyFrame_ = 0;
    // The busy icon's seven pictures, each read when it is first shown.
    std::array<std::optional<QPixmap>, 7> busyFrames_;
    bool printing_ = false;
    QPointer<printing::frmPrintPreview> preview_;
    std::vector<QPointer<QWidget>> hiddenForPrint_;
    std::string cmbPageKept_;
    QColor windowColour_;
    std::vector<QAction*> zoomItems_;
    std::vector<std::pair<QAction*, int>> zoomPercents_;
    QPointer<frmBrowser> browser_;
    QPointer<QDialog> returnDialog_;
    std::unique_ptr<ReturnCommands> returnCommands_;
    std::string importDialogFile_; // the import's Open dialog proposes it, across documents
};

// The reader's main window while it is open (the start procedure makes it).
frmMain* MainWindow();

} // namespace reader
