#pragma once
// Commands of a push button whose work belongs to other parts of the reader: returning and importing
// data, and changing the page's layout. Each family comes through one interface; until a family is
// installed its commands end with the interpreter's message that they are not available yet.
#include <string>

namespace reader {

struct CommandState;

class ReturnCommands {
public:
    virtual ~ReturnCommands() = default;
    // MenuFileEmail, MenuEditImportSpecificFormData, GetFromWeb, GetValueFromHTTPPost,
    // GetValueFromEncryptedHTTPPost, HTTPFileUpload, HTTPShellOut, PostFile, FillPageFromWebService,
    // ImportDataFromPage and ExportDataToPage. Throws std::exception to report a failure.
    virtual void Run(const std::string& keyword, const std::string& parameter, CommandState& state) = 0;
};

class LayoutCommands {
public:
    virtual ~LayoutCommands() = default;
    // ControlGroupInsert, ControlGroupRemove and DocumentSectionInsert.
    virtual void Run(const std::string& keyword, const std::string& parameter, CommandState& state) = 0;
};

} // namespace reader
