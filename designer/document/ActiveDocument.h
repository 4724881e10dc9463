#pragma once
// The designer's document object: the one open design with every header field, the page store, the
// page being edited and the main-window state that follows them. It opens and saves design files,
// compiles form documents and inserts and deletes pages.
#include "designer/document/DocumentWindow.h"
#include "designer/document/PageView.h"
#include "designer/document/StoredPages.h"

#include "common/system/FileState.h"
#include "common/page/Header.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace designer {

// The version this designer writes into its files' markers and headers.
inline constexpr const char* kDesignerVersion = "3.1";
inline constexpr const char* kNoDocumentCaption = "Velmora Veruz Design Module -- Tarvelle";

class ActiveDocument {
public:
    using PageFactory = std::function<std::unique_ptr<PageView>(ActiveDocument&)>;

    // `window` must outlive the document; `makePage` makes a fresh page object.
    ActiveDocument(DocumentWindow& window, PageFactory makePage);
    ~ActiveDocument();
    ActiveDocument(const ActiveDocument&) = delete;
    ActiveDocument& operator=(const ActiveDocument&) = delete;

    // --- Properties ------------------------------------------------------------------------------
    bool PageStillLoading() const { return pageStillLoading_; }
    void SetPageStillLoading(bool value);
    const std::string& FooterText() const { return footerText_; }
    void SetFooterText(std::string value) { footerText_ = std::move(value); }
    bool SuspendMoves() const { return header_.SuspendMoves != 0; }
    void SetSuspendMoves(bool value);
    const std::string& BackEndType() const { return header_.BackEndType; }
    const std::string& BlockedMenuItems() const { return header_.BlockedMenuItems; }
    void SetBlockedMenuItems(std::string v) { header_.BlockedMenuItems = std::move(v); }
    const std::string& DesignerVersion() const { return header_.DesignerVersion; }
    bool IsLocked() const { return header_.Locked != 0; }
    void SetIsLocked(bool v) { header_.Locked = v ? -1 : 0; }
    const std::string& ReturnFTPDirectory() const { return header_.FTPDirectory; }
    void SetReturnFTPDirectory(const std::string& value); // normalised to "\a\b\"
    const std::string& ReturnFTPPassword() const { return header_.ReturnFTPPassword; }
    void SetReturnFTPPassword(std::string v) { header_.ReturnFTPPassword = std::move(v); }
    const std::string& ReturnLANAddress() const { return header_.ReturnLANAddress; }
    void SetReturnLANAddress(std::string v) { header_.ReturnLANAddress = std::move(v); }
    const std::string& ReturnURLPassword() const { return header_.ReturnURLPassword; }
    void SetReturnURLPassword(std::string v) { header_.ReturnURLPassword = std::move(v); }
    const std::string& ReturnURLUserID() const { return header_.ReturnURLUserID; }
    void SetReturnURLUserID(std::string v) { header_.ReturnURLUserID = std::move(v); }
    const std::string& ReturnFTPUserID() const { return header_.ReturnFTPUserID; }
    void SetReturnFTPUserID(std::string v) { header_.ReturnFTPUserID = std::move(v); }
    const std::string& ID_Code() const { return header_.ID_Code; }
    int ProtectionLevel() const { return header_.ProtectionLevel; }
    void SetProtectionLevel(int v) { header_.ProtectionLevel = v; }
    int EnforceMandatoryFields() const { return header_.EnforceMandatoryFields; }
    void SetEnforceMandatoryFields(int v) { header_.EnforceMandatoryFields = v; }
    int DeleteFormAfterReturn() const { return header_.DeleteFormAfterReturn; }
    void SetDeleteFormAfterReturn(int v) { header_.DeleteFormAfterReturn = v; }
    // The stored password: an Argon2id hash string, as the header carries it.
    const std::string& Password() const { return header_.Password; }
    // Sets a new document password as typed: the header gets its hash, and the typed text is kept in
    // memory only, as the body key of protection level 3.
    void SetNewPassword(const std::string& typed);
    int NoEdits() const { return header_.NoEdits; }
    void SetNoEdits(int v) { header_.NoEdits = v; }
    bool IsDirty() const { return isDirty_; }
    void SetIsDirty(bool value);
    // Folder of the design file, with a trailing "/".
    const std::string& PathOfDocument() const { return header_.PathOfDocument; }
    void SetPathOfDocument(std::string v) { header_.PathOfDocument = std::move(v); }
    const std::string& PageSizes() const { return header_.PageSizes; }
    const std::string& AddPageList() const { return header_.AddPageList; }
    void SetAddPageList(std::string v) { header_.AddPageList = std::move(v); }
    // A design opened read only is never saved onto its own file: a save there asks for another name.
    bool IsReadOnly() const { return readOnly_; }
    void SetReadOnly(bool value);
    // The design file this document was opened from or last saved to; empty for a new one.
    const std::string& OwnFile() const { return ownFile_; }
    // The file that the last save or compile wrote.
    const std::string& LastWrittenPath() const { return lastWrittenPath_; }
    int CurrentPageNumber() const { return currentPageNumber_; }
    void SetCurrentPageNumber(int n); // stores a dirty page first and updates caption, label and list
    void SetCurrentPageNumberNoNav(int n) { currentPageNumber_ = n; }
    const std::string& DocumentText() const { return documentText_; }
    void SetDocumentText(std::string v) { documentText_ = std::move(v); }
    const std::string& DefaultPageType() const { return header_.DefaultPageType; }
    void SetDefaultPageType(std::string v) { header_.DefaultPageType = std::move(v); }
    long DefaultPageHeight() const { return header_.DefaultPageHeight; }
    void SetDefaultPageHeight(long v) { header_.DefaultPageHeight = v; }
    long DefaultPageWidth() const { return header_.DefaultPageWidth; }
    void SetDefaultPageWidth(long v) { header_.DefaultPageWidth = v; }
    const std::string& DatabasePassword() const { return header_.DatabasePassword; }
    const std::string& DatabaseTableName() const { return header_.DatabaseTableName; }
    void SetDatabaseTableName(std::string v) { header_.DatabaseTableName = std::move(v); }
    const std::string& DatabaseUserID() const { return header_.DatabaseUserID; }
    const std::string& DatabaseName() const { return header_.DatabaseName; }
    const std::string& ReturnEmailAddress() const { return header_.ReturnEmailAddress; }
    void SetReturnEmailAddress(std::string v) { header_.ReturnEmailAddress = std::move(v); }
    const std::string& ReturnFTPAddress() const { return header_.ReturnFTPAddress; }
    void SetReturnFTPAddress(std::string v) { header_.ReturnFTPAddress = std::move(v); }
    const std::string& ReturnURLAddress() const { return header_.ReturnURLAddress; }
    void SetReturnURLAddress(std::string v) { header_.ReturnURLAddress = std::move(v); }
    const std::string& WorkflowName() const { return header_.WorkflowName; }
    void SetWorkflowName(std::string v) { header_.WorkflowName = std::move(v); }
    const std::string& DateLastModified() const { return header_.DateLastModified; }
    void SetDateLastModified(std::string v) { header_.DateLastModified = std::move(v); }
    const std::string& DateCreated() const { return header_.DateCreated; }
    void SetDateCreated(std::string v) { header_.DateCreated = std::move(v); }
    const std::string& Subject() const { return header_.Subject; }
    void SetSubject(std::string v) { header_.Subject = std::move(v); }
    const std::string& Organization() const { return header_.Organization; }
    void SetOrganization(std::string v) { header_.Organization = std::move(v); }
    const std::string& Origin() const { return header_.Origin; }
    const std::string& Author() const { return header_.Author; }
    void SetAuthor(std::string v) { header_.Author = std::move(v); }
    const std::string& Description() const { return header_.Description; }
    void SetDescription(std::string v) { header_.Description = std::move(v); }
    const std::string& NameOfDocument() const { return header_.Name; }
    void SetNameOfDocument(const std::string& value); // always ends up holding ".dsgn"

