// Writing the page on the surface as page text: the header, then one entry per element, kind by kind.
// The page model writes each element's values as its entry.
#include "designer/elements/ActivePage.h"
#include "designer/elements/TakeBack.h"

#include "common/TagText.h"
#include "common/Text.h"
#include "common/page/Engine.h"

namespace designer {
namespace {

namespace pg = common::page;

// Writes one entry per element; an element whose control is gone keeps only its Name line.
template <class Coll, class Control>
void Entries(std::string& out, pg::Kind kind, Coll& coll, ControlArray<Control>& array) {
    const pg::KindFacts& facts = pg::Facts(kind);
    int n = 0;
    for (auto& element : coll) {
        ++n;
        if (array.Find(element.vbIndex())) {
            pg::WriteEntry(out, element.Values(), n, pg::Program::Designer);
            continue;
        }
        const std::string name = std::string(facts.block) + "_" + std::to_string(n);
        out += "\t<" + name + ">\r\n";
        // A grid names itself among its cell lists, which a grid without its control cannot give.
        if (kind != pg::Kind::GridBox)
            common::AppendTagLine(out, "Name", facts.array, 2);
        out += "\t</" + name + ">\r\n";
    }
}

} // namespace

std::string ActivePage::PageText() {
    std::string out;
    out.reserve(4096);
    const auto line = [&](std::string_view tag, std::string_view value) {
        common::AppendTagLine(out, tag, value, 1);
    };
    out += "<PAGE_HEADER>\r\n";
    line("WIDTH", std::to_string(width_));
    line("HEIGHT", std::to_string(height_));
    line("BACK_COLOR", std::to_string(backColor_));
    line("BACK_IMAGE", BackImage);
    line("HEADER_TEXT", HeaderText);
    line("IS_ADD_PAGE", common::BoolText(isAddPage_));
    line("SEC_508_REFS", Sec508Refs);
    line("PAGE_TITLE", PageTitle);
    out += "</PAGE_HEADER>\r\n<CONTROLS>\r\n";
    designer::PageControls& pc = *controls_;
    frmDesign& s = surface_;

    Entries(out, pg::Kind::Bitmap, pc.Bitmaps(), s.pic());
    Entries(out, pg::Kind::AudioSignBox, pc.AudioSignBoxes(), s.sgn());
    Entries(out, pg::Kind::DropDownBox, pc.DropDownBoxes(), s.cbo());
    Entries(out, pg::Kind::TextBox, pc.TextBoxes(), s.txt());
    Entries(out, pg::Kind::LabelBox, pc.LabelBoxes(), s.lab());
    Entries(out, pg::Kind::PushButton, pc.PushButtons(), s.cmd());
    Entries(out, pg::Kind::CheckBox, pc.CheckBoxes(), s.chk());
    Entries(out, pg::Kind::RichTextBox, pc.RichTextBoxes(), s.rtb());
    Entries(out, pg::Kind::GridBox, pc.GridBoxes(), s.grd());
    Entries(out, pg::Kind::ArtShape, pc.ArtShapes(), s.shp());
    Entries(out, pg::Kind::StraightLine, pc.StraightLines(), s.lin());
    int n = 0;
    for (FreeLine& f : pc.FreeLines()) {
        pg::FreeLineValues v;
        v.ArrayNum = f.ArrayNum();
        v.Color = f.Color();
        v.Thickness = f.Thickness();
        v.FirstSegment = f.FirstSegment;
        v.LastSegment = f.LastSegment;
        for (int k = f.FirstSegment; k <= f.LastSegment; ++k) {
            pg::SegmentValues segment;
            if (const LineControl* c = s.fln().Find(k))
                TakeLineValues(segment, *c);
            v.Segments.push_back(segment);
        }
        pg::WriteEntry(out, v, ++n, pg::Program::Designer);
    }
    out += "</CONTROLS>\r\n";
    return out;
}

} // namespace designer
