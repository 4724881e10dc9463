/*
 * Shows labels, push buttons, pictures and rich text boxes on the design surface and takes what
 * their controls hold back into the elements' values. Adding a picture or a rich text box runs a
 * callback inside AddControl, which shows the values, finds the content (asking for a file when
 * there is none) and ends with TakeBack. An exception that leaves the callback unloads the new
 * control and gives no element. For property rows, OwnRows alters what is displayed and TakeOwnRow
 * takes an edit, returning whether the row was its own.
 */
#include "designer/elements/DisplayElements.h"

#include "designer/elements/KindSteps.h"
#include "designer/elements/TakeBackSteps.h"

#include "common/dialogs/Dialogs.h"
#include "common/Errors.h"
#include "common/text/TagText.h"
#include "common/text/Text.h"
#include "common/text/ValueRules.h"
#include "common/text/WorkingFolder.h"

#include <algorithm>
#include <cctype>

#include <QBuffer>
#include <QFileInfo>
#include <QImage>
#include <cmath>
#include <stdexcept>

namespace designer {
namespace {

using common::FirstCharInt16;

// True for an empty string as well as for one of spaces only, as both give npos; a tab counts as
// content.
bool Blank(const std::string& v) {
    return v.find_first_not_of(' ') == std::string::npos;
}

// Gives an empty string when the image cannot be written in `format`. `bytes` is declared before
// the buffer that writes into it, so it outlives the buffer.
std::string Encoded(const QImage& image, const char* format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, format))
        return {};
    // The size is passed because image data contains zero bytes, at which a plain C string would
    // end.
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

} // namespace

// Bytes without the closing Data tag come back unchanged and undecoded, even when empty or not a
// picture. Bytes that contain it are decoded and written again as BMP, then as PNG, and the first
// result free of the tag is used. If neither works the user is told, and the caller gets nullopt.
std::optional<std::string> StorablePictureBytes(const std::string& bytes) {
    static const std::string kClosing = "</Data>";
    if (bytes.find(kClosing) == std::string::npos)
        return bytes;
    QImage image;
    if (image.loadFromData(reinterpret_cast<const uchar*>(bytes.data()), static_cast<int>(bytes.size())))
        for (const char* format : {"BMP", "PNG"}) {
            // The pixels stay while the bytes differ: BMP drops text stored beside the picture,
            // and PNG compresses pixels that happen to spell the tag.
            std::string again = Encoded(image, format);
            if (!again.empty() && again.find(kClosing) == std::string::npos)
                return again;
        }
    common::MsgBox("This picture cannot be kept in the page. Please choose another picture.",
                   common::MsgButtons::OK, common::MsgIcon::Information, "Picture not loaded");
    return std::nullopt;
}

// --- Label box ------------------------------------------------------------------------------------

LabelBox::~LabelBox() {
    // The control may still be bound to this element's values. It must let go here, while they
    // exist, because members and bases are destroyed after this body.
    LetGoOfControl(*this);
}

void Show(AXLabel& c, const LabelBoxValues& v, LabelBox& e) {
    ShowBound(c, v, e);
}

// The back style row shows the appearance.
auto OwnRows(LabelBox& e) {
    // The returned function holds `e` by reference, so it must not be used after the element is
    // gone.
    return [&e](common::page::Row& row) {
        if (row.name == "BackStyle")
            row.value = std::to_string(e.Values().Appearance);
    };
}

// The back style row sets the appearance.
bool TakeOwnRow(LabelBox&, AXLabel& c, const std::string& n, const std::string& v) {
    if (n != "BackStyle")
        return false;
    // A blank value changes nothing, yet the row still counts as handled.
    if (!Blank(v))
        c.SetAppearance(FirstCharInt16(v));
    return true;
}

// --- Push button ----------------------------------------------------------------------------------

PushButton::~PushButton() {
    LetGoOfControl(*this);
}

void Show(AXButton& c, const PushButtonValues& v, PushButton& e) {
    ShowBound(c, v, e);
}

// --- Bitmap ---------------------------------------------------------------------------------------

Bitmap::~Bitmap() {
    LetGoOfControl(*this);
}

void Bitmap::SetPictureFile(const std::string& path) {
    const std::optional<std::string> bytes = StorablePictureBytes(common::GetFileData(path));
    ImageControl* c = host_.Surface().pic().Find(vbIndex());
    if (!bytes || !c)
        return;
    // The shown picture, Data and PictureFile change together or not at all.
    QImage probe;
    // StorablePictureBytes passes untagged bytes undecoded, so a file that is no picture is caught
    // here, before anything is changed. Empty data skips the test and goes on to clear the
    // picture.
    if (!bytes->empty() &&
        !probe.loadFromData(reinterpret_cast<const uchar*>(bytes->data()), static_cast<int>(bytes->size())))
        return;
    Values().ImageFile = path;
    Values().Data = *bytes;
    if (bytes->empty())
        c->ClearPicture();
    else
        c->LoadPicture(*bytes);
}

