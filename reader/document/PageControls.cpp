/*
 * Finds a page's elements by control index or by field name, and adds new ones to the collection
 * that WithCollection picks for their kind. Name lookups go through a hash of folded names that
 * IndexFields fills from the drop-down, text and check boxes. FieldsNamed compares the revisions
 * of those three collections with the ones noted at the last fill, and fills the hash again when
 * one differs.
 */
#include "reader/document/PageControls.h"

#include <algorithm>
#include <iterator>
#include <optional>
#include <type_traits>
#include <variant>

namespace reader {

namespace {

// Folds each code unit as a case-insensitive comparison does; both halves of a surrogate pair fold
// to one mark, so names that compare equal always share a key.
QString FoldKey(const QString& name) {
    QString key(name.size(), Qt::Uninitialized);
    QChar* out = key.data();
    for (QChar c : name)
        *out++ = c.isSurrogate() ? QChar(0xFFFD) : c.toCaseFolded();
    return key;
}

// Runs on past a match, so among the indexes 4, 7, 4 a search for 4 gives position 3.
template <class C> int Find(C& collection, int index) {
    int found = 0;
    for (int i = 1; i <= collection.Count(); ++i)
        if (collection.Item(i)->vbIndex == index)
            found = i;
    return found;
}

} // namespace

int PageControls::GetNewCollNum(common::page::Kind kind, int index) {
    int found = 0;
    WithCollection(kind, [&](auto& collection) {
        if constexpr (std::is_same_v<std::decay_t<decltype(collection)>, reader::FreeLines>) {
            // A free line is found by its first segment.
            for (int i = 1; i <= collection.Count(); ++i)
                if (collection.Item(i)->values.FirstSegment == index)
                    found = i;
        } else {
            found = Find(collection, index);
        }
    });
    return found;
}

void PageControls::Add(int index, const common::page::Values& values) {
    WithCollection(common::page::KindOf(values), [&](auto& collection) {
        std::visit(
            [&](const auto& v) {
                // The visit is compiled for each type of values against the collection at hand;
                // the test lets pairs without a fitting Add compile, and for them nothing is
                // added.
                if constexpr (requires { collection.Add(index, v); })
                    collection.Add(index, v);
            },
            values);
    });
}

const NamedFields& PageControls::FieldsNamed(const QString& name) {
    const unsigned long revisions[3] = {DropDownBoxes().Revision(), TextBoxes().Revision(),
                                        CheckBoxes().Revision()};
    if (!indexed_ || !std::equal(std::begin(revisions), std::end(revisions), std::begin(indexedRevisions_)))
        IndexFields();
    // The result refers into the hash or to this shared empty entry; a reference into the hash
    // does not outlast the next refill.
    static const NamedFields none;
    const auto found = fieldIndex_.constFind(FoldKey(name));
    return found == fieldIndex_.cend() ? none : *found;
}

void PageControls::IndexFields() {
    fieldIndex_.clear();
    for (auto& e : DropDownBoxes())
        fieldIndex_[FoldKey(QString::fromStdString(e->values.FieldName))].DropDowns.push_back(e.get());
    // The name is taken from the control here, so a text box without one is left out.
    for (auto& e : TextBoxes())
        if (e->vbControl)
            fieldIndex_[FoldKey(e->vbControl->FieldName())].Texts.push_back(e.get());
    for (auto& e : CheckBoxes())
        fieldIndex_[FoldKey(QString::fromStdString(e->values.FieldName))].Checks.push_back(e.get());
    // The slots follow the order in which FieldsNamed lists the revisions, since it compares them
    // one by one.
    indexedRevisions_[0] = DropDownBoxes().Revision();
    indexedRevisions_[1] = TextBoxes().Revision();
    indexedRevisions_[2] = CheckBoxes().Revision();
    indexed_ = true;
}

} // namespace reader
