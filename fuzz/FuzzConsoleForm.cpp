#include "fuzz/Harnesses.h"

#include "console/core/FormReader.h"

#include <stdexcept>

namespace fuzz {

int FuzzConsoleForm(const std::uint8_t* data, std::size_t size) {
    QuietDialogs quiet;
    const Sealed in = ReadSealed(data, size);
    const std::string path = WriteScratchFile(
        "Form.kwf", SealDocument(in.body, common::ContainerKind::Form, in.passwordProtected));

    console::ClearFieldLists();
    console::Reader.PageSizeList.clear();
    try {
        console::GetWholeDocument(path);
        console::LoadDocHeaderData();
        console::ReadDocumentPages();
    } catch (const std::runtime_error&) {
        return 0; // the reader's refusal of a header or size list that is no number
    }
    // Entry k of every list belongs to one field.
    const std::size_t fields = common::SplitBarList(console::FieldNameList()).size();
    for (const std::string& list : {console::TableNameList(), console::RowNumberList(),
                                    console::FieldTypeList(), console::FieldWidthList()})
        if (common::SplitBarList(list).size() != fields)
            throw HarnessFailure("the field lists of the console's reader differ in length");
    console::ClearFieldLists();
    return 0;
}

} // namespace fuzz