    // --- The page store and the page object, each made on first use --------------------------------
    StoredPages& Pages();
    PageView& Page();
    bool HasPage() const { return page_ != nullptr; }
    // Releases the page object (which empties the surface) and makes a fresh one.
    PageView& ReplacePage();

    // --- Operations ------------------------------------------------------------------------------
    // Opens a design file at page 1. False, with the user told why, when it cannot be opened.
    bool DocumentSetUp(const std::string& pathAndFile, int page);
    // Reads, tests and decrypts a design file into DocumentText (empty when the open is to stop).
    void GetWholeDocument(const std::string& pathAndFile);
    // Fills the header properties from DocumentText; empties it when a level-2 password is refused.
    // Throws std::invalid_argument for a value that must convert and does not.
    void LoadDocHeaderData(const std::string& nameOfFile);
    std::string WriteDocHeader();

    // Save type 1: Backup.dsgn in the working folder; 2: the document's own file; 3: Save As.
    // True when a file was written; failures are reported to the user and leave the document as it was.
    bool DocumentSave(int saveType);
    // Where save type 1 writes; Backup.dsgn in the working folder unless the window names its own.
    void SetBackupPath(std::string path) { backupPath_ = std::move(path); }
    // Save type 1: TempFile.kwf in the working folder; 3: a form document chosen in a Save As dialog.
    // `unprotected`: the form asks no password and is not sealed under one (the throw-away copy of the
    // test view, shown to the designer who set the password).
    bool MakeVelmoraForm(int saveType, bool unprotected = false);

