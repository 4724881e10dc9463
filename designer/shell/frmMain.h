#pragma once
// The designer's main window: the page surface as its only child, the menu bar, the toolbar, the
// status strip with the progress strip and the pager, and the timers. Every control, menu item and
// toolbar button is a member whose objectName() is its name. It is the document's window and carries
// out the file, compile, page, undo, insert and view commands.
#include "designer/canvas/CanvasShell.h"
#include "designer/document/ActiveDocument.h"
#include "designer/document/DocumentWindow.h"
#include "designer/elements/frmDesign.h"
#include "designer/selection/SelectionSeams.h"

#include <QAction>
#include <QMainWindow>
#include <QPrinter>
#include <array>
#include <memory>
#include <string>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QLockFile;
class QMenu;
class QPushButton;
class QScrollArea;
class QTimer;
class QToolBar;
class QToolButton;

namespace designer {

class CanvasContext;
class DesignCanvas;
class PropertiesWindowHost;
class SelectionContext;
class ShellProperties;

class frmMain : public QMainWindow, public DocumentWindow, public CanvasShell, public SelectionShell {
public:
    explicit frmMain(QWidget* parent = nullptr);
    ~frmMain() override;

    // --- Controls ------------------------------------------------------------------------------------
    QTimer* tmrBackup = nullptr;
    QTimer* tmrPage = nullptr;
    QWidget* picStatBox = nullptr;
    QFrame* pctBlueBar = nullptr;
    QLabel* lblBlueBar = nullptr;
    QWidget* pctPager = nullptr;
    QWidget* Picture1 = nullptr;
    QWidget* Picture2 = nullptr;
    QToolButton* cmdFirst = nullptr;
    QToolButton* cmdPrevious = nullptr;
    QToolButton* cmdNext = nullptr;
    QToolButton* cmdLast = nullptr;
    QLabel* lblWhichPage = nullptr;
    QLabel* Label1 = nullptr;
    QComboBox* cmbPage = nullptr;
    QLabel* lblFileName = nullptr;
    // What the last command that wrote a file made, in the status strip: "Velmora Form compiled: ...".
    QLabel* lblStatus = nullptr;
    QToolBar* tbToolBar = nullptr;
    QPushButton* cmdFields = nullptr;
    QLineEdit* txtIsDirty = nullptr;
    QLineEdit* txtFullPath = nullptr;
    QToolButton* bttnClose = nullptr;
    QScrollArea* canvasArea = nullptr;

    // Toolbar buttons, by key.
    QAction *tbNew = nullptr, *tbOpen = nullptr, *tbSave = nullptr, *tbPrint = nullptr, *tbMultiSelect = nullptr,
            *tbCopy = nullptr, *tbPaste = nullptr, *tbArrow = nullptr;

