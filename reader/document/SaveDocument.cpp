// Saving the filled-in document in the form-document container with the reader's own front marker
// and header. The old file is replaced only by a complete new one, and the changed flag is cleared
// only once that write succeeded.
#include "reader/document/ActiveDocument.h"

#include "reader/elements/Session.h"

#include "common/Container.h"
#include "common/Crypto.h"
#include "common/Dialogs.h"
#include "common/Errors.h"
#include "common/FileWrite.h"
#include "common/PageCompression.h"
#include "common/TagText.h"
#include "common/Text.h"
#include "common/WorkingFolder.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <cerrno>
#include <future>
#include <stdexcept>
#include <system_error>

namespace reader {

std::string NewGUID();

namespace {

std::string Spaced(std::string_view word) {
    std::string out;
    for (char c : word) {
        out += c;
        out += '\x01';
    }
    return out;
}

void Line(std::string& out, const char* tag, const std::string& value) {
    common::AppendTagLine(out, tag, value);
}

} // namespace

std::string ReaderMarker(bool protectedMark, const std::string& workflowName, int returnNumber) {
    if (workflowName.size() > common::kMaxWorkflowNameLength)
        throw std::invalid_argument("The workflow name \"" + workflowName +
                                    "\" is longer than 43 characters; the document cannot be saved.");
    if (returnNumber < 0 || returnNumber > 999)
        throw std::invalid_argument(
            "The return number " + std::to_string(returnNumber) +
            " does not fit the document's three digits; the document cannot be saved.");
    std::string m = "\xA7\xA5\xB5\xA3";
    m += "\x01\x01";
    m += Spaced("KWF") + '\x01';
    m += Spaced("Dist") + '\x01';
    m += Spaced("Tarvelle") + '\x01';
    if (protectedMark)
        m += Spaced("~pwpr~") + '\x01';
    m.append(100 - m.size(), '\x01');
    m += workflowName;
    m += '\x02';
    std::string digits = "000" + std::to_string(returnNumber);
    m += digits.substr(digits.size() - 3);
    m.append(147 - m.size(), '\x01');
    m += "\x07\x07\x07";
    return m;
}

std::string ActiveDocument::WriteDocHeader() {
    // An identifier once made stays with the document, so that every save carries the same one.
    if (DocumentGUID.empty())
        DocumentGUID = NewGUID();
    const QDateTime now = QDateTime::currentDateTime();
    const std::string stamp =
        common::ToAnsi(QLocale::system().toString(now.date(), QLocale::ShortFormat) + " " +
                       QLocale::system().toString(now.time(), QLocale::LongFormat));
    std::string h;
    h.reserve(4096 + Description.size());
    Line(h, "AUTHOR", Author);
    Line(h, "BACK_END_TYPE", BackEndType);
    Line(h, "BLOCKED_MENU_ITEMS", BlockedMenuItems);
    Line(h, "DESIGNER_VERSION", DesignerVersion);
    Line(h, "ID_CODE", shell_.macAddress());
    Line(h, "GUID", DocumentGUID);
    Line(h, "IS_LOCKED", isLocked_ != 0 ? "True" : "False");
    Line(h, "PROTECTION_LEVEL", common::IntText(ProtectionLevel));
    Line(h, "ENFORCE_MANDATORY_FIELDS", common::IntText(EnforceMandatoryFields));
    Line(h, "DELETE_FORM_AFTER_RETURN", common::IntText(DeleteFormAfterReturn));
    Line(h, "PASSWORD", Password);
    Line(h, "NO_EDITS", common::IntText(NoEdits));
    Line(h, "DATABASE_NAME", DatabaseName);
    Line(h, "DATABASE_USER_ID", DatabaseUserID);
    Line(h, "DATABASE_PASSWORD", DatabasePassword);
    Line(h, "DATABASE_TABLE_NAME", DatabaseTableName);
    Line(h, "DATE_CREATED", DateCreated);
    Line(h, "DATE_LAST_MODIFIED", DateLastModified + "|" + stamp);
    Line(h, "DEFAULT_PAGE_HEIGHT", common::IntText(DefaultPageHeight));
    Line(h, "DEFAULT_PAGE_WIDTH", common::IntText(DefaultPageWidth));
    Line(h, "DEFAULT_PAGE_TYPE", DefaultPageType);
    Line(h, "DESCRIPTION", Description);
    Line(h, "NAME", nameOfDocument_);
    Line(h, "ORGANIZATION", Organization);
    Line(h, "ORIGIN", Origin);
    Line(h, "PAGE_KEY", "");
    Line(h, "PATH_OF_DOCUMENT", PathOfDocument);
    Line(h, "RETURN_URL_ADDRESS", ReturnURLAddress);
    Line(h, "RETURN_FTP_USER_ID", ReturnFTPUserID);
    Line(h, "RETURN_FTP_PASSWORD", ReturnFTPPassword);
    Line(h, "RETURN_FTP_DIRECTORY", returnFTPDirectory_);
    Line(h, "RETURN_URL_USER_ID", ReturnURLUserID);
    Line(h, "RETURN_URL_PASSWORD", ReturnURLPassword);
    Line(h, "RETURN_EMAIL_ADDRESS", ReturnEmailAddress);
    Line(h, "RETURN_LAN_ADDRESS", ReturnLANAddress);
    Line(h, "RETURN_FTP_ADDRESS", ReturnFTPAddress);
    Line(h, "WORKFLOW_NAME", WorkflowName);
    Line(h, "RETURN_NUMBER", common::IntText(ReturnNumber));
    Line(h, "SUBJECT", Subject);
    return h;
}

std::string ActiveDocument::AssembleFile(bool backup) {
    // A backup carries the shown page's unsaved edits from a copy; the page stays marked changed.
    std::string shownCompressed;
    long long shownSize = -1;
    if (backup && page_ && page_->IsDirty() && currentPageNumber_ >= 1 &&
        currentPageNumber_ <= pages_.Count()) {
        const std::string text = page_->BuildPageText();
        shownSize = static_cast<long long>(text.size());
        shownCompressed = common::CompressPage(text);
    }
    auto compressedOf = [&](int n) -> std::string_view {
        return n == currentPageNumber_ && shownSize >= 0 ? std::string_view(shownCompressed)
                                                         : pages_.Item(n).CompressedText();
    };
    auto sizeOf = [&](int n) {
        return n == currentPageNumber_ && shownSize >= 0 ? shownSize : pages_.Item(n).DecompressedSize;
    };

    std::string header = WriteDocHeader();
    std::string sizes;
    for (int n = 1; n <= pages_.Count(); ++n)
        sizes += "|" + common::IntText(sizeOf(n));
    common::SetValue(header, "PAGE_KEY", common::EncryptString(sizes, common::Keys().PageSizeKey));
    const bool level3 = ProtectionLevel == 3;
    const std::string marker = ReaderMarker(level3, WorkflowName, ReturnNumber);

    if (level3 && BodyPassword.empty())
        throw std::runtime_error("The document's password is not known, so it cannot be saved protected.");
    const std::string key = level3 ? BodyPassword : common::Keys().FormDocumentKey;

    // The marker and the body in the one buffer that the file text is sealed in.
    std::size_t total = header.size() + DocumentFooter.size() + 256;
    for (int n = 1; n <= pages_.Count(); ++n)
        total += compressedOf(n).size() + 32;
    std::string file;
    file.reserve(common::SealedContainerBound(marker.size(), total));
    file += marker;
    const std::size_t bodyStart = file.size();
    file += "<QRN_DOCUMENT>\r\n\t<DOCUMENT_HEADER>\r\n";
    file += header;
    file += "\t</DOCUMENT_HEADER>\r\n";
    for (int n = 1; n <= pages_.Count(); ++n) {
        const std::string number = std::to_string(n);
        file += "\t<PAGE_" + number + ">";
        file += compressedOf(n);
        file += "</PAGE_" + number + ">\r\n";
    }
    file += "\t<DOCUMENT_FOOTER>\r\n\t";
    file += DocumentFooter;
    file += "\t</DOCUMENT_FOOTER>\r\n</QRN_DOCUMENT>";
    common::SealContainerInPlace(file, bodyStart, key);
    return file;
}

std::unique_ptr<common::AtomicFile> ActiveDocument::WriteFile(const std::string& path, const std::string& fileText,
                                                            bool whole, bool& permissionDenied, std::string& error) {
    permissionDenied = false;
    auto file = std::make_unique<common::AtomicFile>(path);
    if (!file->IsOpen() || (whole && (!file->Write(fileText.data(), fileText.size()) || !file->Commit()))) {
        const int why = file->ErrorNumber();
        permissionDenied = (why == EACCES || why == EPERM || why == EROFS) &&
                           QFileInfo(QFileInfo(QString::fromStdString(path)).absolutePath()).exists();
        error = file->ErrorText();
        return nullptr;
    }
    return file;
}

bool ActiveDocument::ChooseSaveAs(std::string& savePath) {
    auto chosen = common::SaveFileDialog("Save As", common::FromAnsi(PathOfDocument + nameOfDocument_),
                                         "Velmora Form (*.kwf)");
    if (!chosen || chosen->isEmpty()) {
        shell_.setBar(0);
        return false;
    }
    std::string full = common::ToAnsi(*chosen);
    SetNameOfDocument(common::GetFileName(full));
    std::string folder = full;
    common::StripFileName(folder);
    PathOfDocument = folder;
    if (PathOfDocument.find_first_of("/\\") == std::string::npos)
        return false;
    savePath = PathOfDocument + nameOfDocument_;
    return true;
}

bool ActiveDocument::PrepareSave(int t, std::string& fileText, std::string& savePath) {
    WriteSysLog("DocumentSave Begins");
    WriteSysLog("Save active page, if necessary");
    try {
        if (t > 1 && page_ && page_->IsDirty())
            page_->PageSave();
        WriteSysLog("Assemble document");
        fileText = AssembleFile(t == 1);
    } catch (const std::exception& e) {
        // Nothing is written; the document stays as it was and the person is told why.
        common::ReportError("DocumentSave", e.what());
        return false;
    }
    WriteSysLog("Begin Adjust path");
    savePath = PathOfDocument + nameOfDocument_;
    for (std::size_t p; (p = savePath.find("//")) != std::string::npos;)
        savePath.erase(p, 1);
    for (std::size_t p; (p = savePath.find("\\\\")) != std::string::npos;)
        savePath.erase(p, 1);
    if (QString::fromStdString(savePath).toLower().contains("temporary internet files")) {
        WriteSysLog("Transitioning out of Outlook directory");
        PathOfDocument = shell_.documentsFolder();
        QDir().mkpath(QString::fromStdString(PathOfDocument));
        savePath = PathOfDocument + nameOfDocument_;
        WriteSysLog("Adding to MRU List");
        shell_.addToMRUList(savePath, savePath, true);
    }
    WriteSysLog("End Adjust path");
    return true;
}

std::unique_ptr<common::AtomicFile> ActiveDocument::WriteSaveFile(int t, std::string& savePath,
                                                                const std::string& fileText, bool whole) {
    if (t == 3 && !ChooseSaveAs(savePath))
        return nullptr;
    bool permissionDenied = false;
    std::string error;
    for (;;) {
        if (t != 4 && QFileInfo::exists(QString::fromStdString(savePath))) {
            if (common::MsgBox("Are you sure that you want to overwrite the file \r\n" +
                                   common::FromAnsi(savePath) + "?",
                               common::MsgButtons::YesNo, common::MsgIcon::None,
                               "Potential Conflict") != common::MsgAnswer::Yes) {
                shell_.setBar(0);
                return nullptr;
            }
        }
        if (auto file = WriteFile(savePath, fileText, whole, permissionDenied, error))
            return file;
        if (!permissionDenied) {
            SaveFailed(error);
            return nullptr;
        }
        common::MsgBox(
            "You cannot save to this directory. You do not have permission. Please try another directory.",
            common::MsgButtons::OK, common::MsgIcon::Information, "Problem saving file.");
        if (!ChooseSaveAs(savePath))
            return nullptr;
        t = 3;
    }
}

void ActiveDocument::SaveFailed(const std::string& error) {
    WriteSysLog("Error in DocumentSave: " + error);
    common::ReportError("DocumentSave", error);
}

void ActiveDocument::SaveDone(const std::string& savePath) {
    isDirty_ = false;
    ReturnedSavedTo += savePath + "|";
    shell_.setCaption(common::FromAnsi(nameOfDocument_));
    WriteSysLog("Current File Name: " + savePath);
    WriteSysLog("DocumentSave Ends");
}

bool ActiveDocument::DocumentSave(int t) {
    std::string fileText, savePath;
    if (!PrepareSave(t, fileText, savePath))
        return false;
    if (t == 1) {
        bool permissionDenied = false;
        std::string error;
        if (!WriteFile(common::WorkingFolder() + "Backup.kwf", fileText, true, permissionDenied, error)) {
            WriteSysLog("Error in DocumentSave: " + error);
            return false;
        }
        return true;
    }
    if (t < 2 || t > 4)
        return false;
    if (!WriteSaveFile(t, savePath, fileText, true))
        return false;
    SaveDone(savePath);
    return true;
}

std::unique_ptr<PendingSave> ActiveDocument::BeginSave() {
    std::string fileText, savePath;
    if (!PrepareSave(4, fileText, savePath))
        return nullptr;
    auto file = WriteSaveFile(4, savePath, fileText, false);
    if (!file)
        return nullptr;
    return std::unique_ptr<PendingSave>(new PendingSave(*this, std::move(fileText), savePath, std::move(file)));
}

// The file and the thread that flushes it; the file goes only once the thread is done with it.
struct PendingSave::Flush {
    std::unique_ptr<common::AtomicFile> file;
    std::future<bool> done;
    ~Flush() {
        if (done.valid())
            done.wait();
    }
};

PendingSave::PendingSave(ActiveDocument& doc, std::string fileText, std::string path,
                         std::unique_ptr<common::AtomicFile> file)
    : doc_(doc), fileText_(std::move(fileText)), path_(std::move(path)), flush_(std::make_unique<Flush>()) {
    flush_->file = std::move(file);
    common::AtomicFile* f = flush_->file.get();
    const std::string* bytes = &fileText_;
    auto write = [f, bytes] { return f->Write(bytes->data(), bytes->size()) && f->Commit(); };
    try {
        flush_->done = std::async(std::launch::async, write);
    } catch (const std::system_error&) {
        // No thread to be had: the file is written here.
        std::promise<bool> written;
        written.set_value(write());
        flush_->done = written.get_future();
    }
}

PendingSave::~PendingSave() = default;

bool PendingSave::Finish() {
    if (!flush_->done.valid())
        return finished_;
    finished_ = flush_->done.get();
    if (finished_)
        doc_.SaveDone(path_);
    else
        doc_.SaveFailed(flush_->file->ErrorText());
    return finished_;
}

} // namespace reader
