/*
 * Goes through a POP3 mailbox in message order, saves the first form attachment of a message into
 * the scan folder and then has the message deleted. A message that cannot be read, saved or
 * deleted ends the run there, and the number saved so far is returned. Pop3Mailbox holds the
 * session throughout, so its destructor ends it on the early returns.
 */
#include "common/MailFetch.h"

#include "common/MailMessage.h"
#include "common/Pop3Mailbox.h"
#include "common/SafeNames.h"

#include "common/FileWrite.h"

#include <QString>

namespace common {

namespace {

bool SaveNew(const std::string& path, const std::string& data) {
    return common::TryWriteFileAtomically(path, data);
}

} // namespace

int ProcessIncomingMail(const std::string& server, const std::string& user, const std::string& password,
                        const std::string& scanFolder, const std::string& workingFolder,
                        const MailCaption& show) {
    auto caption = [&](const std::string& text) {
        // An empty show makes the run silent.
        if (show)
            show(text + "\r\n");
    };
    Pop3Mailbox box;
    // The name is joined on as it is, so workingFolder must end with a separator.
    box.SetLogFile(workingFolder + "pop3.log");
    int saved = 0;
    if (box.ConnectServer(server, user, password) != 0)
        return 0;
    const int total = box.GetTotalOfMails();
    if (total <= 0)
        return 0;
    caption("Getting Mail....");
    for (int i = 1; i <= total && i <= 32767; ++i) {
        // A message without a size or an id stops the run; it and those after it stay on the
        // server.
        if (box.GetMsgSize(i) == -1 || box.GetMsgId(i).empty())
            return saved;
        const std::string text = box.Retrieve(i);
        if (text.empty())
            return saved;
        MailMessage message;
        message.Load(text);
        const std::string name = SavedMailName(message.Date(), message.NamePart());
        const int count = message.AttachmentCount();
        if (count > 1) {
            int forms = 0;
            for (int a = 1; a <= count; ++a)
                forms += HasFormExtension(message.AttachmentName(a));
            if (forms > 1)
                caption("There are " + std::to_string(forms) +
                        " KWF attachments, but only the first one will be taken. This system is made for "
                        "individual "
                        "returns, not bulk returns");
        }
        for (int a = 1; a <= count; ++a) {
            if (!HasFormExtension(message.AttachmentName(a)))
                continue;
            // Two messages of the same second and sender must not overwrite each other.
            if (!SaveNew(UniquePath(scanFolder, name), message.AttachmentData(a)))
                return saved; // message stays
            ++saved;
            caption("Attachment found and saved");
            break;
        }
        // Deleting comes after the save, so a failed save cannot cost the document.
        if (box.Delete(i) != 0)
            return saved;
    }
    caption("Disconnecting....");
    box.Quit();
    return saved;
}

} // namespace common
