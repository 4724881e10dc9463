#include "reader/document/PageControls.h"

#include <algorithm>
#include <iterator>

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

template <class C> int Find(C& collection, int index) {
    int found = 0;
    for (int i = 1; i <= collection.Count(); ++i)
        if (collection.Item(i)->vbIndex == index)
            found = i;
    return found;
}

} // namespace

int PageControls::GetNewCollNum(const std::string& kind, int index) {
    if (kind == "GridBox")
        return Find(GridBoxes(), index);
    if (kind == "StraightLine")
        return Find(StraightLines(), index);
    if (kind == "ArtShape")
        return Find(ArtShapes(), index);
    if (kind == "TextBox")
        return Find(TextBoxes(), index);
    if (kind == "LabelBox")
        return Find(LabelBoxes(), index);
    if (kind == "PushButton")
        return Find(PushButtons(), index);
    if (kind == "CheckBox")
        return Find(CheckBoxes(), index);
    if (kind == "DropDownBox")
        return Find(DropDownBoxes(), index);
    if (kind == "AudioSignBox")
        return Find(AudioSignBoxes(), index);
    if (kind == "RichTextBox")
        return Find(RichTextBoxes(), index);
    if (kind == "Bitmap")
        return Find(Bitmaps(), index);
    if (kind == "FreeLine") {
        int found = 0;
        for (int i = 1; i <= FreeLines().Count(); ++i)
            if (FreeLines().Item(i)->values.FirstSegment == index)
                found = i;
        return found;
    }
    return 0;
}

const NamedFields& PageControls::FieldsNamed(const QString& name) {
    const unsigned long revisions[3] = {DropDownBoxes().Revision(), TextBoxes().Revision(),
                                        CheckBoxes().Revision()};
    if (!indexed_ || !std::equal(std::begin(revisions), std::end(revisions), std::begin(indexedRevisions_)))
        IndexFields();
    static const NamedFields none;
    const auto found = fieldIndex_.constFind(FoldKey(name));
    return found == fieldIndex_.cend() ? none : *found;
}

void PageControls::IndexFields() {
    fieldIndex_.clear();
    for (auto& e : DropDownBoxes())
        fieldIndex_[FoldKey(QString::fromStdString(e->values.FieldName))].DropDowns.push_back(e.get());
    for (auto& e : TextBoxes())
        if (e->vbControl)
            fieldIndex_[FoldKey(e->vbControl->FieldName())].Texts.push_back(e.get());
    for (auto& e : CheckBoxes())
        fieldIndex_[FoldKey(QString::fromStdString(e->values.FieldName))].Checks.push_back(e.get());
    indexedRevisions_[0] = DropDownBoxes().Revision();
    indexedRevisions_[1] = TextBoxes().Revision();
    indexedRevisions_[2] = CheckBoxes().Revision();
    indexed_ = true;
}

} // namespace reader
