#pragma once
// The open form document: every header value, the session state (current page, changed flag, zoom,
// the files this session wrote), the footer, the page store and the shown page. It opens, switches
// pages, saves and closes.
#include "reader/document/ActivePage.h"
#include "reader/document/DocumentShell.h"
#include "reader/document/PageContext.h"
#include "reader/document/PageReading.h"
#include "reader/document/ReadAhead.h"
#include "reader/document/StoredPages.h"
#include "reader/document/WrittenEntries.h"

#include "common/page/Header.h"

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace common {
class AtomicFile;
}

namespace reader {

struct ContinuationPageRequest;
class PendingSave;

// The version of this reader, compared with a document's designer version.
inline constexpr const char* kReaderVersion = "3.1";

// A file that is no form document, or whose marker, sizes or counts do not fit what it holds.
class NotAFormError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The header values are the document's own members, under their names in the header's description;
// the lock, the return folder and the name are set through setters with effects of their own.
class ActiveDocument : public common::page::DocumentHeaderValues {
public:
    // The document's pages and their users work in `context`, whose session must be the surface's
    // (std::invalid_argument otherwise); without one the document makes its own over the surface's session.
    ActiveDocument(DocumentShell& shell, frmDesign& surface);
    ActiveDocument(DocumentShell& shell, frmDesign& surface, PageContext& context);
    ~ActiveDocument();
    ActiveDocument(const ActiveDocument&) = delete;
    ActiveDocument& operator=(const ActiveDocument&) = delete;

    // The password a protected body was opened with, as typed: the key its next save encrypts with.
    // `Password` holds only the header's hash. Kept in memory, never written.
    std::string BodyPassword;
    // Session state.
    std::string ReturnedSavedTo, DocumentFooter;
    // The body of the document being opened, from GetWholeDocument until its pages take it: a view into
    // memory the document keeps for it. Empty when the open failed or is done.
    std::string_view DocumentText;
    // The last return that went through while the document is open: the saved state it left the
    // document in, its name and when it went. Pressed again with nothing changed, it is said to be sent
    // already. A return not confirmed is kept on disk beside its copy, not here.
    struct SentReturn {
        std::string state;      // the digest of the document as the return left it
        std::string senderName; // the name it went under
        std::string sentOn;     // when, as a person reads it
    };
    std::optional<SentReturn> LastSent;

    // Stores the "|"-joined menu codes and hides or disables the main window's commands they name; each
    // list adds to what earlier ones blocked.
    void SetBlockedMenuItems(const std::string& codes);
    // Shows and enables again what blocked codes took away; the stored codes stay.
    void UnblockMenuItems();

    int IsLocked() const { return static_cast<int>(Locked); }
    void SetIsLocked(int value);
    const std::string& ReturnFTPDirectory() const { return FTPDirectory; }
    void SetReturnFTPDirectory(const std::string& value);
    const std::string& NameOfDocument() const { return Name; }
    void SetNameOfDocument(const std::string& value);
    float SizeFactor() const { return sizeFactor_; }
    void SetSizeFactor(float f);
    bool IsDirty() const { return isDirty_; }
    void SetIsDirty(bool value) { isDirty_ = value; }
    int CurrentPageNumber() const { return currentPageNumber_; }
    // Saves a changed shown page, then brings the page displays up to date; it does not build the page.
    void SetCurrentPageNumber(int n);

    StoredPages& Pages() { return pages_; }
    ActivePage& Page();
    bool HasPage() const { return page_ != nullptr; }
    // The readings of the pages built last, for a page shown again.
    PageReadings& Readings() { return readings_; }
    // The text of the stored page `page` as it was inflated ahead, its reading kept with the readings;
    // none when the page is not the one read ahead for this open. Once for an open.
    std::shared_ptr<const std::string> TakeReadAheadText(const StoredPage& page);
    // The element blocks written lately, for the next page text written.
    WrittenEntries& Writings() { return writings_; }
    // The surface, every control of the page set up on it.
    frmDesign& Surface();
    PageContext& Context() { return context_; }

    // Opens a form document at page 1; false when it cannot be opened (the user has been told why).
    bool DocumentSetUp(const std::string& pathAndFile, int page = 1);
    bool GetWholeDocument(const std::string& pathAndFile);
    void LoadDocHeaderData(const std::string& file);
    // Saves the shown page when changed, builds a fresh page object and shows page n.
    void GoToPage(int n);
    // Inserts a copy of the footer's add page that `pageKey` names ("Page n^size") after the shown page.
    void InsertContinuationPage(const std::string& pageKey, const ContinuationPageRequest& request);
    // Zoom in percent: the controls show the elements' 100 % values times the factor.
    void ResizeDisplay(int percent);
    // 1 crash backup, 2 save, 3 save as, 4 save without prompts. True when a file was written.
    bool DocumentSave(int saveType);
    // The save without prompts in two halves, so that its bytes can be sent as they are sealed, while the
    // disk takes them: the body is built and its file made here, the seal and the writing and the flush
    // go on on other threads.
    // Nothing when the save failed at once (the person has been told, as DocumentSave tells).
    std::unique_ptr<PendingSave> BeginSave();
    std::string WriteDocHeader();
    void CloseDocument();

