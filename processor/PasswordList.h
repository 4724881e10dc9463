#pragma once
// The list of configuration names and the passwords of their protected forms, kept in DataFile.dat of
// the working folder, encrypted under the password-list key.
#include "common/text/Text.h"

#include <string>
#include <vector>

namespace processor {

class PasswordList {
public:
    explicit PasswordList(std::string folder); // the working folder, with a trailing "/"

    // Reads DataFile.dat; true when it held at least one entry. A file that cannot be read is kept
    // aside at the next save rather than overwritten.
    bool GetPasswordList();
    // The password of the configuration (names compared without case; the last match wins).
    std::string LookUpPassword(const std::string& configurationName) const;
    // Writes the file from the two lists; false (reported) when it could not be written.
    bool SaveAndEncrypt();

    // "|"-terminated lists; entry i of one pairs with entry i of the other.
    std::string ListedConfigNames;
    std::string ListedPasswords;

    std::string FilePath() const { return folder_ + "DataFile.dat"; }
    bool FileUnreadable() const { return unreadable_; }

private:
    std::string folder_;
    bool unreadable_ = false;
};

using common::SplitBars;

} // namespace processor
