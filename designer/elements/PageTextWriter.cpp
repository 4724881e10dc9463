// Writing the page on the surface as page text: the header, then one entry per element, kind by kind.
// The page model writes the header from the page's values and each element's values as its entry.
#include "designer/elements/ActivePage.h"
#include "designer/elements/TakeBack.h"

#include "common/text/TagText.h"
#include "common/page/Engine.h"
#include "common/page/Header.h"

namespace designer {
namespace {

namespace pg = common::page;

// Writes one entry per element; an element whose control is gone keeps only its Name line.
template <class E, class C> void Entries(std::string& out, pg::Kind kind, ControlCollection<E, C>& coll) {
    const pg::KindFacts& facts = pg::Facts(kind);
    const ControlArray<C>& array = coll.Controls();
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

// A free line's entry holds its segments, whichever of their controls are loaded.
void Entries(std::string& out, pg::Kind, FreeLines& lines) {
    int n = 0;
    for (const FreeLine& f : lines)
        pg::WriteEntry(out, f.Values(), ++n, pg::Program::Designer);
}

} // namespace

std::string ActivePage::PageText() {
    std::string out;
    out.reserve(4096);
    pg::WritePageHeader(out, Header, pg::Program::Designer);
    out += "<CONTROLS>\r\n";
    for (const pg::Kind kind : pg::AllKinds())
        controls_->WithCollection(kind, [&](auto& coll) { Entries(out, kind, coll); });
    out += "</CONTROLS>\r\n";
    return out;
}

} // namespace designer
