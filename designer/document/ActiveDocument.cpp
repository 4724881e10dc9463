/*
 * Keeps one open design in step with the main window: header setters normalise a value and pass it
 * on to the window, and opening, changing pages and closing run through here. Opening reads the
 * file into the document text, takes the header values and footer out of it, turns the body into
 * the page store and then drops the text. The page object and the store are made on demand, so
 * dropping either one is enough to start afresh. A page change runs the leaving hook, stores the
 * old page, replaces the object, and only then moves the number.
 */
#include "designer/document/ActiveDocument.h"

#include "designer/document/LoggedStep.h"

#include "common/crypto/Container.h"
#include "common/crypto/Crypto.h"
#include "common/Errors.h"
#include "common/text/TagText.h"
#include "common/text/Text.h"

#include <algorithm>
#include <stdexcept>

namespace designer {

ActiveDocument::ActiveDocument(DocumentWindow& window, PageFactory makePage)
    : window_(window), makePage_(std::move(makePage)) {}

ActiveDocument::~ActiveDocument() {
    ResetTexts();
}

// --- Properties with effects ---------------------------------------------------------------------

void ActiveDocument::SetPageStillLoading(bool value) {
    // The buttons follow the inverse of the flag, so they stay disabled while a page loads.
    pageStillLoading_ = value;
    window_.enableButtons(!value);
}

void ActiveDocument::SetSuspendMoves(bool value) {
    // The header holds flags as numbers, -1 for true; the getter accepts any nonzero value.
    header_.SuspendMoves = value ? -1 : 0;
    window_.setLockControlsChecked(value);
}

// Trims spaces, turns slashes into backslashes and puts one at each end: " a/b " becomes "\a\b\".
// A lone "/" becomes a single "\", since it already counts as both the first and the last
// character.
void ActiveDocument::SetReturnFTPDirectory(const std::string& value) {
    std::string v = value;
    const auto first = v.find_first_not_of(' ');
    // Empty or all-space input clears the directory; going on would call substr with npos, which
    // throws.
    if (first == std::string::npos) {
        header_.FTPDirectory.clear();
        return;
    }
    v = v.substr(first, v.find_last_not_of(' ') - first + 1);
    std::replace(v.begin(), v.end(), '/', '\\');
    if (v.front() != '\\')
        v.insert(v.begin(), '\\');
    if (v.back() != '\\')
        v += '\\';
    header_.FTPDirectory = v;
}

void ActiveDocument::SetNewPassword(const std::string& typed) {
    typedPassword_ = typed;
    // An empty password is stored as empty text rather than as a hash, because a hash of nothing
    // would still be a non-empty string.
    header_.Password = typed.empty() ? std::string() : common::HashPassword(typed);
}

void ActiveDocument::SetReadOnly(bool value) {
    readOnly_ = value;
    // With number 0 no page has been shown yet, so there is no page caption to redraw.
    if (currentPageNumber_ > 0)
        ShowPageCaption();
}

void ActiveDocument::SetIsDirty(bool value) {
    isDirty_ = value;
    window_.setDocumentDirty(value);
}

// A name with ".dsgn" anywhere in it is kept whole. Otherwise the text after the first dot is
// replaced, so "a.b.txt" becomes "a.dsgn", and a name without a dot gets the ending added.
void ActiveDocument::SetNameOfDocument(const std::string& value) {
    std::string name;
    if (value.find(".dsgn") != std::string::npos)
        name = value;
    else if (const auto dot = value.find('.'); dot != std::string::npos)
        name = value.substr(0, dot + 1) + "dsgn";
    else
        name = value + ".dsgn";
    header_.Name = name;
    window_.setFileNameLabel(common::FromAnsi(name));
}

void ActiveDocument::SetCurrentPageNumber(int n) {
    // Saved while the old number is still current, before the new one is set below.
    if (page_ && page_->IsDirty())
        page_->PageSave(false);
    currentPageNumber_ = n;
    const int count = Pages().Count();
    const QString name = common::FromAnsi(header_.Name);
    ShowPageCaption();
    // The length test comes first because size() - 5 is unsigned and would wrap for a shorter
    // name. Only the label gets the ending here; the header's name stays as it is.
    if (header_.Name.size() < 5 || header_.Name.compare(header_.Name.size() - 5, 5, ".dsgn") != 0)
        window_.setFileNameLabel(name + QStringLiteral(".dsgn"));
    // The total is at least n, so page 4 with three stored pages reads "4 of 4".
    window_.setPageLabel(QString::number(n) + QStringLiteral(" of ") +
                         QString::number(n > count ? n : count));
    window_.setPageList(count, QString::number(n));
}

void ActiveDocument::ShowPageCaption() {
    const QString name = common::FromAnsi(header_.Name);
    window_.setCaption(name + window_.instanceSuffix(name) +
                       (readOnly_ ? QStringLiteral(" (Read Only)") : QString()) + QStringLiteral(" -- Page ") +
                       QString::number(currentPageNumber_));
}

// --- The page store and the page object ------------------------------------------------------------

StoredPages& ActiveDocument::Pages() {
    if (!pages_)
        pages_ = std::make_unique<StoredPages>();
    return *pages_;
}

PageView& ActiveDocument::Page() {
    if (!page_)
        page_ = makePage_(*this);
    return *page_;
}

PageView& ActiveDocument::ReplacePage() {
    // The old page is destroyed before its successor is built; assigning a new one directly would
    // have both alive at once.
    page_.reset();
    return Page();
}

void ActiveDocument::LeavingPage() {
    // The hook may clear itself while it runs.
    if (auto hook = leavingPage_)
        hook();
}

bool ActiveDocument::GoToPage(int n) {
    // The hook runs first so that whatever it stores into the page is covered by the dirty check
    // that follows.
    LeavingPage();
    if (page_ && !page_->StoreIfDirty())
        return false;
    // Replaced before the number changes, so the dirty check in SetCurrentPageNumber meets the
    // fresh page and not the one just stored.
    ReplacePage();
    SetCurrentPageNumber(n);
    Page().Retrieve(n, {}, {});
    return true;
}

// --- Opening ---------------------------------------------------------------------------------------

bool ActiveDocument::DocumentSetUp(const std::string& pathAndFile, int /*page: always page 1*/) {
    try {
        // Taken before the read: a change made while it runs is one this document has not seen.
        const std::optional<common::FileState> state = common::FileStateOf(pathAndFile);
        GetWholeDocument(pathAndFile);
        // A design that does not open leaves no path shown, as if it were open.
        if (documentText_.empty()) {
            window_.setFullPath({});
            return false;
        }
        LoadDocHeaderData(pathAndFile);
        // Tested a second time because a refused password empties the text while the header is
        // read.
        if (documentText_.empty()) {
            window_.setFullPath({});
            return false;
        }
        // Read out now, since building the store takes the text away.
        std::string footer = common::FooterText(documentText_, common::ContainerKind::Design);
        BuildPageStore(); // takes the body over
        SetCurrentPageNumber(1);
        window_.setFileNameLabel(common::FromAnsi(header_.Name));
        footerText_ = std::move(footer);
        documentText_.clear();
        // clear() alone keeps the buffer, which can be as large as the whole design.
        documentText_.shrink_to_fit();
        Page().Retrieve(1, {}, {});
        // Set only after page 1 is built, so a failed open does not claim the file as this
        // document's own.
        ownFile_ = pathAndFile;
        ownState_ = state;
    } catch (const std::exception& e) {
        documentText_.clear();
        window_.setFullPath({});
        common::ReportError("DocumentSetUp", e.what());
        return false;
    }
    window_.setMenuEnabled(DocumentMenu::AlignHorizontal, false);
    window_.setMenuEnabled(DocumentMenu::AlignVertical, false);
    window_.setMenuEnabled(DocumentMenu::SetTabs, false);
    window_.setMenuEnabled(DocumentMenu::EditGroupMake, true);
    window_.setMenuEnabled(DocumentMenu::EditGroupView, true);
    window_.bringCloseButtonToFront();
    window_.setBackupInterval(60000);
    // Needs both the store and the header's list, so it waits until the open has succeeded.
    ApplyAddPageList();
    Page().SetLastUndo(-1);
    window_.deleteUndoFiles();
    Page().PageSave(true);
    return true;
}

// --- Closing ---------------------------------------------------------------------------------------

void ActiveDocument::CloseDocument() {
    LeavingPage();
    // Each step is tried on its own: closing must get as far as it can.
    const auto attempt = [](auto&& step) { Logged("CloseDocument", step); };
    attempt([&] { window_.setBackupInterval(0); });
    attempt([&] { window_.setCaption(QString::fromLatin1(kNoDocumentCaption)); });
    attempt([&] { window_.setFileNameLabel({}); });
    attempt([&] { window_.releaseDocumentObjects(); });
    // The page was made with a reference to this document and so can reach the store; it goes
    // first, because Pages() called after the store is gone would create a new empty one.
    attempt([&] { page_.reset(); });
    attempt([&] { pages_.reset(); });
    attempt([&] { window_.setPageList(0, {}); });
    for (DocumentMenu m : {DocumentMenu::SetTabs, DocumentMenu::AlignHorizontal, DocumentMenu::AlignVertical,
                           DocumentMenu::EditGroupMake, DocumentMenu::EditGroupView})
        attempt([&] { window_.setMenuEnabled(m, false); });
    attempt([&] { window_.setFullPath({}); });
    attempt([&] { window_.setDirtyMark({}); });
    attempt([&] { window_.setLockControlsChecked(false); });
    ResetTexts();
    attempt([&] { window_.unloadDocumentForms(); });
}

// Clears by explicit list: a text field added to the header keeps its old value across a close
// unless it is named here too.
void ActiveDocument::ResetTexts() {
    for (std::string* t : {&header_.Name,
                           &header_.BackEndType,
                           &header_.Description,
                           &header_.Author,
                           &header_.Origin,
                           &header_.Organization,
                           &header_.Subject,
                           &header_.DateCreated,
                           &header_.DateLastModified,
                           &header_.WorkflowName,
                           &header_.ReturnURLAddress,
                           &header_.ReturnFTPAddress,
                           &header_.ReturnEmailAddress,
                           &header_.DatabaseName,
                           &header_.DatabaseUserID,
                           &header_.DatabaseTableName,
                           &header_.DatabasePassword,
                           &documentText_,
                           &header_.DefaultPageType,
                           &header_.PageSizes,
                           &header_.PathOfDocument,
                           &header_.Password,
                           &typedPassword_,
                           &header_.ID_Code,
                           &header_.ReturnLANAddress,
                           &header_.ReturnFTPUserID,
                           &header_.ReturnURLUserID,
                           &header_.ReturnURLPassword,
                           &header_.ReturnFTPPassword,
                           &header_.FTPDirectory,
                           &lastWrittenPath_,
                           &ownFile_})
        t->clear();
    ownState_.reset();
    readOnly_ = false;
    // Dropped so that RestoreDeletedPage cannot put a page of this design into the next one.
    deletedPage_.reset();
}

} // namespace designer
