// Saving the filled-in document in the form-document container with the reader's own front marker
// and header. The old file is replaced only by a complete new one, and the changed flag is cleared
// only once that write succeeded.
#include "reader/document/ActiveDocument.h"
#include "reader/document/FillingBuffer.h"

#include "reader/elements/Session.h"

#include "common/crypto/CipherTextStream.h"
#include "common/crypto/Container.h"
#include "common/crypto/Crypto.h"
#include "common/dialogs/Dialogs.h"
#include "common/Errors.h"
#include "common/system/FileWrite.h"
#include "common/text/GeneralDate.h"
#include "common/crypto/PageCompression.h"
#include "common/system/SameFile.h"
#include "common/text/TagText.h"
#include "common/text/Text.h"
#include "common/text/WorkingFolder.h"

#include <QDir>
#include <QFileInfo>
#include <cerrno>
#include <future>
#include <stdexcept>
#include <system_error>
#include <unistd.h>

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
    // A save writes this machine and its own stamp besides the values as they stand.
    common::page::DocumentHeaderValues written = *this;
    written.ID_Code = shell_.macAddress();
    written.DateLastModified += "|" + common::GeneralDate();
    std::string h;
    h.reserve(4096 + Description.size());
    common::page::WriteDocumentHeader(h, written, common::page::Program::Reader);
    return h;
}

ActiveDocument::FileParts ActiveDocument::AssembleParts(bool backup, bool markerInFront) {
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
    FileParts parts;
    parts.marker = ReaderMarker(level3, WorkflowName, ReturnNumber);

    if (level3 && BodyPassword.empty())
        throw std::runtime_error("The document's password is not known, so it cannot be saved protected.");
    parts.key = level3 ? BodyPassword : common::Keys().FormDocumentKey;

    std::size_t total = header.size() + DocumentFooter.size() + 256;
    for (int n = 1; n <= pages_.Count(); ++n)
        total += compressedOf(n).size() + 32;
    std::string& file = parts.text;
    if (markerInFront) {
        file.reserve(common::SealedContainerBound(parts.marker.size(), total));
        file += parts.marker;
    } else {
        file.reserve(total);
    }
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
    return parts;
}

std::string ActiveDocument::AssembleFile(bool backup) {
    // The marker and the body in the one buffer that the file text is sealed in.
    FileParts parts = AssembleParts(backup, true);
    common::SealContainerInPlace(parts.text, parts.marker.size(), parts.key);
    return std::move(parts.text);
}

std::unique_ptr<common::AtomicFile> ActiveDocument::WriteFile(const std::string& path, const std::string& fileText,
                                                            bool whole, bool& permissionDenied, std::string& error) {
    permissionDenied = false;
    // What an earlier save that was killed midway left in this folder goes first.
    common::RemoveLeftoversOf(QFileInfo(QString::fromStdString(path)).absolutePath().toStdString());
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
    auto chosen = common::SaveFileDialog("Save As", common::FromAnsi(PathOfDocument + Name), "Velmora Form (*.kwf)",
                                         nullptr, common::OverwriteQuestion::Caller);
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
    savePath = PathOfDocument + Name;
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
    PreparePath(savePath);
    return true;
}

void ActiveDocument::PreparePath(std::string& savePath) {
    WriteSysLog("Begin Adjust path");
    savePath = PathOfDocument + Name;
    for (std::size_t p; (p = savePath.find("//")) != std::string::npos;)
        savePath.erase(p, 1);
    for (std::size_t p; (p = savePath.find("\\\\")) != std::string::npos;)
        savePath.erase(p, 1);
    if (QString::fromStdString(savePath).toLower().contains("temporary internet files")) {
        WriteSysLog("Transitioning out of Outlook directory");
        PathOfDocument = shell_.documentsFolder();
        QDir().mkpath(QString::fromStdString(PathOfDocument));
        savePath = PathOfDocument + Name;
        WriteSysLog("Adding to MRU List");
        shell_.addToMRUList(savePath, savePath, true);
    }
    WriteSysLog("End Adjust path");
}

