// Rebuilding a page from page text: the header, then the elements kind by kind. The text is cut into
// its tags once; every look-up afterwards reads the first occurrence, as a search from the start would.
#include "common/page/Engine.h"
#include "common/page/Header.h"
#include "designer/elements/ActivePage.h"

#include "common/system/FileWrite.h"
#include "common/text/Names.h"
#include "common/text/TagText.h"
#include "common/text/Text.h"
#include "common/text/ValueRules.h"
#include "common/text/WorkingFolder.h"

#include <QFile>

#include <array>
#include <functional>
#include <type_traits>

namespace designer {
namespace {

namespace pg = common::page;
using common::page::TagIndex;
using Select = std::function<void(pg::Kind kind, int index)>;

// Makes the element of one entry. Its tab place joins the tab list, and a pasted element is checked
// and handed to `select`.
template <class V>
void AddEntry(PageControls& controls, frmDesign& surface, std::string& tabList, const Select& select,
              pg::Kind kind, int n, V& v, const TagIndex& entry, bool paste) {
    using pg::Kind;
    // What a kind takes from the entry beside its values.
    if constexpr (std::is_same_v<V, pg::StraightLineValues>)
        v.BorderColor = entry.Value("BorderColor"); // as written: a colour that is no number gives no element
    if constexpr (std::is_same_v<V, pg::RichTextBoxValues>)
        v.BackColor = entry.Value("BackColor"); // as written: a colour that is no number gives no element
    if constexpr (std::is_same_v<V, pg::ArtShapeValues>)
        v.Shape = static_cast<short>(v.Shape); // the shape number is kept in 16 bits
    if constexpr (std::is_same_v<V, pg::DropDownBoxValues>)
        (void)common::RoundedInt16(v.SelectValue); // a default item that is no 16-bit number ends the rebuild

    controls.WithCollection(kind, [&](auto& coll) {
        using E = std::remove_pointer_t<decltype(coll.Item(1))>;
        if constexpr (!std::is_same_v<V, pg::FreeLineValues> && requires { typename E::KindValues; }) {
            if constexpr (std::is_same_v<typename E::KindValues, V>) {
                E* made = coll.Add(n, v);
                // Where no element was made the highest loaded control stands in, as it always has.
                const int index = made ? made->vbIndex() : E::ControlsOf(surface).UBound();
                const pg::KindFacts& facts = pg::Facts(kind);
                if constexpr (requires { v.TabIndex; })
                    if (facts.inTabList && kind != Kind::GridBox) // grids never joined this list
                        tabList += std::to_string(v.TabIndex) + "|" + std::string(facts.array) + "|" +
                                   std::to_string(index) + "\r\n";
                // A pasted element's place must be a number through and through.
                if (paste && facts.placing == pg::Placing::Ends) {
                    common::StrictSingle(entry.Value("X1"));
                    common::StrictSingle(entry.Value("Y1"));
                } else if (paste && (kind == Kind::ArtShape || kind == Kind::TextBox)) {
                    common::StrictSingle(entry.Value("Left"));
                    common::StrictSingle(entry.Value("Top"));
                }
                if (paste && select && (made || kind != Kind::StraightLine))
                    select(kind, index);
            }
        }
    });
}

} // namespace

// The header's values that the text gives; the first that does not convert ends the rebuild, after
// those read before it are taken.
void ActivePage::TakeHeader(const std::string& text, bool whole) {
    const std::vector<pg::Problem> refused = whole ? pg::ReadPageHeader(Header, text, pg::Program::Designer)
                                                   : pg::ReadPageSurface(Header, text, pg::Program::Designer);
    SetWidth(static_cast<long>(Header.Width));
    SetHeight(static_cast<long>(Header.Height));
    SetBackColor(static_cast<long>(Header.BackColor));
    if (!refused.empty())
        throw common::ValueError(refused.front().message);
    if (!Header.BackImage.empty()) {
        const std::string path = common::WorkingFolder() + "PageBackImage.bmp";
        common::TryWriteFileAtomically(path, Header.BackImage + "\r\n");
        surface_.LoadPicture(path);
    }
}

void ActivePage::Retrieve(int iPage, const std::string& strXML, const std::string& strPaste) {
    std::string source;
    if (strXML.empty()) {
        surface_.hide();
        const std::string text = document_.Pages().Item(iPage).PageText();
        ControlData = text;
        TakeHeader(text, true);
        PageNumber = iPage;
        source = common::GetValue("CONTROLS", text);
    } else {
        // A page text given as a file brings its size, colour and background along, nothing else.
        source = common::GetFileData(strXML);
        if (pg::StatesPageSize(source))
            TakeHeader(source, false);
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
    // Every field shown names itself by the field-name rule; the reserved words are read once for all.
    common::ReservedWordsHeld reservedWords;
    designer::PageControls& pc = *controls_;
    // The progress shown as each kind's turn comes, in the order in which kinds are built: how far the
    // build had come once the kinds before it were built.
    int shown = 10;
    for (const pg::Kind kind : pg::BuildOrder()) {
        Progress(shown);
        const pg::KindFacts& facts = pg::Facts(kind);
        if (facts.built)
            shown = facts.built;
        const std::string block(facts.block);
        // Entries kind_1, kind_2, ... up to the first that is missing or empty. A value that does not
        // convert ends the rebuild.
        for (int n = 1;; ++n) {
            const std::string_view text = page.Value(block + "_" + std::to_string(n));
            if (text.empty())
                break;
            // The entry's tags are found once, for its values and for what the control takes besides.
            const TagIndex entry(text);
            pg::ReadOutcome read = pg::ReadEntry(kind, entry);
            if (read.problem)
                throw common::ValueError(read.problem->message);
            if (kind == pg::Kind::FreeLine) {
                pc.FreeLines().Add(std::get<pg::FreeLineValues>(read.values));
                continue;
            }
            std::visit(
                [&](auto& v) {
                    AddEntry(pc, surface_, tabList_, session_.selectPasted, kind, n, v, entry, paste);
                },
                read.values);
        }
    }
}

} // namespace designer
