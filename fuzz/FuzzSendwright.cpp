/*
 * Two harnesses for the upload helper: one passes the input to the request check, the other looks
 * for an upload form in a page.
 */
#include "fuzz/Harnesses.h"

#include "helpers/sendwright/Upload.h"

namespace fuzz {

int FuzzSendwrightCommandLine(const std::uint8_t* data, std::size_t size) {
    QuietDialogs quiet;
    helpers::UploadLog log(ScratchFolder() + "UploadLog.log");
    (void)helpers::CheckRequest(Bytes(data, size), log);
    return 0;
}

int FuzzUploadPage(const std::uint8_t* data, std::size_t size) {
    QuietDialogs quiet;
    const std::string input = Bytes(data, size);
    // The first line is the address and the rest the page; without a newline the address is empty
    // and the whole input is the page.
    const std::size_t line = input.find('\n');
    const std::string address = line == std::string::npos ? std::string() : input.substr(0, line);
    const std::string page = line == std::string::npos ? input : input.substr(line + 1);
    helpers::UploadForm form;
    std::string error;
    if (!helpers::FindUploadForm(page, address, form, error) && error.empty())
        throw HarnessFailure("an upload page is refused without a reason");
    return 0;
}

} // namespace fuzz
