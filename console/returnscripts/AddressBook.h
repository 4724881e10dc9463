#pragma once
// The address book's rows (MailingData) and the import of a "|"-delimited address file.
#include <stdexcept>
#include <string>
#include <vector>

namespace console::scripts {

struct AddressEntry {
    long long id = 0;
    std::string name, email, logon;
};

std::vector<AddressEntry> ListAddresses();
// Throws DatabaseError when the row is gone.
AddressEntry ReadAddress(long long id);
long long AddAddress();
void SaveAddress(const AddressEntry& entry);
void DeleteAddress(long long id);

// The header line names no NAME, EMAIL or LOGON_ID column.
class AddressHeaderError : public std::runtime_error {
public:
    AddressHeaderError() : std::runtime_error("header") {}
};

// Appends one row per non-empty line after the header, values bound as they stand, in one transaction.
// A line that cannot be read ends the import with an error, and the rows before it stay stored.
// Returns the number of rows added.
int ImportAddresses(const std::string& fileText);

std::string AddressHeaderMessage();
std::string AddressInstructions();

} // namespace console::scripts
