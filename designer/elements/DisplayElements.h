#pragma once
// The elements that show without taking data: label boxes, push buttons, pictures and rich text.
#include "designer/elements/BoundCollection.h"
#include "designer/elements/FreshValues.h"
#include "designer/elements/ButtonControls.h"
#include "designer/elements/FieldControls.h"
#include "designer/elements/KindElement.h"
#include "designer/elements/SurfaceControls.h"

#include <optional>
#include <string>

namespace designer {

class LabelBox : public KindElement<LabelBox, common::page::Kind::LabelBox, AXLabel> {
public:
    using KindElement::KindElement;
    ~LabelBox() override;
};
using LabelBoxes = BoundCollection<LabelBox>;

class PushButton : public KindElement<PushButton, common::page::Kind::PushButton, AXButton> {
public:
    using KindElement::KindElement;
    ~PushButton() override;
};
using PushButtons = BoundCollection<PushButton>;

// --- Bitmap ---------------------------------------------------------------------------------------

class Bitmap : public KindElement<Bitmap, common::page::Kind::Bitmap, ImageControl> {
public:
    using KindElement::KindElement;

    // The picture file's bytes, one character per byte.
    const std::string& Data() const { return Values().Data; }
    void SetData(std::string v) { Values().Data = std::move(v); }
    const std::string& Caption() const { return Values().Caption; }
    void SetCaption(std::string v) { Values().Caption = std::move(v); }
    ~Bitmap() override;
    bool IsVisible() const { return Values().IsVisible; }
    void SetIsVisible(bool v) { Values().IsVisible = v; }
    const std::string& PictureFile() const { return Values().ImageFile; }
    // Reads the file into Data and shows it; a file that gives no storable picture changes nothing.
    void SetPictureFile(const std::string& path);
    // Only records the name (a rebuild keeps the name it had).
    void KeepPictureFile(std::string path) { Values().ImageFile = std::move(path); }
};

// A new picture comes from its values' bytes, the signature picture or a file the author picks.
class Bitmaps : public BoundCollection<Bitmap> {
public:
    using BoundCollection::BoundCollection;
    Bitmap* Add(int iArray, const BitmapValues& v, const std::string& sKey = {});
    Bitmap* ReAdd(int iArray, std::string data, bool isVisible, const std::string& sKey = {});
};

// Picture bytes that a page text can hold: bytes that would contain their own closing tag are saved
// again as a bitmap; std::nullopt, after telling the author, when the picture cannot be stored.
std::optional<std::string> StorablePictureBytes(const std::string& bytes);

// --- Rich text box --------------------------------------------------------------------------------

class RichTextBox : public KindElement<RichTextBox, common::page::Kind::RichTextBox, RichTextControl> {
public:
    using KindElement::KindElement;

    ~RichTextBox() override;
    std::string TextFile;
    bool IsVisible() const { return Values().IsVisible; }
    void SetIsVisible(bool v) { Values().IsVisible = v; }
};

// A new rich text box lies under the others; without text of its own it asks for a file.
class RichTextBoxes : public BoundCollection<RichTextBox> {
public:
    using BoundCollection::BoundCollection;
    RichTextBox* Add(int iArray, const RichTextBoxValues& v, const std::string& sKey = {});
    RichTextBox* ReAdd(int iArray, bool isVisible, const std::string& sKey = {});
};

// The values a newly drawn element of each kind starts with (see FreshValues.h).
void Fresh(LabelBoxValues& v, const DrawnDrag& drag, const InsertionFacts& facts);
void Fresh(PushButtonValues& v, const DrawnDrag& drag, const InsertionFacts& facts);
void Fresh(BitmapValues& v, const DrawnDrag& drag, const InsertionFacts& facts);
void Fresh(RichTextBoxValues& v, const DrawnDrag& drag, const InsertionFacts& facts);

// What each control holds of its own that its element takes back (see TakeBack.h).
void TakeBack(LabelBox& e, const AXLabel& c);
void TakeBack(PushButton& e, const AXButton& c);
void TakeBack(Bitmap& e, const ImageControl& c);
void TakeBack(RichTextBox& e, const RichTextControl& c);

// Each kind's collection.
template <> struct KindCollectionOf<common::page::Kind::LabelBox> : std::type_identity<LabelBoxes> {};
template <> struct KindCollectionOf<common::page::Kind::PushButton> : std::type_identity<PushButtons> {};
template <> struct KindCollectionOf<common::page::Kind::Bitmap> : std::type_identity<Bitmaps> {};
template <> struct KindCollectionOf<common::page::Kind::RichTextBox> : std::type_identity<RichTextBoxes> {};

// Made with each kind's own steps in its source.
extern template class KindElement<LabelBox, common::page::Kind::LabelBox, AXLabel>;
extern template class KindElement<PushButton, common::page::Kind::PushButton, AXButton>;
extern template class KindElement<Bitmap, common::page::Kind::Bitmap, ImageControl>;
extern template class KindElement<RichTextBox, common::page::Kind::RichTextBox, RichTextControl>;

} // namespace designer
