#include "fuzz/Harnesses.h"

#include "common/mail/MailMessage.h"
#include "common/text/SafeNames.h"

namespace fuzz {

int FuzzMailMessage(const std::uint8_t* data, std::size_t size) {
    QuietDialogs quiet;
    common::MailMessage message;
    message.Load(Bytes(data, size));
    // The name the first form attachment would be saved under stays one plain file name.
    const std::string name = common::SavedMailName(message.Date(), message.NamePart());
    if (name.empty() || name.find('/') != std::string::npos || name == "." || name == "..")
        throw HarnessFailure("a message gives the saved file the name \"" + name + "\"");
    for (int a = 1; a <= message.AttachmentCount(); ++a)
        if (common::HasFormExtension(message.AttachmentName(a)))
            (void)message.AttachmentData(a).size();
    (void)message.AttachmentData(0);
    (void)message.AttachmentData(message.AttachmentCount() + 1);
    return 0;
}

} // namespace fuzz
