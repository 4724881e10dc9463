#pragma once
// Uploading one file through a web upload page as a person filling it in would: the page is fetched,
// its file input and the submit after it are found, and the form is posted with the file under the
// file input's name together with the form's other named inputs.
#include <string>
#include <vector>

namespace helpers {

// The command line "URL|path": the two fields, or the log entry that ends the program.
struct UploadRequest {
    std::string url, file;
    std::string refusal; // empty when the request can go ahead
};
UploadRequest ParseCommandLine(const std::string& text);

class UploadLog;
// Starts the log afresh with "Verifying parameters" and checks the command line; a refusal is shown
// and logged.
UploadRequest CheckRequest(const std::string& text, UploadLog& log);

// One input of the form: its name, value and type as the page writes them.
struct FormInput {
    std::string name, value, type;
};

struct UploadForm {
    std::string action;                   // resolved against the page's address
    std::string fileInput;                // the file input's name
    std::vector<FormInput> fields;        // hidden and valued inputs sent beside the file
    FormInput submit;                     // the submit after the file input
    int tabsToFile = 0, tabsToSubmit = 0; // the Tab presses a person would need
};
// Finds the file input and the submit after it; false with the reason in `error` when there is none.
bool FindUploadForm(const std::string& page, const std::string& pageUrl, UploadForm& form,
                    std::string& error);

struct HttpResult {
    long status = 0;
    std::string body, error; // error: the transfer failed or the server answered 400 or more
    bool unreachable = false; // the server refused the connection or did not answer in time
};
// Both wait at most timeoutMs for the whole exchange.
HttpResult FetchPage(const std::string& url, long timeoutMs);
HttpResult PostUpload(const UploadForm& form, const std::string& filePath, long timeoutMs);

// UploadLog.log: one line a entry, the date and time, " -- " and the text.
class UploadLog {
public:
    explicit UploadLog(std::string path) : path_(std::move(path)) {}
    void Reset();
    void Write(const std::string& text);
    const std::string& Path() const { return path_; }

private:
    std::string path_;
};

// Documents + "/VelmoraVeruz/Fillwright/", made with its neighbours when missing.
std::string SendwrightDataFolder();

} // namespace helpers
