// The document header: one line per property, in the fixed order every program of the suite reads.
#include "designer/document/ActiveDocument.h"
#include "designer/document/HeaderValues.h"

#include "common/Adapter.h"
#include "common/Crypto.h"
#include "common/Dialogs.h"
#include "common/GeneralDate.h"
#include "common/TagText.h"
#include "common/Text.h"


namespace designer {

namespace {

void Line(std::string& out, std::string_view tag, std::string_view value) {
    common::AppendTagLine(out, tag, value);
}

} // namespace

std::string ActiveDocument::WriteDocHeader() {
    std::string h;
    h.reserve(4096 + footerText_.size() / 64);
    Line(h, "ADD_PAGE_LIST", addPageList_);
    Line(h, "AUTHOR", author_);
    Line(h, "BACK_END_TYPE", backEndType_);
    Line(h, "BLOCKED_MENU_ITEMS", blockedMenuItems_);
    Line(h, "DESIGNER_VERSION", kDesignerVersion);
    Line(h, "ID_CODE", common::GetMACAddress());
    Line(h, "PROTECTION_LEVEL", std::to_string(protectionLevel_));
    Line(h, "IS_LOCKED", common::BoolText(isLocked_));
    Line(h, "ENFORCE_MANDATORY_FIELDS", std::to_string(enforceMandatoryFields_));
    Line(h, "DELETE_FORM_AFTER_RETURN", std::to_string(deleteFormAfterReturn_));
    Line(h, "PASSWORD", password_);
    Line(h, "NO_EDITS", std::to_string(noEdits_));
    Line(h, "DATABASE_NAME", databaseName_);
    Line(h, "DATABASE_USER_ID", databaseUserID_);
    Line(h, "DATABASE_PASSWORD", databasePassword_);
    Line(h, "DATABASE_TABLE_NAME", databaseTableName_);
    Line(h, "DATE_CREATED", dateCreated_);
    Line(h, "DATE_LAST_MODIFIED", dateLastModified_ + "|" + common::GeneralDate());
    Line(h, "DEFAULT_PAGE_HEIGHT", std::to_string(defaultPageHeight_));
    Line(h, "DEFAULT_PAGE_WIDTH", std::to_string(defaultPageWidth_));
    Line(h, "DEFAULT_PAGE_TYPE", defaultPageType_);
    Line(h, "DESCRIPTION", description_);
    Line(h, "NAME", nameOfDocument_);
    Line(h, "ORGANIZATION", organization_);
    Line(h, "ORIGIN", origin_);
    Line(h, "PAGE_SIZES", "");
    Line(h, "PAGE_KEY", "");
    Line(h, "PATH_OF_DOCUMENT", pathOfDocument_);
    Line(h, "RETURN_URL_ADDRESS", returnURLAddress_);
    Line(h, "RETURN_FTP_USER_ID", returnFTPUserID_);
    Line(h, "RETURN_FTP_PASSWORD", returnFTPPassword_);
    Line(h, "RETURN_FTP_DIRECTORY", returnFTPDirectory_);
    Line(h, "RETURN_URL_USER_ID", returnURLUserID_);
    Line(h, "RETURN_URL_PASSWORD", returnURLPassword_);
    Line(h, "RETURN_EMAIL_ADDRESS", returnEmailAddress_);
    Line(h, "RETURN_LAN_ADDRESS", returnLANAddress_);
    Line(h, "RETURN_FTP_ADDRESS", returnFTPAddress_);
    Line(h, "WORKFLOW_NAME", WorkflowFieldValue(workflowName_, nameOfDocument_));
    Line(h, "RETURN_NUMBER", "0");
    Line(h, "SUBJECT", subject_);
    Line(h, "SUSPEND_MOVES", suspendMoves_ ? "-1" : "0");
    return h;
}

void ActiveDocument::LoadDocHeaderData(const std::string& nameOfFile) {
    const std::string header = common::GetValue("DOCUMENT_HEADER", documentText_);
    const auto value = [&](std::string_view tag) { return common::GetValue(tag, header); };

    addPageList_ = value("ADD_PAGE_LIST");
    author_ = value("AUTHOR");
    idCode_ = value("ID_CODE");
    isLocked_ = StrictBool(value("IS_LOCKED"), "IS_LOCKED");
    protectionLevel_ = StrictInt(value("PROTECTION_LEVEL"), "PROTECTION_LEVEL");
    password_ = value("PASSWORD");

    if (protectionLevel_ == 2) {
        const std::optional<QString> answer =
            common::InputBox(QStringLiteral("Please enter the password below and press the OK button\r\nor "
                                            "press the CANCEL button to escape."),
                             QStringLiteral("PASSWORD NEEDED"), {}, true);
        const std::string typed = answer ? common::ToAnsi(answer->trimmed()) : std::string();
        // An empty answer is a cancel; a wrong one is refused without a word, as before.
        if (typed.empty() || !common::VerifyPassword(password_, typed)) {
            documentText_.clear();
            return;
        }
        typedPassword_ = typed;
    }

    enforceMandatoryFields_ = LeadingInt(value("ENFORCE_MANDATORY_FIELDS"));
    deleteFormAfterReturn_ = LeadingInt(value("DELETE_FORM_AFTER_RETURN"));
    noEdits_ = LeadingInt(value("NO_EDITS"));
    databaseName_ = value("DATABASE_NAME");
    pageSizes_ = value("PAGE_SIZES");
    backEndType_ = value("BACK_END_TYPE");
    blockedMenuItems_ = value("BLOCKED_MENU_ITEMS");
    databaseUserID_ = value("DATABASE_USER_ID");
    databasePassword_ = value("DATABASE_PASSWORD");
    databaseTableName_ = value("DATABASE_TABLE_NAME");
    dateCreated_ = value("DATE_CREATED");
    dateLastModified_ = value("DATE_LAST_MODIFIED");
    defaultPageHeight_ = StrictLong(value("DEFAULT_PAGE_HEIGHT"), "DEFAULT_PAGE_HEIGHT");
    defaultPageWidth_ = StrictLong(value("DEFAULT_PAGE_WIDTH"), "DEFAULT_PAGE_WIDTH");
    defaultPageType_ = value("DEFAULT_PAGE_TYPE");
    description_ = value("DESCRIPTION");
    SetNameOfDocument(common::GetFileName(nameOfFile));
    organization_ = value("ORGANIZATION");
    origin_ = value("ORIGIN");
    returnURLAddress_ = value("RETURN_URL_ADDRESS");
    returnEmailAddress_ = value("RETURN_EMAIL_ADDRESS");
    returnLANAddress_ = value("RETURN_LAN_ADDRESS");
    returnFTPAddress_ = value("RETURN_FTP_ADDRESS");
    SetReturnFTPDirectory(value("RETURN_FTP_DIRECTORY"));
    returnFTPUserID_ = value("RETURN_FTP_USER_ID");
    returnFTPPassword_ = value("RETURN_FTP_PASSWORD");
    returnURLUserID_ = value("RETURN_URL_USER_ID");
    returnURLPassword_ = value("RETURN_URL_PASSWORD");
    workflowName_ = value("WORKFLOW_NAME");
    subject_ = value("SUBJECT");
    SetSuspendMoves(common::Val(value("SUSPEND_MOVES")) != 0.0);
}

} // namespace designer
