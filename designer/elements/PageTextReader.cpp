// Rebuilding a page from page text: the header, then the elements kind by kind. The text is cut into
// its tags once; every look-up afterwards reads the first occurrence, as a search from the start would.
#include "common/page/Engine.h"
#include "designer/elements/ActivePage.h"

#include "common/FileWrite.h"
#include "common/TagText.h"
#include "common/Text.h"
#include "common/ValueRules.h"
#include "common/WorkingFolder.h"

#include <QFile>

namespace designer {
namespace {

namespace pg = common::page;
using common::page::TagIndex;

} // namespace

void ActivePage::Retrieve(int iPage, const std::string& strXML, const std::string& strPaste) {
    std::string source;
    if (strXML.empty()) {
        surface_.hide();
        const std::string text = document_.Pages().Item(iPage).PageText();
        ControlData = text;
        SetWidth(common::StrictInt32(common::GetValue("WIDTH", text)));
        SetHeight(common::StrictInt32(common::GetValue("HEIGHT", text)));
        SetBackColor(common::StrictInt32(common::GetValue("BACK_COLOR", text)));
        BackImage = common::GetValue("BACK_IMAGE", text);
        Sec508Refs = common::GetValue("SEC_508_REFS", text);
        PageTitle = common::GetValue("PAGE_TITLE", text);
        const std::string addPage = common::GetValue("IS_ADD_PAGE", text);
        if (!addPage.empty())
            isAddPage_ = common::StrictBoolean(addPage);
        if (!BackImage.empty()) {
            const std::string path = common::WorkingFolder() + "PageBackImage.bmp";
            common::TryWriteFileAtomically(path, BackImage + "\r\n");
            surface_.LoadPicture(path);
        }
        PageNumber = iPage;
        source = common::GetValue("CONTROLS", text);
    } else {
        source = common::GetFileData(strXML);
        if (!common::GetValue("WIDTH", source).empty()) {
            SetWidth(common::StrictInt32(common::GetValue("WIDTH", source)));
            SetHeight(common::StrictInt32(common::GetValue("HEIGHT", source)));
            SetBackColor(common::StrictInt32(common::GetValue("BACK_COLOR", source)));
            BackImage = common::GetValue("BACK_IMAGE", source);
            if (!BackImage.empty()) {
                const std::string path = common::WorkingFolder() + "PageBackImage.bmp";
                common::TryWriteFileAtomically(path, BackImage + "\r\n");
                surface_.LoadPicture(path);
            }
        }
    }
    ControlData = source;
    const bool paste = !strPaste.empty();
    if (paste)
        ShiftDown = true;
    ReadEntries(ControlData, paste);
    surface_.show();
    Progress(100);
}

void ActivePage::ReadEntries(const std::string& source, bool paste) {
    const TagIndex page(source);
    designer::PageControls& pc = *controls_;
    frmDesign& s = surface_;
    auto select = [&](const char* kind, int index) {
        if (paste && session_.selectPasted)
            session_.selectPasted(kind, index);
    };
    auto tabLine = [&](long long tab, const char* array, int index) {
        tabList_ += std::to_string(tab) + "|" + array + "|" + std::to_string(index) + "\r\n";
    };
    // Reads entries kind_1, kind_2, ... up to the first that is missing or empty, and calls `make` with
    // each one's values and its tags. A value that does not convert ends the rebuild.
    auto each = [&](pg::Kind kind, int progress, auto make) {
        Progress(progress);
        const std::string block(pg::Facts(kind).block);
        for (int n = 1;; ++n) {
            const std::string_view text = page.Value(block + "_" + std::to_string(n));
            if (text.empty())
                return;
            pg::ReadOutcome read = pg::ReadEntry(kind, text);
            if (read.problem)
                throw common::ValueError(read.problem->message);
            std::visit(
                [&](auto& values) {
                    if constexpr (std::is_invocable_v<decltype(make)&, int, decltype(values), const TagIndex&>)
                        make(n, values, TagIndex(text));
                },
                read.values);
        }
    };
    // A pasted element's place must be a number through and through.
    auto placeOfPaste = [&](const TagIndex& e, const char* x, const char* y) {
        if (paste) {
            common::StrictSingle(e.Value(x));
            common::StrictSingle(e.Value(y));
        }
    };

    each(pg::Kind::StraightLine, 10, [&](int n, pg::StraightLineValues& v, const TagIndex& e) {
        v.BorderColor = e.Value("BorderColor"); // as written: a colour that is no number gives no element
        StraightLine* made = pc.StraightLines().Add(n, v);
        placeOfPaste(e, "X1", "Y1");
        if (paste && made)
            select("StraightLine", made->vbIndex());
    });
    each(pg::Kind::ArtShape, 20, [&](int n, pg::ArtShapeValues& v, const TagIndex& e) {
        v.Shape = static_cast<short>(v.Shape); // the shape number is kept in 16 bits
        ArtShape* made = pc.ArtShapes().Add(n, v);
        placeOfPaste(e, "Left", "Top");
        if (paste)
            select("ArtShape", made->vbIndex());
    });
    each(pg::Kind::Bitmap, 30, [&](int n, pg::BitmapValues& v, const TagIndex&) {
        Bitmap* made = pc.Bitmaps().Add(n, v);
        select("Bitmap", made ? made->vbIndex() : s.pic().UBound());
    });
    each(pg::Kind::DropDownBox, 40, [&](int n, pg::DropDownBoxValues& v, const TagIndex&) {
        (void)common::RoundedInt16(v.SelectValue); // a default item that is no 16-bit number ends the rebuild
        DropDownBox* made = pc.DropDownBoxes().Add(n, v);
        const int index = made ? made->vbIndex() : s.cbo().UBound();
        tabLine(v.TabIndex, "cbo", index);
        select("DropDownBox", index);
    });
    each(pg::Kind::AudioSignBox, 45, [&](int n, pg::AudioSignBoxValues& v, const TagIndex&) {
        AudioSignBox* made = pc.AudioSignBoxes().Add(n, v);
        const int index = made ? made->vbIndex() : s.sgn().UBound();
        tabLine(v.TabIndex, "sgn", index);
        select("AudioSignBox", index);
    });
    each(pg::Kind::LabelBox, 50, [&](int n, pg::LabelBoxValues& v, const TagIndex&) {
        LabelBox* made = pc.LabelBoxes().Add(n, v);
        select("LabelBox", made ? made->vbIndex() : s.lab().UBound());
    });
    each(pg::Kind::GridBox, 55, [&](int n, pg::GridBoxValues& v, const TagIndex&) {
        GridBox* made = pc.GridBoxes().Add(n, v);
        select("GridBox", made ? made->vbIndex() : s.grd().UBound());
    });
    each(pg::Kind::PushButton, 60, [&](int n, pg::PushButtonValues& v, const TagIndex&) {
        PushButton* made = pc.PushButtons().Add(n, v);
        const int index = made ? made->vbIndex() : s.cmd().UBound();
        tabLine(v.TabIndex, "cmd", index);
        select("PushButton", index);
    });
    each(pg::Kind::CheckBox, 70, [&](int n, pg::CheckBoxValues& v, const TagIndex&) {
        CheckBox* made = pc.CheckBoxes().Add(n, v);
        const int index = made ? made->vbIndex() : s.chk().UBound();
        tabLine(v.TabIndex, "chk", index);
        select("CheckBox", index);
    });
    each(pg::Kind::TextBox, 80, [&](int n, pg::TextBoxValues& v, const TagIndex& e) {
        TextBox* made = pc.TextBoxes().Add(n, v);
        const int index = made ? made->vbIndex() : s.txt().UBound();
        tabLine(v.TabIndex, "txt", index);
        placeOfPaste(e, "Left", "Top");
        select("TextBox", index);
    });
    each(pg::Kind::RichTextBox, 90, [&](int n, pg::RichTextBoxValues& v, const TagIndex& e) {
        v.BackColor = e.Value("BackColor"); // as written: a colour that is no number gives no element
        RichTextBox* made = pc.RichTextBoxes().Add(n, v);
        select("RichTextBox", made ? made->vbIndex() : s.rtb().UBound());
    });
    each(pg::Kind::FreeLine, 95, [&](int, const pg::FreeLineValues& r, const TagIndex&) {
        pc.FreeLines().Add(r);
    });
}

} // namespace designer
