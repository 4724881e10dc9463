// Saving, backing up and opening design files.
#include "designer/document/ActiveDocument.h"

#include "common/crypto/Container.h"
#include "common/crypto/Crypto.h"
#include "common/dialogs/Dialogs.h"
#include "common/Errors.h"
#include "common/system/FileState.h"
#include "common/system/SameFile.h"
#include "common/crypto/SealedFile.h"
#include "common/text/TagText.h"
#include "common/text/Text.h"
#include "common/text/WorkingFolder.h"

#include <QFileInfo>
#include <stdexcept>

namespace designer {

namespace {

// A folder of that name counts as existing too, so true does not mean a regular file.
bool FileExists(const std::string& path) {
    return QFileInfo::exists(QString::fromLocal8Bit(path.c_str()));
}

// "Potential Conflict": true only when the user answers Yes.
bool ConfirmOverwrite(const std::string& path) {
    return common::MsgBox(QStringLiteral("Are you sure that you want to overwrite the file \r\n") +
                              common::FromAnsi(path) + QStringLiteral("?"),
                          common::MsgButtons::YesNo, common::MsgIcon::None,
                          QStringLiteral("Potential Conflict")) == common::MsgAnswer::Yes;
}

// A settings value as the profile reader gives it, without blanks at the ends and NUL characters.
std::string CleanIniValue(std::string v) {
    // NULs go first: in "C:\Forms\" followed by two blanks and a NUL, the NUL would otherwise hide
    // the blanks from the trimming below.
    std::erase(v, '\0');
    const auto first = v.find_first_not_of(' ');
    // A value of blanks alone becomes empty, which SaveAs takes as no remembered folder.
    if (first == std::string::npos)
        return {};
    return v.substr(first, v.find_last_not_of(' ') - first + 1);
}

// TAB <PAGE_n>, the compressed page text as stored, </PAGE_n> CR LF.
void PageLine(const common::SealedFile::Put& put, int number, const std::string& compressed) {
    // The closing bracket belongs to the shared part, so the same text ends both the opening and
    // the closing tag.
    const std::string tag = "PAGE_" + std::to_string(number) + ">";
    put("\t<" + tag);
    put(compressed);
    put("</" + tag + "\r\n");
}

} // namespace

// Each entry starts with a bar, so page n sits at index n once the list is split, with an empty
// entry 0; BuildPageStore and ApplyAddPageList count on that. Two pages of 900 and 1200 bytes, the
// second an add page, give "|False|True", sizes "|900|1200" and bodySizes "|900".
ActiveDocument::PageLists ActiveDocument::BuildPageLists() const {
    PageLists lists;
    if (!pages_)
        return lists;
    for (const auto& page : *pages_) {
        lists.addPages += page->IsAddPage() ? "|True" : "|False";
        const std::string size = "|" + std::to_string(page->DecompressedSize());
        lists.sizes += size;
        if (!page->IsAddPage())
            lists.bodySizes += size;
    }
    return lists;
}

// Level 3 files are sealed with the typed password, so without one there is no key. The exception
// reaches the handler in DocumentSave, which reports it and returns false before anything is
// written.
std::string ActiveDocument::BodyPassword() const {
    if (typedPassword_.empty())
        throw std::runtime_error(
            "This document is protected at level High, but its password is not known in this "
            "session. Type the password again in the Document Properties before saving.");
    return typedPassword_;
}

// Writes every page in store order, add pages included, numbered from 1 without a gap.
// BuildPageStore stops at the first missing number, so a skipped page would lose all pages after
// it on opening.
void ActiveDocument::DesignBody(const std::string& header,
                                const std::function<void(std::string_view)>& put) const {
    put("<QRN_DOCUMENT>\r\n\t<DOCUMENT_HEADER>\r\n");
    put(header);
    put("\t</DOCUMENT_HEADER>\r\n");
    int n = 0;
    if (pages_)
        for (const auto& page : *pages_)
            PageLine(put, ++n, page->CompressedText());
    put("\t<DOCUMENT_FOOTER>\r\n\t");
    put(footerText_);
    put("\t</DOCUMENT_FOOTER>\r\n</QRN_DOCUMENT>");
}

// Unlike DesignBody, this moves add pages into the footer, ahead of the footer text. Pages keep
// their store numbers in both passes: with page 2 of three an add page, the body holds PAGE_1 and
// PAGE_3 and the footer PAGE_2.
void ActiveDocument::FormBody(const std::string& header,
                              const std::function<void(std::string_view)>& put) const {
    put("<QRN_DOCUMENT>\r\n\t<DOCUMENT_HEADER>\r\n");
    put(header);
    put("\t</DOCUMENT_HEADER>\r\n");
    const int count = pages_ ? pages_->Count() : 0;
    for (int n = 1; n <= count; ++n)
        if (!pages_->Item(n).IsAddPage())
            PageLine(put, n, pages_->Item(n).CompressedText());
    put("\t<DOCUMENT_FOOTER>\r\n");
    for (int n = 1; n <= count; ++n)
        if (pages_->Item(n).IsAddPage())
            PageLine(put, n, pages_->Item(n).CompressedText());
    put(footerText_);
    put("\t</DOCUMENT_FOOTER>\r\n</QRN_DOCUMENT>");
}

// Type 1 writes a backup, 2 saves to the current path, 3 asks for a path first. False covers a bad
// type, a refusal by the user and a failure alike; exceptions are reported here and do not reach
// the caller.
bool ActiveDocument::DocumentSave(int saveType) {
    if (saveType < 1 || saveType > 3)
        return false;
    try {
        // Nothing is written while the page being edited cannot be stored.
        if (page_ && !page_->StoreIfDirty())
            return false;
        // The page must be stored before this point, since the size list is taken from the page
        // store.
        std::string header = WriteDocHeader();
        const PageLists lists = BuildPageLists();
        // The lists are rebuilt from the store and replace what WriteDocHeader put in the text, so
        // that flags and sizes match the pages written with them.
        header_.AddPageList = lists.addPages;
        common::SetValue(header, "ADD_PAGE_LIST", lists.addPages);
        common::SetValue(header, "PAGE_SIZES", lists.sizes);
        const bool level3 = header_.ProtectionLevel == 3;
        const std::string marker = common::DesignMarker(kDesignerVersion, level3);
        const std::string key = level3 ? BodyPassword() : common::Keys().DesignFileKey;
        // The key is derived before any question is asked; the body is sealed while it is written.
        common::SealedFile file(marker, key);
        // The header is captured by reference and must outlive each Write call that runs this
        // callback.
        const auto body = [&](const common::SealedFile::Put& put) { DesignBody(header, put); };

        // A backup returns before the dirty flag, the own-file record and the window texts are
        // touched, so the document still counts as unsaved. The current page has been stored by
        // now, though.
        if (saveType == 1) {
            file.Write(backupPath_.empty() ? common::WorkingFolder() + "Backup.dsgn" : backupPath_, body);
            return true;
        }
        // Folder and name are joined without a separator, so PathOfDocument has to end with one.
        std::string fullPath = header_.PathOfDocument + header_.Name;
        // A design opened read only is saved under another name.
        if (saveType == 2 && readOnly_ && FileExists(fullPath) &&
            common::IsSameExistingFile(QString::fromLocal8Bit(ownFile_.c_str()), QString::fromLocal8Bit(fullPath.c_str())))
            saveType = 3;
        if (saveType == 3) {
            if (!SaveAs(fullPath))
                return false;
        } else {
            // At most one question is put. MayWriteOver sets asked when it has already warned
            // about a conflict, and the plain overwrite question is then skipped; saving over the
            // window's own unchanged file asks nothing.
            bool asked = false;
            if (!MayWriteOver(fullPath, asked) || (!asked && AsksToOverwrite(fullPath) && !ConfirmOverwrite(fullPath)))
                return false;
        }
        file.Write(fullPath, body);
        // Only a file that is really on disk makes the document count as saved.
        SetIsDirty(false);
        window_.setDirtyMark({});
        lastWrittenPath_ = fullPath;
        ownFile_ = fullPath;
        // The state is taken after the write. An earlier one would make this window's own save
        // look like a change by someone else at the next save.
        ownState_ = common::FileStateOf(fullPath);
        readOnly_ = false;
        window_.addRecentFile(QString::fromLocal8Bit(fullPath.c_str()));
        window_.setFullPath(QString::fromLocal8Bit(fullPath.c_str()));
        const QString name = common::FromAnsi(header_.Name);
        window_.setFileNameLabel(name);
        // The page is still shown, so the caption keeps saying which one it is.
        ShowPageCaption();
        return true;
    } catch (const std::exception& e) {
        common::ReportError("DocumentSave", e.what());
        return false;
    }
}

// Changes the document's name and folder to the chosen ones and hands back the joined path, which
// counts only when the result is true. A cancelled dialog changes nothing; a refused overwrite
// restores both fields and the label.
bool ActiveDocument::SaveAs(std::string& fullPath) {
    const std::string remembered = CleanIniValue(common::ReadIniValue("GENERAL", "LAST_DSGN_DIRECTORY"));
    const std::string start = (remembered.empty() ? header_.PathOfDocument : remembered) + header_.Name;
    // The question about an existing file is put further down, once the final path is known, hence
    // the Caller setting.
    const std::optional<QString> chosen =
        common::SaveFileDialog(QStringLiteral("Save As"), QString::fromLocal8Bit(start.c_str()),
                               QStringLiteral("Form Design Documents (*.dsgn)"), nullptr,
                               common::OverwriteQuestion::Caller);
    if (!chosen || chosen->isEmpty())
        return false;
    const std::string path = chosen->toLocal8Bit().toStdString();
    // A name refused below is not kept: the next Save goes where the last one went.
    const std::string oldName = header_.Name, oldFolder = header_.PathOfDocument;
    SetNameOfDocument(common::GetFileName(path));
    // A folder given with "/" counts as much as one given with "\".
    if (const std::string folder = common::GetFolder(path); !folder.empty())
        header_.PathOfDocument = folder;
    // The folder is remembered before the overwrite question, so the next dialog starts there even
    // when this name is refused.
    common::WriteIniValue("GENERAL", "LAST_DSGN_DIRECTORY", header_.PathOfDocument);
    // Built from the header fields just as DocumentSave builds it, so the next plain save arrives
    // at the same path.
    fullPath = header_.PathOfDocument + header_.Name;
    bool asked = false;
    // The same single-question rule as in DocumentSave: a Yes to the conflict warning also answers
    // the ordinary overwrite question.
    if (MayWriteOver(fullPath, asked) && (asked || !AsksToOverwrite(fullPath) || ConfirmOverwrite(fullPath)))
        return true;
    header_.Name = oldName;
    header_.PathOfDocument = oldFolder;
    window_.setFileNameLabel(common::FromAnsi(oldName));
    return false;
}

// True without a question when the file does not exist or nothing speaks against writing.
// Otherwise the user decides, and asked tells the caller that a question was put, whatever the
// answer.
bool ActiveDocument::MayWriteOver(const std::string& path, bool& asked) const {
    asked = false;
    if (!FileExists(path))
        return true;
    const QString shown = common::FromAnsi(path);
    // Files are compared by identity rather than by path text, as two spellings can lead to one
    // file.
    const bool own = common::IsSameExistingFile(QString::fromLocal8Bit(ownFile_.c_str()), QString::fromLocal8Bit(path.c_str()));
    // The reasons are tried in order and only the first that applies is shown. The last needs a
    // recorded state; without one, a change on disk is not looked for.
    QString why;
    if (window_.isOpenElsewhere(QString::fromLocal8Bit(path.c_str())))
        why = QStringLiteral("The design ") + shown +
              QStringLiteral(" is open in another Plotwright window, whose next save would write over this one.");
    else if (own && readOnly_)
        why = QStringLiteral("This window opened the design ") + shown + QStringLiteral(" read only.");
    else if (own && ownState_ && common::FileStateOf(path) != ownState_)
        why = QStringLiteral("The design ") + shown +
              QStringLiteral(" has been changed on disk since this window opened or saved it.");
    if (why.isEmpty())
        return true;
    asked = true;
    return common::MsgBox(why + QStringLiteral("\r\n\r\nDo you want to write over it?"), common::MsgButtons::YesNo,
                          common::MsgIcon::Exclamation, QStringLiteral("Potential Conflict"), 2) ==
           common::MsgAnswer::Yes;
}

// True for an existing file other than the one this window opened or last saved. Changes to its
// own file are the concern of MayWriteOver.
bool ActiveDocument::AsksToOverwrite(const std::string& path) const {
    return FileExists(path) && !common::IsSameExistingFile(QString::fromLocal8Bit(ownFile_.c_str()),
                                                           QString::fromLocal8Bit(path.c_str()));
}

// The result is left in documentText_: the decrypted body on success, empty when the file is of
// another kind or the user gives up. A file too short to hold cipher text throws instead.
void ActiveDocument::GetWholeDocument(const std::string& pathAndFile) {
    window_.setFullPath(QString::fromLocal8Bit(pathAndFile.c_str()));
    // Cleared first, so that every early return below leaves no text of an earlier document
    // behind.
    documentText_.clear();
    std::string file = common::GetFileData(pathAndFile);
    const bool passwordMark = common::HasProtectionMark(file);
    if (!common::IsDesignFile(file)) {
        common::MsgBox(QStringLiteral("This is not a Velmora Veruz DESIGN document."), common::MsgButtons::OK,
                       common::MsgIcon::Critical, QStringLiteral("Document cannot be displayed."));
        return;
    }
    header_.DesignerVersion = common::MarkerVersion(file);
    const std::optional<std::string_view> cipher = common::CutCipherText(file);
    if (!cipher)
        throw std::runtime_error(
            "The file " + pathAndFile +
            " is too short to be a design document. It is damaged and cannot be opened.");
    // The length is copied because cipher is a view into file, and must not be used once file has
    // been moved from.
    const std::size_t cipherLength = cipher->size();
    bool fileSpent = false;
    // Only a return or an exception ends this loop; each OK in the message at its end starts
    // another turn.
    for (;;) {
        std::string key;
        if (passwordMark) {
            const std::optional<QString> typed =
                common::InputBox(QStringLiteral("Please enter the password below and press the OK "
                                                "button\r\nor press the CANCEL button to escape."),
                                 QStringLiteral("This document is password protected."), {}, true);
            if (!typed || typed->isEmpty())
                return;
            key = common::ToAnsi(*typed);
        } else {
            key = common::Keys().DesignFileKey;
        }
        std::string body;
        if (passwordMark) {
            // This branch never moves file, so the view stays valid and the same cipher text can
            // be tried with one password after another.
            body = common::DecryptString(*cipher, key, 0);
        } else if (!fileSpent) {
            // The suite key is tried once, in the file's own memory; trying it again fails as it did.
            body = common::DecryptStringInPlace(std::move(file), common::kMarkerLength, cipherLength, key);
            fileSpent = true;
        }
        // The root tag is the test for the right key: text decrypted with a wrong one is not
        // expected to contain it.
        if (common::HasRootTag(body)) {
            documentText_ = std::move(body);
            // Kept so that BodyPassword can seal the next level 3 save without asking again.
            if (passwordMark)
                typedPassword_ = key;
            return;
        }
        if (common::MsgBox(QStringLiteral("You may either try again or cancel."),
                           common::MsgButtons::OKCancel, common::MsgIcon::Critical,
                           QStringLiteral("PASSWORD INCORRECT")) != common::MsgAnswer::OK)
            return;
    }
}

} // namespace designer
