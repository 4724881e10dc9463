#pragma once
// The designer's document object: the one open design with every header field, the page store, the
// page being edited and the main-window state that follows them. It opens and saves design files,
// compiles form documents and inserts and deletes pages.
#include "designer/document/DocumentWindow.h"
#include "designer/document/PageView.h"
#include "designer/document/StoredPages.h"

#include <functional>
#include <memory>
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
    bool SuspendMoves() const { return suspendMoves_; }
    void SetSuspendMoves(bool value);
    const std::string& BackEndType() const { return backEndType_; }
    void SetBackEndType(std::string v) { backEndType_ = std::move(v); }
    const std::string& BlockedMenuItems() const { return blockedMenuItems_; }
    void SetBlockedMenuItems(std::string v) { blockedMenuItems_ = std::move(v); }
    const std::string& DesignerVersion() const { return designerVersion_; }
    void SetDesignerVersion(std::string v) { designerVersion_ = std::move(v); }
    bool IsLocked() const { return isLocked_; }
    void SetIsLocked(bool v) { isLocked_ = v; }
    const std::string& ReturnFTPDirectory() const { return returnFTPDirectory_; }
    void SetReturnFTPDirectory(const std::string& value); // normalised to "\a\b\"
    const std::string& ReturnFTPPassword() const { return returnFTPPassword_; }
    void SetReturnFTPPassword(std::string v) { returnFTPPassword_ = std::move(v); }
    const std::string& ReturnLANAddress() const { return returnLANAddress_; }
    void SetReturnLANAddress(std::string v) { returnLANAddress_ = std::move(v); }
    const std::string& ReturnURLPassword() const { return returnURLPassword_; }
    void SetReturnURLPassword(std::string v) { returnURLPassword_ = std::move(v); }
    const std::string& ReturnURLUserID() const { return returnURLUserID_; }
    void SetReturnURLUserID(std::string v) { returnURLUserID_ = std::move(v); }
    const std::string& ReturnFTPUserID() const { return returnFTPUserID_; }
    void SetReturnFTPUserID(std::string v) { returnFTPUserID_ = std::move(v); }
    const std::string& ID_Code() const { return idCode_; }
    void SetID_Code(std::string v) { idCode_ = std::move(v); }
    int ProtectionLevel() const { return protectionLevel_; }
    void SetProtectionLevel(int v) { protectionLevel_ = v; }
    int EnforceMandatoryFields() const { return enforceMandatoryFields_; }
    void SetEnforceMandatoryFields(int v) { enforceMandatoryFields_ = v; }
    int DeleteFormAfterReturn() const { return deleteFormAfterReturn_; }
    void SetDeleteFormAfterReturn(int v) { deleteFormAfterReturn_ = v; }
    // The stored password: an Argon2id hash string, as the header carries it.
    const std::string& Password() const { return password_; }
    void SetPassword(std::string v) { password_ = std::move(v); }
    // Sets a new document password as typed: the header gets its hash, and the typed text is kept in
    // memory only, as the body key of protection level 3.
    void SetNewPassword(const std::string& typed);
    int NoEdits() const { return noEdits_; }
    void SetNoEdits(int v) { noEdits_ = v; }
    bool IsDirty() const { return isDirty_; }
    void SetIsDirty(bool value);
    // Folder of the design file, with a trailing "/".
    const std::string& PathOfDocument() const { return pathOfDocument_; }
    void SetPathOfDocument(std::string v) { pathOfDocument_ = std::move(v); }
    const std::string& PageSizes() const { return pageSizes_; }
    void SetPageSizes(std::string v) { pageSizes_ = std::move(v); }
    const std::string& AddPageList() const { return addPageList_; }
    void SetAddPageList(std::string v) { addPageList_ = std::move(v); }
    int CurrentPageNumber() const { return currentPageNumber_; }
    void SetCurrentPageNumber(int n); // stores a dirty page first and updates caption, label and list
    void SetCurrentPageNumberNoNav(int n) { currentPageNumber_ = n; }
    const std::string& DocumentText() const { return documentText_; }
    void SetDocumentText(std::string v) { documentText_ = std::move(v); }
    const std::string& DefaultPageType() const { return defaultPageType_; }
    void SetDefaultPageType(std::string v) { defaultPageType_ = std::move(v); }
    long DefaultPageHeight() const { return defaultPageHeight_; }
    void SetDefaultPageHeight(long v) { defaultPageHeight_ = v; }
    long DefaultPageWidth() const { return defaultPageWidth_; }
    void SetDefaultPageWidth(long v) { defaultPageWidth_ = v; }
    const std::string& DatabasePassword() const { return databasePassword_; }
    void SetDatabasePassword(std::string v) { databasePassword_ = std::move(v); }
    const std::string& DatabaseTableName() const { return databaseTableName_; }
    void SetDatabaseTableName(std::string v) { databaseTableName_ = std::move(v); }
    const std::string& DatabaseUserID() const { return databaseUserID_; }
    void SetDatabaseUserID(std::string v) { databaseUserID_ = std::move(v); }
    const std::string& DatabaseName() const { return databaseName_; }
    void SetDatabaseName(std::string v) { databaseName_ = std::move(v); }
    const std::string& ReturnEmailAddress() const { return returnEmailAddress_; }
    void SetReturnEmailAddress(std::string v) { returnEmailAddress_ = std::move(v); }
    const std::string& ReturnFTPAddress() const { return returnFTPAddress_; }
    void SetReturnFTPAddress(std::string v) { returnFTPAddress_ = std::move(v); }
    const std::string& ReturnURLAddress() const { return returnURLAddress_; }
    void SetReturnURLAddress(std::string v) { returnURLAddress_ = std::move(v); }
    const std::string& WorkflowName() const { return workflowName_; }
    void SetWorkflowName(std::string v) { workflowName_ = std::move(v); }
    const std::string& DateLastModified() const { return dateLastModified_; }
    void SetDateLastModified(std::string v) { dateLastModified_ = std::move(v); }
    const std::string& DateCreated() const { return dateCreated_; }
    void SetDateCreated(std::string v) { dateCreated_ = std::move(v); }
    const std::string& Subject() const { return subject_; }
    void SetSubject(std::string v) { subject_ = std::move(v); }
    const std::string& Organization() const { return organization_; }
    void SetOrganization(std::string v) { organization_ = std::move(v); }
    const std::string& Origin() const { return origin_; }
    void SetOrigin(std::string v) { origin_ = std::move(v); }
    const std::string& Author() const { return author_; }
    void SetAuthor(std::string v) { author_ = std::move(v); }
    const std::string& Description() const { return description_; }
    void SetDescription(std::string v) { description_ = std::move(v); }
    const std::string& NameOfDocument() const { return nameOfDocument_; }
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
    bool MakeVelmoraForm(int saveType);

    // False, inserting nothing, when the page being edited could not be stored first.
    bool InsertNewPage();
    void AddPageInMiddleOfDocument();
    void DeleteCurrentPage();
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
    bool ChooseFormTarget(std::string& target);

    DocumentWindow& window_;
    PageFactory makePage_;
    std::unique_ptr<StoredPages> pages_;
    std::unique_ptr<PageView> page_;

    bool pageStillLoading_ = false;
    std::string footerText_;
    bool suspendMoves_ = false;
    std::string backEndType_, blockedMenuItems_, designerVersion_;
    bool isLocked_ = false;
    std::string returnFTPDirectory_, returnFTPPassword_, returnLANAddress_, returnURLPassword_,
        returnURLUserID_, returnFTPUserID_, idCode_;
    int protectionLevel_ = 0, enforceMandatoryFields_ = 0, deleteFormAfterReturn_ = 0;
    std::string password_;
    std::string typedPassword_; // body key of level 3; never written anywhere
    int noEdits_ = 0;
    bool isDirty_ = false;
    std::string pathOfDocument_, pageSizes_, addPageList_;
    int currentPageNumber_ = 0;
    std::string documentText_, defaultPageType_;
    long defaultPageHeight_ = 0, defaultPageWidth_ = 0;
    std::string databasePassword_, databaseTableName_, databaseUserID_, databaseName_, returnEmailAddress_,
        returnFTPAddress_, returnURLAddress_, workflowName_, dateLastModified_, dateCreated_, subject_,
        organization_, origin_, author_, description_, nameOfDocument_;
    std::string lastWrittenPath_;
    std::string backupPath_;
    std::function<void()> leavingPage_;
};

} // namespace designer
