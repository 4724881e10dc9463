#pragma once
// A received mail message taken apart: its date, a text for the saved file's name and its attachments.
#include <string>
#include <vector>

namespace common {

class MailMessage {
public:
    void Load(const std::string& text);
    const std::string& Date() const { return date_; }
    // The sender's mailbox name, reduced to a file-name-safe text.
    std::string NamePart() const;
    int AttachmentCount() const { return static_cast<int>(attachments_.size()); }
    std::string AttachmentName(int number) const; // 1 and up
    const std::string& AttachmentData(int number) const;

private:
    struct Attachment {
        std::string name;
        std::string data;
    };
    void ReadPart(const std::string& part, int depth);
    std::string date_, from_;
    std::vector<Attachment> attachments_;
};

// "yyyymmdd" + namePart + "hhnnss" + ".kwf" from an RFC 2822 date; empty date parts when unreadable.
std::string SavedMailName(const std::string& date, const std::string& namePart);

} // namespace common
