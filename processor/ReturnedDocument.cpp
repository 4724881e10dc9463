/*
 * One shared loop turns a chosen member of the fields, in their order, into a text; each public
 * method supplies only the choice.
 */
#include "processor/ReturnedDocument.h"

namespace processor {

namespace {
// The bar follows the last entry too: "A" and "B" give "A|B|", one empty value gives "|", no
// fields give "".
template <typename Get> std::string Join(const std::vector<Field>& fields, Get get) {
    std::string list;
    for (const Field& f : fields)
        list += get(f) + "|";
    return list;
}
} // namespace

std::string ReturnedDocument::FieldNameList() const {
    return Join(fields, [](const Field& f) { return f.name; });
}
std::string ReturnedDocument::TableNameList() const {
    return Join(fields, [](const Field& f) { return f.table; });
}
std::string ReturnedDocument::FieldTypeList() const {
    return Join(fields, [](const Field& f) { return f.type; });
}
std::string ReturnedDocument::RowNumberList() const {
    return Join(fields, [](const Field& f) { return f.row; });
}
std::string ReturnedDocument::ValueList() const {
    return Join(fields, [](const Field& f) { return f.value; });
}

} // namespace processor
