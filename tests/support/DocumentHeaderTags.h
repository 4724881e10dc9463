#pragma once
// The lines of the document header as the designer writes them, in their order: pinned once for the
// tests of the header's description and of the designer's documents.
#include <string>
#include <vector>

namespace testsupport {

inline const std::vector<std::string> kDesignerDocumentHeaderTags = {
    "ADD_PAGE_LIST",
    "AUTHOR",
    "BACK_END_TYPE",
    "BLOCKED_MENU_ITEMS",
    "DESIGNER_VERSION",
    "ID_CODE",
    "PROTECTION_LEVEL",
    "IS_LOCKED",
    "ENFORCE_MANDATORY_FIELDS",
    "DELETE_FORM_AFTER_RETURN",
    "PASSWORD",
    "NO_EDITS",
    "DATABASE_NAME",
    "DATABASE_USER_ID",
    "DATABASE_PASSWORD",
    "DATABASE_TABLE_NAME",
    "DATE_CREATED",
    "DATE_LAST_MODIFIED",
    "DEFAULT_PAGE_HEIGHT",
    "DEFAULT_PAGE_WIDTH",
    "DEFAULT_PAGE_TYPE",
    "DESCRIPTION",
    "NAME",
    "ORGANIZATION",
    "ORIGIN",
    "PAGE_SIZES",
    "PAGE_KEY",
    "PATH_OF_DOCUMENT",
    "RETURN_URL_ADDRESS",
    "RETURN_FTP_USER_ID",
    "RETURN_FTP_PASSWORD",
    "RETURN_FTP_DIRECTORY",
    "RETURN_URL_USER_ID",
    "RETURN_URL_PASSWORD",
    "RETURN_EMAIL_ADDRESS",
    "RETURN_LAN_ADDRESS",
    "RETURN_FTP_ADDRESS",
    "WORKFLOW_NAME",
    "RETURN_NUMBER",
    "SUBJECT",
    "SUSPEND_MOVES",
};

} // namespace testsupport