    // False, inserting nothing, when the page being edited could not be stored first.
    bool InsertNewPage();
    void AddPageInMiddleOfDocument();
    // Deletes the page shown, asking first when anything lies on it; the page is kept for
    // RestoreDeletedPage until another page is deleted or inserted.
    void DeleteCurrentPage();
    // Puts the page deleted last back where it was and shows it; false when there is none.
    bool RestoreDeletedPage();
    // Sets each stored page's add-page flag from AddPageList; unusable entries are skipped.
    void ApplyAddPageList();
    // The page change: store a dirty page, replace the page object, set the number, rebuild the page.
    // False, the page staying as it is shown, when the dirty page could not be stored.
    bool GoToPage(int n);

    void CloseDocument();
    // Run before the page changes or the document closes, so that a window still editing the page
    // can store into it first; empty for none.
    void SetLeavingPageHook(std::function<void()> hook) { leavingPage_ = std::move(hook); }

private:
    void LeavingPage();
    // The main window's caption while a page is shown: the name, its instance suffix and the page.
    void ShowPageCaption();
    void BuildPageStore();
    void ResetTexts();
    // The lists that every save rebuilds from the store: "|" + flag and "|" + size for each page.
    struct PageLists {
        std::string addPages;
        std::string sizes;     // every page
        std::string bodySizes; // the pages that are not add pages
    };
    PageLists BuildPageLists() const;
    // The body of the design file and of the form document, put piece by piece.
    void DesignBody(const std::string& header, const std::function<void(std::string_view)>& put) const;
    void FormBody(const std::string& header, const std::function<void(std::string_view)>& put) const;
    std::string BodyPassword() const;
    bool SaveAs(std::string& fullPath);
    // Whether a save onto `path` must first ask to overwrite it: another existing file than this one.
    bool AsksToOverwrite(const std::string& path) const;
    // Asks, when `path` is open in another designer window or has changed on disk since this document
    // read or wrote it, whether to write over it. True when nothing is to be asked or the answer is Yes;
    // `asked` tells whether a question was put.
    bool MayWriteOver(const std::string& path, bool& asked) const;
    bool ChooseFormTarget(std::string& target);

    DocumentWindow& window_;
    PageFactory makePage_;
    std::unique_ptr<StoredPages> pages_;
    std::unique_ptr<PageView> page_;

    bool pageStillLoading_ = false;
    std::string footerText_;
    // The header's values; the page-size list as the design file's header gave it.
    common::page::DocumentHeaderValues header_;
    std::string typedPassword_; // body key of level 3; never written anywhere
    bool isDirty_ = false;
    int currentPageNumber_ = 0;
    std::string documentText_;
    std::string lastWrittenPath_;
    // The design file this document is, once opened from it or saved to it: a save onto it asks nothing.
    std::string ownFile_;
    // What the own file was like when this document last read or wrote it.
    std::optional<common::FileState> ownState_;
    bool readOnly_ = false;
    std::unique_ptr<StoredPage> deletedPage_;
    int deletedAt_ = 0;
    std::string backupPath_;
    std::function<void()> leavingPage_;
};

} // namespace designer
