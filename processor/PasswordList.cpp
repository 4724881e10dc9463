/*
 * Keeps configuration names and form passwords as two parallel texts and stores them as one
 * encrypted text between DATA tags. GetPasswordList splits that text at its first line break,
 * LookUpPassword pairs the entries by position, and SaveAndEncrypt joins the two again.
 * unreadable_ carries a failed reading over to the next save.
 */
#include "processor/PasswordList.h"

#include "common/crypto/Crypto.h"
#include "common/Errors.h"
#include "common/system/FileWrite.h"
#include "common/Log.h"
#include "common/text/TagText.h"
#include "common/text/Text.h"

#include <QFile>
#include <filesystem>

namespace processor {

PasswordList::PasswordList(std::string folder) : folder_(std::move(folder)) {}

// A missing file returns false and leaves the lists and the flag as they were. An empty list and
// an unreadable file also return false, but clear both lists; FileUnreadable tells these two
// apart.
bool PasswordList::GetPasswordList() {
    if (!std::filesystem::exists(FilePath()))
        return false;
    const std::string plain =
        common::DecryptString(common::GetFileData(FilePath()), common::Keys().PasswordListKey);
    const std::string data = common::GetValue("DATA", plain);
    const std::size_t seam = data.find("\r\n");
    if (data.find('|') == std::string::npos || seam == std::string::npos) {
        ListedConfigNames.clear();
        ListedPasswords.clear();
        // An empty list is written as "<DATA>" CR LF "</DATA>"; anything else is a file we cannot read.
        unreadable_ = plain.find("<DATA>\r\n</DATA>") != 0;
        if (unreadable_)
            common::AppendSessionLog(folder_ + "SysLogSW.log",
                                     "The form-password list DataFile.dat could not be read");
        return false;
    }
    // From "A|B|" CR LF "p|q|" the names become "A|B|" and the passwords "p|q|".
    std::string names = data.substr(0, seam), passwords = data.substr(seam + 2);
    if (SplitBars(names).size() != SplitBars(passwords).size()) {
        ListedConfigNames.clear();
        ListedPasswords.clear();
        unreadable_ = true;
        common::AppendSessionLog(folder_ + "SysLogSW.log",
                                 "The form-password list DataFile.dat does not pair up");
        return false;
    }
    ListedConfigNames = std::move(names);
    ListedPasswords = std::move(passwords);
    unreadable_ = false;
    return true;
}

std::string PasswordList::LookUpPassword(const std::string& configurationName) const {
    const auto names = SplitBars(ListedConfigNames);
    const auto passwords = SplitBars(ListedPasswords);
    const std::string wanted = common::Lower(configurationName);
    std::string result;
    // Runs to the end without a break so that a later duplicate wins. The piece after the closing
    // bar is no entry and is left out.
    for (std::size_t i = 0; i + 1 < names.size(); ++i)
        if (common::Lower(names[i]) == wanted && i < passwords.size())
            result = passwords[i];
    return result;
}

bool PasswordList::SaveAndEncrypt() {
    try {
        if (unreadable_ && std::filesystem::exists(FilePath())) {
            // Keep the unreadable file: it may still open under another key.
            std::string kept = folder_ + "DataFile.unreadable.dat";
            for (int n = 1; std::filesystem::exists(kept); ++n)
                kept = folder_ + "DataFile.unreadable_" + std::to_string(n) + ".dat";
            // A failed rename throws, so the write below is not reached and the flag stays set for
            // the next save.
            std::filesystem::rename(FilePath(), kept);
            common::AppendSessionLog(folder_ + "SysLogSW.log",
                                     "The unreadable form-password list was kept as " + kept);
            unreadable_ = false;
        }
        // With both lists empty this gives exactly the text that GetPasswordList accepts as an
        // empty list.
        const std::string plain = "<DATA>" + ListedConfigNames + "\r\n" + ListedPasswords + "</DATA>";
        const std::string cipher = common::EncryptString(plain, common::Keys().PasswordListKey) + "\r\n";
        if (!common::TryWriteFileAtomically(FilePath(), cipher))
            throw std::runtime_error("The form-password list could not be written to " + FilePath());
        return true;
    } catch (const std::exception& e) {
        common::ReportError("SaveAndEncrypt", e.what());
        return false;
    }
}

} // namespace processor