void Show(ImageControl& c, const BitmapValues& v, Bitmap& e) {
    ShowBound(c, v, e);
}

// The picture comes from the values' data, else from the signature image when the host is placing
// a signature, else from a file the user picks. When no file is picked, the bitmap is still added,
// without a picture.
Bitmap* Bitmaps::Add(int iArray, const BitmapValues& v, const std::string& sKey) {
    std::string data = v.Data;
    std::string pictureName = v.ImageFile;
    const bool signature = host_.PlacesSignature() && data.empty();
    if (signature) {
        pictureName = host_.GraphicsFolder() + "Signatures/Signa171x34.bmp";
        data = common::GetFileData(pictureName);
    }
    // Recorded before the control is loaded, so it holds even if no element results.
    host_.SetLastBitmapPosition(v.Left, v.Top);
    return AddControl(iArray, sKey, [&](ImageControl& c, Bitmap& e) {
        std::string chosen;
        bool asked = false;
        if (data.find_first_not_of(" ") == std::string::npos) {
            asked = true;
            const std::optional<QString> file = common::OpenFileDialog(
                "Please select an image", QString::fromStdString(host_.GraphicsFolder()),
                "Picture Files (*.bmp);;All Files (*.*)");
            if (file) {
                chosen = file->toStdString();
                // Asterisks go before the file is looked for: a typed "*.bmp" becomes ".bmp",
                // which counts only if such a file exists.
                chosen.erase(std::remove(chosen.begin(), chosen.end(), '*'), chosen.end());
            }
            if (!chosen.empty() && QFileInfo::exists(QString::fromStdString(chosen))) {
                const std::optional<std::string> bytes = StorablePictureBytes(common::GetFileData(chosen));
                // The throw makes AddControl unload the control and return null.
                if (!bytes || !c.LoadPicture(*bytes))
                    throw std::runtime_error("Invalid picture");
                data = *bytes;
            } else {
                // With the name cleared, a cancelled dialog or a missing file leaves no false
                // picture path behind.
                chosen.clear();
            }
        } else {
            const std::optional<std::string> bytes = StorablePictureBytes(data);
            if (!bytes)
                throw std::runtime_error("Invalid picture");
            data = *bytes;
            c.LoadPicture(data);
        }
        // `v` still carries the original name and data, so the final ones must be set after this
        // call.
        e.SetValues(v);
        // The picked name is kept only for index 0. With iArray 0 and "/a/b.bmp" picked, that path
        // is stored; with iArray 3, the name from `v` stays.
        e.KeepPictureFile(iArray == 0 && asked && !signature ? chosen : pictureName);
        e.SetvbControl(&c);
        Show(c, e.Values(), e);
        e.SetData(data);
        TakeBack(e, c);
    });
}

// Loads no control: the new element is put over the array member at iArray, and only its data and
// visibility are given here.
Bitmap* Bitmaps::ReAdd(int iArray, std::string data, bool isVisible, const std::string& sKey) {
    Bitmap& e = ReAddBound(iArray, sKey);
    e.SetData(std::move(data));
    e.SetIsVisible(isVisible);
    return &e;
}

// A picture file is taken only with a picture that it holds and the page can keep.
bool TakeOwnRow(Bitmap& e, ImageControl&, const std::string& n, const std::string& v) {
    if (n != "PictureFile")
        return false;
    // The result says that the row was recognised, not that the picture changed; a blank path or a
    // refused file keeps the old picture.
    if (!Blank(v))
        e.SetPictureFile(v);
    return true;
}

// --- Rich text box --------------------------------------------------------------------------------

RichTextBox::~RichTextBox() {
    LetGoOfControl(*this);
}

void Show(RichTextControl& c, const RichTextBoxValues& v, RichTextBox& e) {
    // Tested before binding, so a colour that is not a number leaves the control untouched. During
    // Add, the throw ends in a null result.
    if (!v.BackColor.IsNumber())
        throw std::invalid_argument("Type mismatch");
    ShowBound(c, v, e);
}

