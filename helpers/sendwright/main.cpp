// Sendwright "URL|path": uploads the file through the web upload page at URL.
#include "helpers/sendwright/frmSendwright.h"

#include "common/dialogs/WindowPlacement.h"

#include <QApplication>
#include <curl/curl.h>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    curl_global_init(CURL_GLOBAL_DEFAULT);
    helpers::UploadLog log(helpers::SendwrightDataFolder() + "UploadLog.log");
    // The whole command line is one text, as the caller wrote it.
    std::string text;
    for (int i = 1; i < argc; ++i)
        text += (i > 1 ? " " : "") + std::string(argv[i]);
    const helpers::UploadRequest request = helpers::CheckRequest(text, log);
    if (!request.refusal.empty())
        return 1;
    helpers::frmSendwright window(request, log);
    QObject::connect(&window, &QDialog::finished, &app, &QApplication::quit);
    common::ShowInFront(window);
    app.exec();
    const int rc = window.Sent() ? 0 : 1;
    curl_global_cleanup();
    return rc;
}
