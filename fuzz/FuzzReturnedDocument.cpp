#include "fuzz/Harnesses.h"

#include "processor/DocumentReader.h"
#include "processor/PasswordList.h"

#include "common/Container.h"
#include "common/Crypto.h"
#include "common/TagText.h"

#include <fstream>

namespace fuzz {

int FuzzReturnedDocument(const std::uint8_t* data, std::size_t size) {
    QuietDialogs quiet;
    UseSuiteKeys();
    const std::string& folder = ScratchFolder();
    const std::string body = SealPageSizeList(Bytes(data, size));

    // The marker names the configuration the header names, so that the reading goes past that check.
    std::string marker;
    try {
        marker = common::FormMarker("3.1", false, common::GetValue("WORKFLOW_NAME", body));
    } catch (const common::ContainerError&) {
        marker = common::FormMarker("3.1", false, "Survey");
    }
    const std::string path = folder + "Returned.kwf";
    {
        const std::string file =
            common::JoinContainer(marker, common::EncryptString(body, common::Keys().FormDocumentKey));
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(file.data(), static_cast<std::streamsize>(file.size()));
        if (!out)
            throw HarnessFailure("the returned document cannot be written in the scratch folder");
    }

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