    // Menus.
    QMenu *mnuFile = nullptr, *mnuEdit = nullptr, *mnuView = nullptr, *mnuInsertPage = nullptr,
          *mnuDataEntry = nullptr, *mnuArt = nullptr, *mnuUtility = nullptr, *mnuWindow = nullptr,
          *mnuHelp = nullptr, *mnuPasteOptions = nullptr, *mnuSelectControls = nullptr, *mnuTabs = nullptr,
          *mnuViewGridDots = nullptr, *mnuViewGridLines = nullptr, *mnuCompilerWarnings = nullptr,
          *mnuPageBackground = nullptr;
    QAction *mnuFileNew = nullptr, *mnuFileOpen = nullptr, *mnuFileClose = nullptr, *mnuFileBar0 = nullptr,
            *mnuFileSave = nullptr, *mnuFileSaveAs = nullptr, *mnuMakeForm = nullptr, *mnuFileBar10 = nullptr,
            *mnuBackup = nullptr, *mnuFileBar1 = nullptr, *mnuFileProperties = nullptr, *mnuPageFields = nullptr,
            *mnuFieldList = nullptr, *mnuValidate = nullptr, *mnuOutputLabelText = nullptr,
            *mnuFileBar2 = nullptr, *mnuFilePageSetup = nullptr, *mnuScanner = nullptr, *mnuFilePrint = nullptr,
            *mnuFileBar3 = nullptr, *mnuFileBar5 = nullptr, *mnuFileExit = nullptr;
    std::array<QAction*, 6> mnuFileMRU{}; // 1 to 5
    QAction *mnuEditCopy = nullptr, *mnuEditPaste = nullptr, *mnuEditUndo = nullptr,
            *mnuPasteStraightDown = nullptr, *mnuPasteDownAndRight = nullptr, *mnuPasteBar = nullptr,
            *mnuPasteAutoIncrement = nullptr, *barMultiSelect = nullptr, *mnuMultiSelect = nullptr,
            *mnuSelAll = nullptr, *mnuSelDataEntryControls = nullptr, *mnuSelCheck = nullptr, *mnuSelCBO = nullptr,
            *mnuSelGrid = nullptr, *mnuSelLabels = nullptr, *mnuSelLines = nullptr, *mnuSelText = nullptr,
            *barSelect = nullptr, *mnuSetTabs = nullptr, *mnuViewTabs = nullptr, *mnuClearText = nullptr,
            *mnuSetRowsNumbersInColumn = nullptr, *mnuAlignHorizontal = nullptr, *mnuAlignVertical = nullptr,
            *mnuEditGroupMake = nullptr, *mnuEditGroupView = nullptr, *SelectBar = nullptr,
            *mnuLockControls = nullptr;
    QAction *mnuViewToolbar = nullptr, *mnuViewStatusBar = nullptr, *mnuProperties = nullptr,
            *mnuViewBar0 = nullptr, *mnuAudienceView = nullptr, *mnuViewBar1 = nullptr, *mnuViewDot3 = nullptr,
            *mnuViewDot5 = nullptr, *mnuViewDot10 = nullptr, *mnuViewDot15 = nullptr, *mnuViewDot25 = nullptr,
            *mnuViewDot0 = nullptr, *mnuViewLinesCenter = nullptr, *mnuViewLinesInches = nullptr,
            *mnuViewLinesCentimeters = nullptr, *mnuViewLinesNone = nullptr, *mnuDisplays = nullptr,
            *mnuOracleWarning = nullptr, *mnuWizards = nullptr;
    QAction *mnuNewPage = nullptr, *mnuScanNewPage = nullptr, *mnuInsertBackground = nullptr,
            *mnuInsertScanIntoPage = nullptr, *mnuImageEdit = nullptr, *mnuClearBackgroundImage = nullptr,
            *mnuImportHtmlPage = nullptr, *mnuPageDelete = nullptr;
    // The insert menus' entries for the kinds are found by their object names.
    QAction* mnuGraphicSignBox = nullptr;
    std::array<QAction*, 16> mnuActiveWindow{};
    QAction *mnuHelpContents = nullptr, *mnuTutorials = nullptr, *mnuHelpBar0 = nullptr, *mnuHelpAbout = nullptr;

    // --- The open document ---------------------------------------------------------------------------
    // A document counts as open while the page surface is loaded.
    bool IsDocumentOpen() const { return surfaceLoaded_; }
    ActiveDocument* Document() { return document_.get(); }
    frmDesign& Surface() { return *surface_; }
    // The document's page object, cast to what the page surface shows.
    class ActivePage& Page();
    // The canvas over the page surface, its context, the document's selection (nullptr while no
    // document is open) and the Properties window.
    DesignCanvas& Canvas() { return *canvas_; }
    CanvasContext& CanvasState() { return *canvasContext_; }
    SelectionContext* SelectionState() { return selection_.get(); }
    PropertiesWindowHost& PropertiesWindow() { return *propertiesHost_; }
    // Makes a fresh document object (the old one is released first).
    ActiveDocument& NewDocumentObject();
    void ReleaseDocumentObject();
    // Loads or unloads the page surface; loading switches the document tools on, unloading off.
    void ShowSurface();
    void UnloadSurface();

    // --- Window events -------------------------------------------------------------------------------
    void MDIForm_Load();
    void MDIForm_Resize();
    // True when the window may close.
    bool MDIForm_QueryUnload();
    void MDIForm_Unload();
    // The document close button. False when the author kept the document open.
    bool bttnClose_Click();
    void EnableButtons(bool enabled);

