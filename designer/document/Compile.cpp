// Compiling the design into a form document: add pages move into the footer, the page sizes are
// encrypted into the header, and the design itself is left as it was.
#include "designer/document/ActiveDocument.h"
#include "designer/document/HeaderValues.h"

#include "common/crypto/Container.h"
#include "common/crypto/Crypto.h"
#include "common/dialogs/Dialogs.h"
#include "common/Errors.h"
#include "common/crypto/SealedFile.h"
#include "common/text/TagText.h"
#include "common/text/Text.h"
#include "common/text/WorkingFolder.h"

#include <QDir>
#include <QFileInfo>
#include <stdexcept>

namespace designer {

namespace {

using common::Lower;

std::string CleanIniValue(std::string v) {
    std::erase(v, '\0');
    const auto first = v.find_first_not_of(' ');
    if (first == std::string::npos)
        return {};
    return v.substr(first, v.find_last_not_of(' ') - first + 1);
}

// A remembered folder inside the designer's own folder, or none at all, gives way to the "Documents"
// folder beside the working folder when there is one.
std::string StartFolder(const std::string& remembered) {
    const std::string lower = Lower(remembered);
    const bool insideDesigner =
        lower.find("/designer/") != std::string::npos || lower.find("\\designer\\") != std::string::npos;
    const bool noFolder = remembered.find_first_of("/\\") == std::string::npos;
    if (insideDesigner || noFolder) {
        QDir parent(QString::fromLocal8Bit(common::WorkingFolder().c_str()));
        if (parent.cdUp() && parent.exists(QStringLiteral("Documents")))
            return parent.filePath(QStringLiteral("Documents")).toLocal8Bit().toStdString() + "/";
    }
    return remembered;
}

} // namespace

bool ActiveDocument::ChooseFormTarget(std::string& target) {
    const std::string remembered =
        StartFolder(CleanIniValue(common::ReadIniValue("GENERAL", "LAST_KWF_DIRECTORY")));
    std::string proposed = header_.Name;
    if (const auto dot = proposed.find('.'); dot != std::string::npos)
        proposed = proposed.substr(0, dot + 1) + "kwf";
    const std::string start = (remembered.empty() ? header_.PathOfDocument : remembered) + proposed;
    const std::optional<QString> chosen =
        common::SaveFileDialog(QStringLiteral("Save As"), QString::fromLocal8Bit(start.c_str()),
                               QStringLiteral("Velmora Veruz (*.kwf)"), nullptr,
                               common::OverwriteQuestion::Caller);
    if (!chosen || chosen->isEmpty())
        return false;
    std::string path = chosen->toLocal8Bit().toStdString();
    if (common::GetFileName(path).find('.') == std::string::npos)
        path += ".kwf";
    common::WriteIniValue("GENERAL", "LAST_KWF_DIRECTORY", common::GetFolder(path));
    if (QFileInfo::exists(QString::fromLocal8Bit(path.c_str()))) {
        const auto answer = common::MsgBox(
            QStringLiteral("Are you sure that you want to overwrite the file \r\n") + common::FromAnsi(path) +
                QStringLiteral("?"),
            common::MsgButtons::YesNo, common::MsgIcon::None, QStringLiteral("Potential Conflict"));
        if (answer != common::MsgAnswer::Yes)
            return false;
    }
    target = path;
    return true;
}

bool ActiveDocument::MakeVelmoraForm(int saveType, bool unprotected) {
    if (saveType != 1 && saveType != 3)
        return false;
    try {
        if (page_ && page_->IsDirty()) {
            // No form is made while the page being edited cannot be stored.
            if (!page_->StoreIfDirty())
                return false;
        } else {
            window_.setProgress(50);
        }
        std::string header = WriteDocHeader();
        const PageLists lists = BuildPageLists();
        header_.AddPageList = lists.addPages;
        common::SetValue(header, "ADD_PAGE_LIST", lists.addPages);
        const std::string sealedSizes = common::EncryptString(lists.bodySizes, common::Keys().PageSizeKey);
        if (sealedSizes.empty())
            throw std::runtime_error("The page sizes could not be encrypted.");
        common::SetValue(header, "PAGE_KEY", sealedSizes);
        if (unprotected) {
            common::SetValue(header, "PROTECTION_LEVEL", "1");
            common::SetValue(header, "PASSWORD", "");
        }

        const bool level3 = header_.ProtectionLevel == 3 && !unprotected;
        // Throws for a workflow name that does not fit, before anything is chosen or written.
        const std::string marker = common::FormMarker(
            kDesignerVersion, level3, WorkflowFieldValue(header_.WorkflowName, header_.Name), "000");
        const std::string key = level3 ? BodyPassword() : common::Keys().FormDocumentKey;
        // The key is derived before the target is chosen; the body is sealed while it is written.
        common::SealedFile file(marker, key);
        // The design file is not written here, so the design keeps its modified mark.
        window_.setProgress(90);

        std::string target;
        if (saveType == 1)
            target = common::WorkingFolder() + "TempFile.kwf";
        else if (!ChooseFormTarget(target))
            return false;
        file.Write(target, [&](const common::SealedFile::Put& put) { FormBody(header, put); });
        lastWrittenPath_ = target;
        return true;
    } catch (const std::exception& e) {
        common::ReportError("MakeVelmoraForm", e.what());
        return false;
    }
}

} // namespace designer
