// Opening a form document: the marker test, decryption with the form key or the document password,
// the header into the document's properties and the pages into the page store. Everything read from
// the file is checked before it is used; what does not fit is refused as no form document.
#include "reader/document/ActiveDocument.h"

#include "common/crypto/Container.h"
#include "common/crypto/Crypto.h"
#include "common/dialogs/Dialogs.h"
#include "common/system/FileBytes.h"
#include "common/crypto/PageCompression.h"
#include "common/text/TagText.h"
#include "common/text/Text.h"
#include "common/text/WorkingFolder.h"

#include <QFileInfo>
#include <utility>

namespace reader {

std::string NewGUID();

namespace {

constexpr const char* kPasswordPrompt =
    "Please enter the password below and press the OK button\r\nor press the CANCEL button to escape.";

} // namespace

void ActiveDocument::RefuseAsNoForm(std::string_view fileText) {
    common::MsgBox("This is not a Velmora Form.", common::MsgButtons::OK, common::MsgIcon::Critical,
                   "Document cannot be displayed.");
    WriteSysLog("Document cannot be displayed because it is not a Velmora Form: " +
                std::string(fileText.substr(0, 150)));
    DropDocumentText();
}

void ActiveDocument::DropDocumentText() {
    DocumentText = {};
    documentMemory_.reset();
}

bool ActiveDocument::GetWholeDocument(const std::string& pathAndFile) {
    DropDocumentText();
    aheadPage_ = {};
    // The body is decrypted in the file's own memory and stays there: the document text and, later,
    // the stored pages are views into it. The file the program was started with may have been read and
    // decrypted so ahead, while the window was built.
    const std::shared_ptr<ReadAhead> ahead = TakeReadAhead(pathAndFile);
    const common::FileBytes fileBytes = ahead ? ahead->bytes : common::ReadFileBytes(pathAndFile);
    const std::string_view file = fileBytes.View();
    if (file.empty())
        return false;
    const bool isProtected = common::HasProtectionMark(file);
    const std::optional<std::size_t> returnAt = FormMarkerReturnAt(file);
    if (!returnAt) {
        RefuseAsNoForm(file);
        return false;
    }
    const std::size_t stx = *returnAt;
    DesignerVersion = common::MarkerVersion(file.substr(0, common::kMarkerLength));
    if (common::Val(kReaderVersion) < common::Val(DesignerVersion)) {
        std::string address = common::ReadIniValue("GENERAL", "DownloadAddress");
        common::MsgBox(
            QString("You are trying to use a Version %1 Reader  to read a Version %2 document. "
                    "Not everything might work. \r\n\r\nPlease download the latest version from %3.")
                .arg(kReaderVersion)
                .arg(QString::fromStdString(common::NumberText(common::Val(DesignerVersion))))
                .arg(common::FromAnsi(address)),
            common::MsgButtons::OK, common::MsgIcon::Critical, "Your Fillwright is out of date.");
    }
    WorkflowName = std::string(file.substr(100, stx - 100));
    ReturnNumber = common::ValInt(file.substr(stx + 1, 3));
    const std::string_view cipher = *common::CutCipherText(file);
    bool fileSpent = false;
    for (;;) {
        std::string_view plain;
        std::shared_ptr<const void> memory;
        if (isProtected) {
            auto answer = common::InputBox(kPasswordPrompt, "This document is password protected.", {}, true);
            if (!answer || answer->isEmpty()) {
                DropDocumentText();
                return false;
            }
            BodyPassword = common::ToAnsi(*answer);
            auto text = std::make_shared<const std::string>(common::DecryptString(cipher, BodyPassword));
            plain = *text;
            memory = std::move(text);
        } else {
            BodyPassword.clear();
            // The form key is tried once, in the file's own memory; trying it again fails as it did.
            if (!fileSpent)
                plain = ahead ? ahead->plain
                              : common::DecryptStringInPlace(fileBytes.data() + common::kMarkerLength,
                                                             cipher.size(), common::Keys().FormDocumentKey);
            memory = fileBytes.memory;
            fileSpent = true;
        }
        if (common::HasRootTag(plain)) {
            DocumentText = plain.substr(plain.find(common::kRootTag));
            documentMemory_ = std::move(memory);
            if (ahead)
                aheadPage_ = ahead->first;
            return true;
        }
        if (common::MsgBox("You may either try again or cancel.", common::MsgButtons::OKCancel,
                           common::MsgIcon::Critical, "PASSWORD INCORRECT") != common::MsgAnswer::OK) {
            DropDocumentText();
            return false;
        }
    }
}

void ActiveDocument::LoadDocHeaderData(const std::string& sFile) {
    namespace pg = common::page;
    const std::string header = common::GetValue("DOCUMENT_HEADER", DocumentText);
    // Each value is read on its own: one that does not convert is logged and keeps what it was.
    const auto read = [&](pg::HeaderStage stage) {
        const std::vector<pg::Problem> refused =
            pg::ReadDocumentHeader(*this, header, pg::Program::Reader, stage);
        for (const pg::Problem& problem : refused)
            WriteSysLog("Error in LoadDocHeaderData: " + problem.Text());
        return refused;
    };
    // The lock shows or hides the import command, once it is read.
    if (!pg::Refused(read(pg::HeaderStage::Lock), &pg::DocumentHeaderValues::Locked))
        SetIsLocked(static_cast<int>(Locked));
    if (ProtectionLevel == 2) {
        auto answer = common::InputBox(kPasswordPrompt, "PASSWORD NEEDED", {}, true);
        if (!answer || answer->isEmpty()) {
            DropDocumentText();
            return;
        }
        std::string typed = common::ToAnsi(answer->trimmed());
        if (!common::VerifyPassword(Password, typed)) {
            common::MsgBox("The password does not open this form.", common::MsgButtons::OK, common::MsgIcon::Critical,
                           "PASSWORD INCORRECT");
            DropDocumentText();
            return;
        }
    }
    read(pg::HeaderStage::Rest);
    // What the setters and the page key make of the values read.
    SetBlockedMenuItems(BlockedMenuItems);
    PageSizes = common::DecryptString(PageKey, common::Keys().PageSizeKey);
    if (!sFile.empty()) {
        QFileInfo info(QString::fromStdString(sFile));
        SetNameOfDocument(info.exists() ? info.fileName().toStdString() : std::string());
    } else {
        SetNameOfDocument(Name);
    }
    if (DocumentGUID.empty())
        DocumentGUID = NewGUID();
    SetReturnFTPDirectory(FTPDirectory);
    SetSizeFactor(1.0f);
}

std::shared_ptr<const std::string> ActiveDocument::TakeReadAheadText(const StoredPage& page) {
    const ReadAhead::Page ahead = std::exchange(aheadPage_, {});
    if (!ahead.text || page.PlainText() || page.DecompressedSize != ahead.size ||
        page.CompressedText().data() != ahead.compressed.data() ||
        page.CompressedText().size() != ahead.compressed.size())
        return nullptr;
    if (ahead.reading)
        readings_.Keep(ahead.controls, ahead.reading);
    return ahead.text;
}

void ActiveDocument::LoadStoredPages(const std::shared_ptr<const void>& memory, std::string_view body) {
    footerSearchFrom_ = 0;
    const std::size_t footerAt = body.find("<DOCUMENT_FOOTER>");
    if (footerAt == std::string::npos)
        return;
    // The body holds its pages in page order under the numbers the design gave them: a compiled form
    // skips the numbers of its add pages, which stand in the footer. The i-th body page is page i
    // of the document and has the i-th size of the list (element 0 is empty). The pages keep views
    // into the body rather than copies of their bytes.
    const std::vector<std::string> sizes = common::SplitBarList(PageSizes);
    int n = 0;
    for (const common::PageBlockView& block : common::PageBlockViews(body.substr(0, footerAt + 1))) {
        ++n;
        const std::string number = std::to_string(block.number);
        if (static_cast<std::size_t>(n) >= sizes.size())
            throw NotAFormError("the page-size list names fewer pages than the document holds");
        const std::optional<long long> size =
            StatedPageSize(sizes[static_cast<std::size_t>(n)], block.compressed);
        if (!size)
            throw NotAFormError("page " + number + " states a size that its data cannot hold");
        pages_.Add(n, *size, {}).ShareCompressedText(memory, block.compressed);
    }
    footerSearchFrom_ = footerAt;
}

} // namespace reader