    // --- File commands ---------------------------------------------------------------------------------
    void mnuFileNew_Click();
    void mnuFileOpen_Click();
    // Asks to save a changed document first; false when the document stayed open.
    bool mnuFileClose_Click();
    void mnuFileSave_Click();
    void mnuFileSaveAs_Click();
    void mnuBackup_Click();
    void tmrBackup_Timer();
    void mnuFileProperties_Click();
    void mnuFilePageSetup_Click();
    void mnuFilePrint_Click();
    void mnuFileExit_Click();
    void mnuFileMRU_Click(int index);
    void SetMRU(const std::string& path);
    std::string GetMRU();
    void UseMRU();
    void InvokeFile(std::string path);
    // Where prints go; tests point it at a PDF file.
    QPrinter& Printer() { return printer_; }

    // --- Compile, reports, test view -----------------------------------------------------------------
    void mnuMakeForm_Click();
    void mnuFieldList_Click();
    void mnuValidate_Click();
    void mnuOutputLabelText_Click();
    std::string GetRedundantFields();
    void mnuAudienceView_Click();

    // --- Pages and undo ------------------------------------------------------------------------------
    void PageNavigate(const std::string& direction);
    void cmbPage_Click();
    void PageNumberNavigation(int page);
    void mnuEditUndo_Click();
    void mnuNewPage_Click();
    void mnuPageDelete_Click();
    // Adds the elements of a converted HTML page to the page shown, optionally without the text
    // boxes that lie over labels; Undo takes the import back.
    void mnuImportHtmlPage_Click();

    // --- Insert modes and toolbar --------------------------------------------------------------------
    void ResetToolbarButtons();
    void EnableDocumentTools(bool enabled) override;
    void SetBar(int value) override;
    void tbToolbar_ButtonClick(QAction* button);

    // --- Other designers and the Window menu ----------------------------------------------------------
    void WinList();
    void mnuActiveWindow_Click(int index);
    class InstanceRegistry& Instances() { return *instances_; }

    // --- Help, view windows, page background -------------------------------------------------------
    void mnuHelpAbout_Click();
    void mnuEditGroupMake_Click();
    void mnuInsertBackground_Click();

    // --- View and options ----------------------------------------------------------------------------
    void mnuOracleWarning_Click();
    void mnuLockControls_Click();
    void mnuPasteOption_Click(QAction* item);
    void mnuPasteAutoIncrement_Click();
    void mnuViewToolbar_Click();
    void mnuViewStatusBar_Click();

    // Backup state: the interval in minutes (0 = none) and the minutes counted while open.
    int backupInterval = 0;
    long long backupMinuteCounter = 0;
    // The file this window backs up into: Backup.dsgn, or one of its own while another designer
    // holds that name.
    std::string BackupFile() const;

    // --- DocumentWindow ------------------------------------------------------------------------------
    void setCaption(const QString& caption) override;
    void setFileNameLabel(const QString& text) override;
    void setFullPath(const QString& path) override;
    void setPageLabel(const QString& text) override;
    void setPageList(int count, const QString& current) override;
    void setDirtyMark(const QString& mark) override;
    void setDocumentDirty(bool dirty) override;
    void setBackupInterval(int milliseconds) override;
    void enableButtons(bool enabled) override { EnableButtons(enabled); }
    void bringCloseButtonToFront() override;
    void setMenuEnabled(DocumentMenu item, bool enabled) override;
    void setLockControlsChecked(bool checked) override;
    void setProgress(int percent) override { SetBar(percent); }
    QString instanceSuffix(const QString& name) override;
    void addRecentFile(const QString& path) override;
    void releaseDocumentObjects() override;
    void unloadDocumentForms() override;
    void deleteUndoFiles() override;
    bool isOpenElsewhere(const QString& path) override;