std::unique_ptr<common::AtomicFile> ActiveDocument::WriteSaveFile(int t, std::string& savePath,
                                                                const std::string& fileText, bool whole) {
    if (t == 3 && !ChooseSaveAs(savePath))
        return nullptr;
    bool permissionDenied = false;
    std::string error;
    for (;;) {
        if (t != 4 && QFileInfo::exists(QString::fromStdString(savePath)) && !IsOwnFile(savePath)) {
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

bool ActiveDocument::IsOwnFile(const std::string& path) const {
    return common::IsSameExistingFile(QString::fromStdString(ownFile_), QString::fromStdString(path));
}

void ActiveDocument::SaveDone(const std::string& savePath) {
    isDirty_ = false;
    ownFile_ = savePath;
    ReturnedSavedTo += savePath + "|";
    shell_.setCaption(common::FromAnsi(Name));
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


namespace {

// How much of the file goes to the disk before the disk is set to work on what it has.
constexpr std::size_t kWriteBackStep = std::size_t{1} << 20;

// Thrown through the cipher stream when the disk gave up, so that nothing more is sealed.
struct SealStopped {};

} // namespace

// The file's bytes as they are sealed, the thread that seals them and the one that writes and flushes
// them as they come, so that neither the readers nor the seal wait for the disk. The file and the bytes
// go only once both threads are done with them.
struct PendingSave::Work {
    Work(ActiveDocument::FileParts fileParts, std::unique_ptr<common::CipherTextStream> stream,
         std::unique_ptr<common::AtomicFile> target, std::string targetPath)
        : parts(std::move(fileParts)), cipher(std::move(stream)), file(std::move(target)),
          buffer(parts.marker.size() + cipher->Length(parts.text.size()) + common::kTrailerLength + 2),
          path(std::move(targetPath)) {}
    ~Work() {
        if (writing.valid())
            writing.wait();
        if (sealing.valid())
            sealing.wait();
    }

    ActiveDocument::FileParts parts;
    std::unique_ptr<common::CipherTextStream> cipher;
    std::unique_ptr<common::AtomicFile> file;
    FillingBuffer buffer;
    std::string error; // why the seal failed; read once the sealing thread is done
    std::string path;
    std::promise<bool> placed;
    std::future<bool> done = placed.get_future(); // the file in place, or not
    std::future<void> sealing, writing;

    // Writes the file and tells whether it is in place; then lets the file it replaced go. That file
    // keeps a second name until then, so that neither the rename nor the folder's flush waits for its
    // pages to be given back.
    void WriteInPlace() {
        const std::string kept = common::ReplacedNameOf(path);
        ::unlink(kept.c_str());
        const bool keeping = ::link(path.c_str(), kept.c_str()) == 0;
        placed.set_value(Write());
        if (keeping)
            ::unlink(kept.c_str());
    }

    void Seal() {
        try {
            buffer.Append(parts.marker);
            cipher->Start([this](std::string_view characters) {
                if (buffer.Failed())
                    throw SealStopped{};
                buffer.Append(characters);
            });
            cipher->Append(parts.text);
            cipher->Finish();
            buffer.Append(common::Trailer() + "\r\n");
            if (buffer.Written() != buffer.Size())
                throw std::logic_error("The sealed file is shorter than it was foreseen to be.");
        } catch (const SealStopped&) {
        } catch (const std::exception& e) {
            error = e.what();
            buffer.Fail();
        }
        // The plain text is not needed any longer.
        std::string().swap(parts.text);
    }

    // Each sealed piece goes to the disk as it comes, and the disk is kept at work on it.
    bool Write() {
        const std::size_t size = buffer.Size();
        std::size_t written = 0, handedOver = 0;
        while (written < size) {
            const std::size_t ready = buffer.WaitFor(written + 1);
            if (ready <= written) {
                file->Cancel();
                return false;
            }
            if (!file->Write(buffer.Data() + written, ready - written)) {
                buffer.Fail();
                return false;
            }
            written = ready;
            if (written - handedOver >= kWriteBackStep) {
                file->StartWriteBack();
                handedOver = written;
            }
        }
        if (!file->Commit()) {
            buffer.Fail();
            return false;
        }
        return true;
    }
};

std::unique_ptr<PendingSave> ActiveDocument::BeginSave() {
    // The body is built here, from the pages as they stand; the seal and the disk take it on threads.
    WriteSysLog("DocumentSave Begins");
    WriteSysLog("Save active page, if necessary");
    FileParts parts;
    std::unique_ptr<common::CipherTextStream> cipher;
    try {
        if (page_ && page_->IsDirty())
            page_->PageSave();
        WriteSysLog("Assemble document");
        parts = AssembleParts(false, false);
        // The key is derived now, so that a failing cipher library shows before any file is made.
        cipher = std::make_unique<common::CipherTextStream>(parts.key);
    } catch (const std::exception& e) {
        // Nothing is written; the document stays as it was and the person is told why.
        common::ReportError("DocumentSave", e.what());
        return nullptr;
    }
    std::string savePath;
    PreparePath(savePath);
    auto file = WriteSaveFile(4, savePath, {}, false);
    if (!file)
        return nullptr;
    auto work =
        std::make_unique<PendingSave::Work>(std::move(parts), std::move(cipher), std::move(file), savePath);
    return std::unique_ptr<PendingSave>(new PendingSave(*this, std::move(work), savePath));
}

PendingSave::PendingSave(ActiveDocument& doc, std::unique_ptr<Work> work, std::string path)
    : doc_(doc), path_(std::move(path)), work_(std::move(work)) {
    Work& w = *work_;
    try {
        w.sealing = std::async(std::launch::async, [&w] { w.Seal(); });
    } catch (const std::system_error&) {
        // No thread to be had: the file is sealed here, then written.
        w.Seal();
    }
    try {
        w.writing = std::async(std::launch::async, [&w] { w.WriteInPlace(); });
    } catch (const std::system_error&) {
        w.WriteInPlace();
    }
}

PendingSave::~PendingSave() = default;

std::size_t PendingSave::Size() const {
    return work_->buffer.Size();
}

const char* PendingSave::Data() const {
    return work_->buffer.Data();
}

std::size_t PendingSave::WaitForBytes(std::size_t count) const {
    return work_->buffer.WaitFor(count);
}

std::string_view PendingSave::Bytes() const {
    const std::size_t size = work_->buffer.Size();
    if (work_->buffer.WaitFor(size) < size)
        return {};
    return {work_->buffer.Data(), size};
}

bool PendingSave::Finish() {
    Work& w = *work_;
    if (!w.done.valid())
        return finished_;
    finished_ = w.done.get();
    if (w.sealing.valid())
        w.sealing.wait();
    if (finished_)
        doc_.SaveDone(path_);
    else
        doc_.SaveFailed(w.error.empty() ? w.file->ErrorText() : w.error);
    return finished_;
}

} // namespace reader
