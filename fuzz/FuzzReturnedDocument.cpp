#include "fuzz/Harnesses.h"

#include "processor/DocumentReader.h"
#include "processor/PasswordList.h"

namespace fuzz {

int FuzzReturnedDocument(const std::uint8_t* data, std::size_t size) {
    QuietDialogs quiet;
    const std::string& folder = ScratchFolder();
    // The marker names the configuration the header names, so that the reading goes past that check.
    const std::string path = WriteScratchFile(
        "Returned.kwf", SealDocument(SealPageSizeList(Bytes(data, size)), common::ContainerKind::Form, false));

    processor::PasswordList passwords(folder);
    passwords.ListedConfigNames = "Survey|";
    passwords.ListedPasswords = "secret|";
    processor::ReturnedDocument doc;
    doc.file = "Returned.kwf";
    processor::ReadReturnedDocument(doc, path, passwords);
    (void)processor::GetPrimaryTable(doc.TableNameList(), doc.RowNumberList(), doc.databaseName);
    (void)doc.FieldNameList();
    (void)doc.FieldTypeList();
    (void)doc.ValueList();
    return 0;
}

} // namespace fuzz
