/*
 * Takes one command of a button's list, matches its keyword and hands the parameter to the e-mail,
 * import, web or sending routine that does the work on the open document. Keywords are matched
 * exactly, and one that fits no branch throws. The form data import is the branch that writes to
 * the command state: a refusal stops the list, a file that was read is added to the imported ones.
 */
#include "reader/return/ReturnCommandSet.h"

#include "reader/fillin/CommandInterpreter.h"
#include "reader/return/Sending.h"
#include "reader/return/WebPost.h"
#include "reader/return/modImport.h"
#include "reader/return/modMail.h"

#include "common/text/Text.h"

#include <stdexcept>

namespace reader {

void ReturnCommandSet::Run(const std::string& keyword, const std::string& parameter, CommandState& state) {
    // Asked anew at each run, since an earlier command may have changed which document is open; an
    // unset function counts as no document.
    ActiveDocument* doc = document_ ? document_() : nullptr;
    if (!doc)
        throw std::runtime_error(keyword + ": no document is open.");
    if (keyword == "MenuFileEmail") {
        SendDocumentByEmail(*doc, parameter, "");
    } else if (keyword == "MenuEditImportSpecificFormData") {
        const modImport::ButtonImport read = modImport(*doc).ImportSpecificFormData(parameter);
        // A refused file ends the list: what follows was meant to work on its values.
        if (read.refused)
            state.ScriptStopFlag = true;
        else if (!read.file.empty())
            state.ImportedFiles.push_back(common::FromAnsi(read.file));
    } else if (keyword == "GetFromWeb" || keyword == "GetValueFromHTTPPost" ||
               keyword == "GetValueFromEncryptedHTTPPost") {
        RunWebCommand(*doc, keyword, parameter);
    } else if (keyword == "HTTPFileUpload") {
        HTTPFileUpload(*doc, parameter);
    } else if (keyword == "HTTPShellOut") {
        HTTPShellOut(*doc, parameter);
    } else if (keyword == "PostFile") {
        PostFile(*doc, parameter);
    } else if (keyword == "FillPageFromWebService") {
        // The import gets its web access as a function, which must not outlive the document it
        // points to.
        modImport(*doc).FillPageFromWebService(
            parameter, [doc](const std::string& address) { return PostHTMLForm(*doc, address, 10); });
    } else if (keyword == "ImportDataFromPage") {
        modImport(*doc).ImportFromPage(parameter);
    } else if (keyword == "ExportDataToPage") {
        modImport(*doc).ExportToPage(parameter);
    } else {
        throw std::runtime_error(keyword + " is not a return or import command.");
    }
}

} // namespace reader