    void WriteSysLog(const std::string& text);
    DocumentShell& Shell() { return shell_; }

private:
    ActiveDocument(DocumentShell& shell, frmDesign& surface, std::unique_ptr<PageContext> own,
                   PageContext* context);
    // The body's pages into the store, each a view into `body`, which lies in `memory`.
    void LoadStoredPages(const std::shared_ptr<const void>& memory, std::string_view body);
    void RefuseAsNoForm(std::string_view fileText);
    void DropDocumentText();
    friend class PendingSave;
    // The marker, the key and the body of the file; `text` holds the body, after the marker when it was
    // asked for in front (so that it is sealed where it lies).
    struct FileParts {
        std::string marker, key, text;
    };
    FileParts AssembleParts(bool backup, bool markerInFront);
    std::string AssembleFile(bool backup);
    bool PrepareSave(int t, std::string& fileText, std::string& savePath);
    void PreparePath(std::string& savePath);
    // The file opened, and when `whole` written, flushed and in place; nothing on failure.
    std::unique_ptr<common::AtomicFile> WriteFile(const std::string& path, const std::string& fileText, bool whole,
                                                  bool& permissionDenied, std::string& error);
    // Asks for another folder while permission is refused; nothing when no file could be made (told).
    std::unique_ptr<common::AtomicFile> WriteSaveFile(int t, std::string& savePath, const std::string& fileText,
                                                      bool whole);
    void SaveFailed(const std::string& error);
    void SaveDone(const std::string& savePath);
    bool IsOwnFile(const std::string& path) const;
    bool ChooseSaveAs(std::string& savePath);

    DocumentShell& shell_;
    frmDesign& surface_;
    std::unique_ptr<PageContext> ownContext_;
    PageContext& context_;
    StoredPages pages_;
    std::unique_ptr<ActivePage> page_;
    PageReadings readings_;
    WrittenEntries writings_;
    std::shared_ptr<const void> documentMemory_; // what DocumentText lies in
    ReadAhead::Page aheadPage_; // the first page of the document being opened, when it was read ahead
    // While a document opens, the session log setting is read once for every line the open writes.
    std::optional<bool> sessionLogOn_;
    using DocumentHeaderValues::FTPDirectory;
    using DocumentHeaderValues::Locked;
    using DocumentHeaderValues::Name;
    // The file this document is, once opened from it or saved to it: a save onto it asks nothing.
    std::string ownFile_;
    float sizeFactor_ = 1.0f;
    bool isDirty_ = false;
    int currentPageNumber_ = 0;
    std::size_t footerSearchFrom_ = 0; // where the page store ended
};

// A save whose file is sealed, written and flushed to the disk on other threads. The file's length is
// known from the start, and its bytes may be read as far as they are made while the rest is sealed.
class PendingSave {
public:
    ~PendingSave(); // waits for the threads; a save never finished leaves the document marked changed
    PendingSave(const PendingSave&) = delete;
    PendingSave& operator=(const PendingSave&) = delete;

    // The length of the file and where its bytes lie, stable for the save's life.
    std::size_t Size() const;
    const char* Data() const;
    // Waits until the first `count` bytes (at most Size()) are made and gives how many are; 0 once the
    // save has failed: no more will come, and what came is no file.
    std::size_t WaitForBytes(std::size_t count) const;
    // The file's bytes, as they stand on the disk once the save is done; empty when the save failed.
    std::string_view Bytes() const;
    // Waits for the flush and ends the save as DocumentSave ends: true once the file is in place;
    // otherwise the failure is reported as DocumentSave reports it and the old file stays whole.
    bool Finish();

private:
    friend class ActiveDocument;
    struct Work;
    PendingSave(ActiveDocument& doc, std::unique_ptr<Work> work, std::string path);

    ActiveDocument& doc_;
    std::string path_;
    std::unique_ptr<Work> work_;
    bool finished_ = false;
};

// The 150-character front marker that the reader writes: no version text; the protection mark at
// protection level 3. Throws std::invalid_argument when the workflow name is over 43 characters or
// the return number is outside 0..999.
std::string ReaderMarker(bool protectedMark, const std::string& workflowName, int returnNumber);

} // namespace reader
