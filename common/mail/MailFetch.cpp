/*
 * Moves form documents from a POP3 mailbox into the scan folder: message by message it checks the
 * size, retrieves the text, has MailMessage take it apart, saves the first form attachment and
 * then deletes the message. A message over the length limit is skipped and stays on the server,
 * while another failure ends the run with the count so far. Saving comes before deletion, so a
 * message whose document could not be written is still there.
 */
#include "common/mail/MailFetch.h"

#include "common/mail/MailMessage.h"
#include "common/mail/Pop3Mailbox.h"
#include "common/text/SafeNames.h"

#include "common/system/FileWrite.h"
#include "common/Log.h"

#include <QString>
#include <vector>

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
        if (show)
            show(text + "\r\n");
    };
    // The early returns below leave the session to the destructor of box, which calls Quit too.
    Pop3Mailbox box;
    box.SetLogFile(workingFolder + "pop3.log");
    int saved = 0;
    if (box.ConnectServer(server, user, password) != 0)
        return 0;
    const int total = box.GetTotalOfMails();
    if (total <= 0)
        return 0;
    caption("Getting Mail....");
    std::vector<int> deleted; // in this session: the deletions take effect when it ends
    const std::string longest = std::to_string(Pop3Mailbox::kLongestMessage);
    const auto skip = [&](int message, const std::string& why) {
        const std::string line = "Message " + std::to_string(message) + " " + why + "; it is left on the server";
        AppendSessionLog(workingFolder + "pop3.log", line);
        caption(line);
    };
    // Numbers above 32767 are not looked at in this run.
    for (int i = 1; i <= total && i <= 32767; ++i) {
        // A size of -1 means the request failed; a listing that could not be read gives 0 and goes
        // on to Retrieve, where the limit is enforced again.
        const long size = box.GetMsgSize(i);
        if (size == -1 || box.GetMsgId(i).empty())
            return saved;
        if (static_cast<unsigned long>(size) > Pop3Mailbox::kLongestMessage) {
            skip(i, "is listed at " + std::to_string(size) + " bytes, more than " + longest);
            continue;
        }
        // tooLong has to start out false, as Retrieve sets it only when its request fails. Such a
        // message also comes back empty, so it is tested before the check for empty text, which
        // would end the run.
        bool tooLong = false;
        const std::string text = box.Retrieve(i, Pop3Mailbox::kLongestMessage, &tooLong);
        if (tooLong) {
            // The transfer was cut off, and the session with it: a new one deletes again what this one
            // had deleted, and the fetch goes on after the message.
            skip(i, "ran past " + longest + " bytes as it came in");
            if (box.ConnectServer(server, user, password) != 0)
                return saved;
            // If 1 and 2 were deleted and 3 ran too long, 1 and 2 are deleted again here and the
            // loop goes on with 4.
            for (const int d : deleted)
                if (box.Delete(d) != 0)
                    return saved;
            continue;
        }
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
        if (box.Delete(i) != 0)
            return saved;
        deleted.push_back(i);
    }
    caption("Disconnecting....");
    box.Quit();
    return saved;
}

} // namespace common
