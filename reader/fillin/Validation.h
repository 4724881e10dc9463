#pragma once
// The instruction-text check of forms whose fields come pre-filled with instructions: it lists the
// fields that still hold theirs, as config.ini of the data folder names them, in FieldList.txt.
#include <QString>
#include <string>

namespace reader {

class ActiveDocument;

// Shows "Good. ..." when no field holds its instruction text; otherwise writes the numbered list to
// FieldList.txt in `dataFolder` and opens it. Failures are shown and logged, and the check goes on.
void TallywrightValidate(ActiveDocument& document, const QString& prefix, const std::string& dataFolder);

// Before a save or a mailing: on a page with a button whose whole list is the resume check, asks
// whether to run it and runs it on Yes. Whatever happens, the caller goes on.
void ConfirmResumeSubmission(ActiveDocument& document, const std::string& dataFolder);

} // namespace reader