RichTextBox* RichTextBoxes::Add(int iArray, const RichTextBoxValues& v, const std::string& sKey) {
    // The closing false argument sends the new box behind the other controls instead of raising
    // it.
    return AddControl(
        iArray, sKey,
        [&](RichTextControl& c, RichTextBox& e) {
            Show(c, v, e);
            // Plain text goes in first, so it remains when there is no rich text and the dialog is
            // cancelled or its file refused.
            c.SetText(v.PlainText);
            if (!v.TextRTF.empty()) {
                c.SetTextRTF(v.TextRTF);
            } else {
                const std::optional<QString> file =
                    common::OpenFileDialog("", QString::fromStdString(common::WorkingFolder()),
                                           "Rich Text Files (*.rtf);;All Files (*.*)");
                const std::string path = file ? file->toStdString() : std::string();
                if (!path.empty() && QFileInfo::exists(QString::fromStdString(path))) {
                    // "Notes.RTF" gives "rtf" and is accepted. The size test keeps the unsigned
                    // subtraction from wrapping on paths shorter than three characters.
                    const std::string tail =
                        common::Lower(path.size() >= 3 ? path.substr(path.size() - 3) : path);
                    if (tail == "rtf") {
                        // A file that cannot be read keeps the box with its plain text, as a page load
                        // keeps what it had.
                        try {
                            c.SetTextRTF(common::GetFileData(path));
                        } catch (const std::exception& failure) {
                            // Caught here because AddControl would otherwise treat the failure as
                            // its own and unload the box.
                            common::ReportError("RichTextBoxes.Add", failure.what());
                        }
                    } else
                        common::MsgBox(
                            "Based on the selected file's extension, this is not a Rich Text file.",
                            common::MsgButtons::OK, common::MsgIcon::Information, "File cannot be loaded.");
                }
            }
            // Must come last, since it copies the text the editor holds by now into the element.
            TakeBack(e, c);
        },
        false);
}

RichTextBox* RichTextBoxes::ReAdd(int iArray, bool isVisible, const std::string& sKey) {
    RichTextBox& e = ReAddBound(iArray, sKey);
    e.SetIsVisible(isVisible);
    return &e;
}

auto OwnRows(RichTextBox& e) {
    return [&e](common::page::Row& row) {
        if (row.name == "TextFile") {
            row.note = "Contains the image file's name and path.";
            row.value = e.TextFile;
        }
    };
}

// The text file row sets the box's plain text, a cleared row included; the box's reader-only flag takes
// whatever reads as a truth.
bool TakeOwnRow(RichTextBox& e, RichTextControl& c, const std::string& n, const std::string& v) {
    // A blank "IsVisible" reaches the last branch and returns true with nothing changed, while a
    // row such as "Height" returns false there.
    if (n == "TextFile")
        c.SetText(v);
    else if (n == "IsVisible" && !Blank(v))
        e.SetIsVisible(common::ParseBoolean(v));
    else
        return n == "IsVisible";
    return true;
}

// Each kind's element, with the kind's own steps above.
template class KindElement<LabelBox, common::page::Kind::LabelBox, AXLabel>;
// OwnRows has a deduced return type, usable only after its body has been seen, so keep these
// instantiations below the steps.
template class KindElement<PushButton, common::page::Kind::PushButton, AXButton>;
template class KindElement<Bitmap, common::page::Kind::Bitmap, ImageControl>;
template class KindElement<RichTextBox, common::page::Kind::RichTextBox, RichTextControl>;

// --- What each control holds that its element takes back -----------------------------------------

// A label's face keeps its width's magnitude and its font size to four places.
void TakeBack(LabelBox& e, const AXLabel& c) {
    auto& v = e.Values();
    TakePlace(v, c);
    TakeFontSize(v, c);
}

void TakeBack(PushButton& e, const AXButton& c) {
    // Only the place is taken; the button's setters already write to the bound values.
    TakePlace(e.Values(), c);
}

void TakeBack(Bitmap& e, const ImageControl& c) {
    TakePlace(e.Values(), c);
}

// The box is an editor: its text is what a person typed or a file gave. Its appearance is its own,
// whatever the page gave.
void TakeBack(RichTextBox& e, const RichTextControl& c) {
    auto& v = e.Values();
    TakePlace(v, c);
    v.Appearance = c.Appearance;
    // Both forms are read from the editor, so the PlainText the page gave is replaced along with
    // its rich text.
    v.PlainText = c.Text();
    v.TextRTF = c.TextRTF();
}

// --- The values a newly drawn element starts with ---------------------------------------------------

void Fresh(LabelBoxValues& v, const DrawnDrag& d, const InsertionFacts& f) {
    FreshBox(v, DrawnRectangle(d));
    FreshFont(v);
    v.BorderStyle = 1;
    // Taking the page's colour lets a new label blend into its background.
    v.BackColor = f.pageColour;
    v.Appearance = 1;
}

void Fresh(PushButtonValues& v, const DrawnDrag& d, const InsertionFacts& f) {
    FreshBox(v, DrawnRectangle(d));
    FreshFont(v);
    v.BackColor = kButtonGrey;
    v.Appearance = 0;
    // Of the four kinds here, only the button is given a place in the tab order.
    v.TabIndex = f.nextTabOrder;
}

// The facts go unnamed because a picture needs none of them. No data is set either, so values that
// start empty make Bitmaps::Add ask for a file, unless a signature is being placed.
void Fresh(BitmapValues& v, const DrawnDrag& d, const InsertionFacts&) {
    FreshBox(v, DrawnRectangle(d));
}

// TextRTF is not set, so if it starts empty, RichTextBoxes::Add asks for a file.
void Fresh(RichTextBoxValues& v, const DrawnDrag& d, const InsertionFacts& f) {
    FreshBox(v, DrawnRectangle(d));
    v.BorderStyle = 1;
    v.BackColor = f.pageColour;
}

} // namespace designer