    // --- CanvasShell --------------------------------------------------------------------------------
    const InsertTool& GetInsertTool() const override;
    void SetInsertTool(const InsertTool& tool) override;
    bool GetMouseIsDown() const override;
    void SetMouseIsDown(bool down) override;
    bool GetToolsEnabled() const override;
    float GetGrabRatioX() const override;
    float GetGrabRatioY() const override;
    void SetGrabRatioX(float ratio) override;
    void SetGrabRatioY(float ratio) override;
    std::string PropertyWindowKind() const override;
    void SetPropertyWindowKind(const std::string& kind) override;
    void SetMousePointer(ShellPointer pointer) override;
    QWidget* MainWindow() override { return this; }
    bool MenuEnabled(ShellMenuItem item) const override;
    void SetMenuEnabled(ShellMenuItem item, bool enabled) override;
    bool FieldsButtonVisible() const override;
    void SetFieldsButtonVisible(bool visible) override;
    std::string FullPathText() const override;
    void SetPageIndicator(const std::string& caption) override;
    bool PasteStraightDown() const override;
    bool PasteAutoIncrement() const override;
    void UnloadFieldWindows() override;
    int GetHighestRowNumber(const std::string& tableName) override;
    void ShowHelpTopic(const std::string& key) override;
    void DrawGridDots(int density) override;
    void DrawRuleLines(const std::string& kind) override;

    // --- SelectionShell (the paste options and grab ratios are the canvas's too) -----------------------
    void SetMenuEnabled(SelectionMenu item, bool enabled) override;
    void SetNameFieldVisible(bool visible) override { SetFieldsButtonVisible(visible); }
    void SetFullPath(const std::string& text) override;
    std::string FullPath() const override { return FullPathText(); }
    float GrabRatioX() const override { return GetGrabRatioX(); }
    float GrabRatioY() const override { return GetGrabRatioY(); }
    bool IsPropertyWindowOpen() const override;
    void SetProperties() override;
    void GetBackToItem() override;

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void BuildMenus();
    void BuildToolbar();
    void BuildStatusStrip();
    void ConnectViewCommands();
    void ConnectEditCommands();
    QAction* Item(QMenu* menu, const char* name, const QString& caption, const QKeySequence& key = {});
    void PrintPages(const std::vector<int>& pages);
    // Writes a fresh undo baseline for the page shown.
    void NewUndoBaseline();
    // The page switch that every way of changing pages shares.
    // False, the page staying as it is, when the page shown could not be stored.
    bool ShowPage(int page);
    bool OpenDesignFile(const std::string& path);
    // How a design is to be opened when this or another designer window has it open already: that
    // window is asked about (and raised when the person chooses it), or the design opens read only.
    enum class OpenChoice { Here, ReadOnly, Nothing };
    OpenChoice ChooseHowToOpen(const std::string& path);
    // Opens the design in this window when it has none, else in another designer.
    void OpenOrStartDesigner(const std::string& path);
    // Save (2) and Save As (3) with the progress strip, under the handler's name.
    void SaveCommand(const char* procedure, int saveType);
    std::unique_ptr<ActiveDocument> MakeDocument();
    void JoinCanvas();
    void MakeSelection();
    void ReleaseSelectionContext();

    frmDesign* surface_ = nullptr;
    std::unique_ptr<ActiveDocument> document_;
    bool surfaceLoaded_ = false;
    bool documentDirty_ = false;
    bool closeCancelled_ = false;
    std::string pageListText_;
    std::string documentsFolder_, graphicsFolder_, picturePath_;
    QPrinter printer_;
    std::unique_ptr<QLockFile> backupLock_;
    std::string backupFile_;
    class InstanceRegistry* instances_ = nullptr;
    QAction* closeButtonAction_ = nullptr; // the toolbar's hold on bttnClose
    QAction* fieldsButtonAction_ = nullptr; // and on cmdFields

    // Made in this order and ended in the reverse: the selection's handles leave the canvas's labels
    // when it ends, and the canvas and the Properties window refer to the context.
    std::unique_ptr<ShellProperties> propertiesContext_;
    std::unique_ptr<PropertiesWindowHost> propertiesHost_;
    std::unique_ptr<CanvasContext> canvasContext_;
    std::unique_ptr<DesignCanvas> canvas_;
    std::unique_ptr<SelectionContext> selection_;
};

} // namespace designer
