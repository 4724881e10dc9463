/*
 * Runs the document's web commands: fetching an address, or posting the document's fields to one,
 * and giving back the text the page ends up showing. An address has its tokens filled in and is
 * loaded in a hidden page; a post is first written as a self-submitting form to Post.htm in the
 * working folder and that file is loaded. Both ways meet in LoadAndRead, which polls the page
 * until its text is final or the time is up. RunWebCommand picks the way by the command's name,
 * and the answer ends in the shell's session value.
 */
#include "reader/return/WebPost.h"

#include "reader/document/ActiveDocument.h"
#include "reader/return/Sending.h"
#include "reader/return/frmWebTool.h"

#include "common/crypto/Crypto.h"
#include "common/dialogs/Dialogs.h"
#include "common/system/FileWrite.h"
#include "common/text/Html.h"
#include "common/text/Text.h"
#include "common/text/WorkingFolder.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QTimer>
#include <QUrl>
#include <cctype>
#include <stdexcept>

namespace reader {

namespace {

// Each try loads the post page anew, and each load submits the form again.
constexpr int kPostTries = 7;

// Waits in an event loop of its own rather than sleeping, so that the hidden page can go on
// loading. Other events of the program are handled meanwhile too, so its state may have changed
// when this returns.
void Pause(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// The search goes on behind the inserted text, so a value that contains the token is not expanded
// again and the loop ends. `what` must not be empty, as an empty text is found at every position.
void ReplaceAll(std::string& text, const std::string& what, const std::string& with) {
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
}

// Replaces every occurrence of `token`, matched without regard to letter case.
void ReplaceAnyCase(std::string& text, const std::string& token, const std::string& with) {
    const std::string lowerToken = common::Lower(token);
    // The lowered copy is only for searching. Both strings get the same replacement at the same
    // place, so a position found in one stays right in the other.
    std::string lower = common::Lower(text);
    for (std::size_t at = lower.find(lowerToken); at != std::string::npos;
         at = lower.find(lowerToken, at + with.size())) {
        text.replace(at, token.size(), with);
        lower.replace(at, token.size(), with);
    }
}

std::string HtmlAttribute(const std::string& text) {
    return common::HtmlEscape(text);
}

// The name is escaped as well as the value, because field names come from the document too.
std::string HiddenInput(const std::string& name, const std::string& value) {
    return "<input  type=hidden name=\"" + HtmlAttribute(name) + "\" value=\"" + HtmlAttribute(value) + "\">\r\n";
}

// Looks at the scheme only, in any letter case; a local file address or one without a scheme is
// refused.
bool IsWebAddress(const std::string& address) {
    const std::string lower = common::Lower(address);
    return lower.starts_with("http://") || lower.starts_with("https://");
}

void Report(ActiveDocument& doc, const std::string& title, const std::string& logText, const std::string& why) {
    common::MsgBox(common::FromAnsi(why), common::MsgButtons::OK, common::MsgIcon::Information,
                   QString::fromLatin1(title));
    doc.WriteSysLog(logText + why);
}

} // namespace

// Fields are matched with exact letter case and come before the system tokens, which match in any
// case. A field named exactly "SysDate" therefore wins over the system date. Each value is
// URL-encoded as it goes in, while the rest of the address stays as written.
std::string FillWebAddress(ActiveDocument& doc, const std::string& address, const QDateTime& now) {
    std::string url = address;
    for (const DocumentField& field : CollectDocumentFields(doc, false, ShownPage::Written))
        ReplaceAll(url, "[" + common::ToAnsi(field.name) + "]", URLEncode(common::ToAnsi(field.value)));
    ReplaceAll(url, "[]", "");

    DocumentShell& shell = doc.Shell();
    const std::pair<const char*, std::string> tokens[] = {
        {"[SysDate]", now.toString("yyyyMMdd").toStdString()},
        {"[SysTime]", now.toString("HH:mm:ss").toStdString()},
        {"[SysMACAddress]", shell.macAddress()},
        {"[SysVarCalDate]", shell.systemVariable("SysVarCalDate")},
        {"[SysLANID]", qEnvironmentVariable("USER").toStdString()},
        {"[SysVarSession]", shell.systemVariable("SysVarSession")},
        {"[SysDomain]", qEnvironmentVariable("USERDOMAIN").toStdString()},
        {"[SysUploadCopyPathAndFile]", shell.systemVariable("SysUploadCopyPathAndFile")},
    };
    for (const auto& [token, value] : tokens)
        ReplaceAnyCase(url, token, URLEncode(value));
    return url;
}

std::string GetWebData(ActiveDocument& doc, const std::string& address, const WebWaits& waits) {
    // Cleared first, so that a fetch that fails leaves an empty session value and not the answer
    // of an earlier command.
    doc.Shell().setSessionValue("");
    std::string url;
    try {
        url = FillWebAddress(doc, address, QDateTime::currentDateTime());
    } catch (const std::exception& e) {
        Report(doc, "GetWebData function", "Error in the GetWebData function: ", e.what());
        return {};
    }
    if (!IsWebAddress(url)) {
        Report(doc, "GetWebData function", "Error in the GetWebData function: ",
               "Only web addresses (http or https) can be fetched: " + url);
        return {};
    }
    // No text in time comes back as an empty string and is stored as such.
    const std::string text = PostHTMLForm(doc, url, 10, waits);
    doc.Shell().setSessionValue(text);
    return text;
}

namespace {

// Loads the page into the hidden page and waits as PostHTMLForm says.
std::string LoadAndRead(ActiveDocument& doc, const QUrl& url, int tries, const WebWaits& waits) {
    DocumentShell& shell = doc.Shell();
    frmWebTool tool;
    // A missing web module is only logged here; the steps below still run.
    if (!tool.Missing().empty())
        doc.WriteSysLog("Error in the PostHTMLForm command: " + tool.Missing());
    tool.Navigate(url);
    QCoreApplication::processEvents();

    // A first wait for the load to finish, used when `tries` is above 0. The count starts at 0 and
    // includes `tries`, so the 10 passed by GetWebData allow at most 11 pauses. With 0 the text is
    // polled at once.
    if (tries > 0) {
        for (int count = 0; !tool.IsDone && count <= tries; ++count) {
            Pause(waits.pauseMs);
            shell.animateBusyIcon(true);
        }
    }

    // The page may show a waiting text first and its answer later; the wait for that answer is bounded.
    QDeadlineTimer deadline(waits.finalTextMs);
    std::string text;
    bool final = false;
    while (!deadline.hasExpired()) {
        // A failed load will bring no text, so the rest of the time is not waited out.
        if (tool.IsDone && tool.LoadFailed())
            break;
        // The time may run out between the loop's test and this call, so at least 1 ms is passed.
        // The look gets no more than the time left, which keeps the whole wait within the
        // deadline.
        const auto look = tool.PageText(static_cast<int>(std::max<qint64>(deadline.remainingTime(), 1)));
        if (look && IsFinalPageText(*look)) {
            text = *look;
            final = true;
            break;
        }
        if (tries == 0)
            shell.animateBusyIcon(true);
        Pause(50);
    }
    if (tries > 0)
        shell.animateBusyIcon(false);
    if (!final)
        // The address is left out: it may carry the document's values.
        doc.WriteSysLog("PostHTMLForm: the page gave no final text in time.");
    return text;
}

} // namespace

// The address is checked after the variables are put in, since they can change what it points to;
// GetWebData's own check sees only the text before that.
std::string PostHTMLForm(ActiveDocument& doc, const std::string& address, int tries, const WebWaits& waits) {
    const std::string target = doc.Shell().substituteVariables(address, true);
    // A document's address reaches the web only: a local file it names is never loaded.
    if (!IsWebAddress(target)) {
        Report(doc, "PostHTMLForm function", "Error in the PostHTMLForm command: ",
               "Only web addresses (http or https) can be loaded: " + target);
        return {};
    }
    return LoadAndRead(doc, QUrl(common::FromAnsi(target)), tries, waits);
}

// Goes straight to LoadAndRead, because PostHTMLForm would refuse a local file. The path is one
// the program builds itself, not one from the document.
std::string LoadPostPage(ActiveDocument& doc, int tries, const WebWaits& waits) {
    // Every load passes the token replacement, the post page's path as well (it holds no token).
    const std::string path = doc.Shell().substituteVariables(common::WorkingFolder() + "Post.htm", true);
    return LoadAndRead(doc, QUrl::fromLocalFile(QString::fromStdString(path)), tries, waits);
}

// Builds the form page as text and touches no file. With a key, the values of the fields are
// encrypted one by one; field names, the returner's ID, date and time are written as they are, and
// an empty value stays empty.
std::string PostPage(const std::string& action, const std::string& returnerId,
                     const std::vector<DocumentField>& fields, const std::optional<std::string>& key,
                     const QDateTime& now) {
    std::string page = "<head>\r\n<title>Please Wait</title>\r\n</head>\r\n<body>\r\n";
    page += "<form method=post action=\"" + HtmlAttribute(action) + "\" name=\"myform\">\r\n";
    page += HiddenInput("sw_ID_of_Returner", returnerId);
    page += HiddenInput("sw_Date_of_Return", now.toString("yyyyMMdd").toStdString());
    page += HiddenInput("sw_Time_of_Return", now.toString("HH:mm:ss").toStdString());
    for (const DocumentField& field : fields) {
        // An input without a name is not sent by a browser, so such a field is left out.
        if (field.name.isEmpty())
            continue;
        const std::string value = common::ToAnsi(field.value);
        page += HiddenInput(common::ToAnsi(field.name),
                            key && !value.empty() ? common::EncryptString(value, *key, 1) : value);
    }
    // submit() is called as soon as the script is read, not on a later event, so the script has to
    // come after the closed form with all its inputs.
    page += "</form>\r\n<SCRIPT language=JavaScript>\r\nwindow.onLoad = document.myform.submit();\r\n"
            "</script>\r\n</body>\r\n\r\n";
    return page;
}

// Gives the page's answer, or "-1" both when the post page could not be made and when no try
// brought an answer. The two differ only in the log, where the first leaves an error line.
std::string GetValueFromHTTPPost(ActiveDocument& doc, const std::string& action, bool encrypt,
                                 const std::string& returnerId, const WebWaits& waits, const QDateTime& now) {
    doc.WriteSysLog("Begin GetValueFromHTTPPost");
    const std::string path = common::WorkingFolder() + "Post.htm";
    try {
        // The post page sends the values to the web only, never into a local file.
        if (!IsWebAddress(action))
            throw std::runtime_error("Only web addresses (http or https) can receive the post: " + action);
        // Removed before the key is looked up, so that a post given up for want of a key does not
        // leave the page of an earlier one behind.
        QFile::remove(QString::fromStdString(path));
        std::optional<std::string> key;
        if (encrypt) {
            key = common::ReadIniValue("Keys", "ImportKey");
            // Without the key agreed with the server nothing is posted: the values would go in the clear.
            if (key->empty())
                throw std::runtime_error("The setting ImportKey in section [Keys] of config.ini is missing.");
            common::RegisterSuiteKey(*key);
        }
        common::WriteFileAtomically(
            path,
            PostPage(action, returnerId, CollectDocumentFields(doc, false, ShownPage::Written), key, now));
    } catch (const std::exception& e) {
        doc.WriteSysLog(std::string("Error in the HTTPPost command: ") + e.what());
        return "-1";
    }
    doc.WriteSysLog("File Made");
    doc.WriteSysLog("Begin PostHTMLForm");
    for (int count = 1; count <= kPostTries; ++count) {
        // An empty answer means no final text came, and the same file is loaded again after a
        // pause. The first answer with text ends the loop.
        const std::string answer = LoadPostPage(doc, 0, waits);
        if (!answer.empty())
            return answer;
        Pause(waits.pauseMs);
    }
    return "-1";
}

// True means that the command is known, not that it worked: a failed fetch or post returns true as
// well, and only the session value tells.
bool RunWebCommand(ActiveDocument& doc, const std::string& command, const std::string& argument,
                   const WebWaits& waits) {
    if (command == "GetFromWeb") {
        GetWebData(doc, argument, waits);
        return true;
    }
    if (command == "GetValueFromHTTPPost" || command == "GetValueFromEncryptedHTTPPost") {
        const std::string answer = GetValueFromHTTPPost(doc, argument, command == "GetValueFromEncryptedHTTPPost",
                                                        doc.Shell().macAddress(), waits);
        // GetWebData stores its own result, while the post leaves that to this place, so "-1" is
        // stored too.
        doc.Shell().setSessionValue(answer);
        return true;
    }
    return false;
}

} // namespace reader
