// The control-group copy file: the selection written as records under "<copy.xml>", the copy marks on
// the elements and the copy state that the paste reads.
#include "designer/elements/ActivePage.h"
#include "designer/selection/SelectionContext.h"

#include "common/system/FileWrite.h"
#include "common/text/TagText.h"
#include "common/text/Text.h"
#include "common/page/Description.h"
#include "common/page/Kinds.h"
#include "common/page/Orders.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QEventLoop>
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string_view>
#include <type_traits>
#include <variant>

namespace designer {
namespace {

std::string Num(double v) {
    return common::NumberText(v);
}
std::string Int(long long v) {
    return std::to_string(v);
}
std::string Colour(long long v) {
    return std::to_string(static_cast<std::int32_t>(static_cast<std::uint32_t>(v)));
}
std::string Bool(bool v) {
    return common::BoolText(v);
}

namespace pg = common::page;

// The element of a collection whose control index is `vb`; an element missing from its collection
// ends the copy.
template <class Coll> auto& ByIndex(Coll& coll, int vb) {
    for (auto& e : coll)
        if (e.vbIndex() == vb)
            return e;
    throw std::runtime_error("Object variable or With block variable not set");
}

// One element to copy, as the selection named it when the copy began.
struct CopyEntry {
    long FirstSegment = 0;
    CanvasControl ctlObject;
};

// The grid's cell lists, as a copy of the grid holds them.
template <class V> std::string CellLines(const V&) {
    throw std::logic_error("Only a grid has cells");
}
std::string CellLines(const GridBoxValues& v) {
    return GridCellLines(v) + "\r\n";
}

// Writes the records of one copy file; `shift` moves every top so that the topmost element of the copy
// lies 25 pixels below the page's top.
class CopyWriter {
public:
    CopyWriter(PageControls& pc, float smallestTop) : pc_(pc), smallest_(smallestTop) {}

    std::string out = "<copy.xml>\r\n";

    void Record(const CopyEntry& r) {
        const std::optional<pg::Kind> kind = r.ctlObject.KindShown();
        if (!kind)
            return;
        if (*kind == pg::Kind::FreeLine)
            return FreeLineRecord(r);
        // The selection names a straight line by its control, every other kind by its first index.
        const int vb = *kind == pg::Kind::StraightLine ? r.ctlObject.Index : static_cast<int>(r.FirstSegment);
        pc_.WithCollection(*kind, [&](auto& coll) {
            if constexpr (!std::is_same_v<std::decay_t<decltype(coll)>, FreeLines>) {
                const auto& e = ByIndex(coll, vb);
                coll.Controls()(vb); // its control must be loaded
                Open(*kind, [&] { Lines(*kind, e.Values()); });
            }
        });
    }

private:
    template <class Body> void Open(pg::Kind kind, Body&& body) {
        // Every kind is numbered from 1 without gaps: the reader stops at the first number missing.
        int& n = counts_[static_cast<std::size_t>(kind)];
        if (n >= 32767)
            throw std::overflow_error("Overflow");
        const std::string block = std::string(pg::Facts(kind).block) + "_" + std::to_string(++n);
        std::string record = "\t<" + block + ">\r\n";
        std::swap(out, record);
        body();
        std::swap(out, record);
        out += record;
        out += "\t</" + block + ">\r\n";
        // A grid's record closes with an empty line.
        if (kind == pg::Kind::GridBox)
            out += "\r\n";
    }

    template <class V> void Lines(pg::Kind kind, const V& v) {
        const std::span<const pg::Property<V>> described = pg::Describe<V>();
        for (const std::string_view tag : pg::OrderOf(kind, pg::Order::Copy)) {
            if (tag.empty())
                out += "\r\n";
            else if (tag == "GridCells")
                out += CellLines(v);
            else if (tag == "Name")
                Line("Name", pg::Facts(kind).array);
            else
                Line(tag, Text(v, Find(described, tag), tag));
        }
    }

    template <class V>
    static const pg::Property<V>& Find(std::span<const pg::Property<V>> described, std::string_view tag) {
        for (const pg::Property<V>& p : described)
            if (p.tag == tag)
                return p;
        throw std::logic_error("No property " + std::string(tag));
    }

    // A property's text in a copy: as the page text holds it, but for the tops, which move with the
    // copy; the picture's file name, which a copy leaves out (the picture travels in its data); the
    // style's first digit; and colours as 32-bit numbers.
    template <class V> std::string Text(const V& v, const pg::Property<V>& p, std::string_view tag) const {
        if (tag == "ImageFile")
            return {};
        return std::visit(
            [&](auto member) -> std::string {
                if constexpr (std::is_same_v<decltype(member), pg::NameLine>) {
                    throw std::logic_error("The Name line is written by name");
                } else {
                    const auto& value = pg::Plain(v.*member);
                    using T = std::decay_t<decltype(value)>;
                    if constexpr (std::is_same_v<T, std::string>)
                        return value;
                    else if constexpr (std::is_same_v<T, bool>)
                        return Bool(value);
                    else if constexpr (std::is_same_v<T, float>)
                        return tag == "Top" || tag == "Y1" || tag == "Y2" ? Shifted(value) : Num(value);
                    else if (tag.ends_with("Color"))
                        return Colour(value);
                    else if (tag == "Style")
                        return Int(value).substr(0, 1);
                    else
                        return Int(value);
                }
            },
            p.member);
    }

    void Line(std::string_view tag, std::string_view value, int tabs = 2) {
        common::AppendTagLine(out, tag, value, tabs);
    }
    std::string Shifted(float top) const { return Num(top - smallest_ + 25); }

    void FreeLineRecord(const CopyEntry& r) {
        const FreeLine* f = nullptr;
        for (FreeLine& e : pc_.FreeLines())
            if (e.FirstSegment == r.FirstSegment)
                f = &e;
        if (!f)
            throw std::runtime_error("Object variable or With block variable not set");
        Open(pg::Kind::FreeLine, [&] {
            out += "\t\t<FL-Header>\r\n";
            const std::string arrayNum = Int(f->ArrayNum());
            // The header's Color and Thickness repeat the array number: the drawing travels in the segments.
            Line("ArrayNum", arrayNum, 3), Line("Color", arrayNum, 3), Line("Thickness", arrayNum, 3);
            Line("FirstSegment", Int(f->FirstSegment), 3), Line("LastSegment", Int(f->LastSegment), 3);
            out += "\t\t</FL-Header>\r\n";
            int k = f->FirstSegment;
            for (const StraightLineValues& c : f->Segments()) {
                out += "\t\t<Segment_" + std::to_string(k) + ">\r\n";
                Line("Name", pg::Facts(pg::Kind::StraightLine).array, 3), Line("BorderWidth", Int(c.BorderWidth), 3);
                Line("BorderStyle", Int(c.BorderStyle), 3), Line("BorderColor", Colour(c.BorderColor), 3);
                Line("X1", Num(c.X1), 3), Line("Y1", Num(c.Y1), 3), Line("X2", Num(c.X2), 3), Line("Y2", Num(c.Y2), 3);
                out += "\t\t</Segment_" + std::to_string(k++) + ">\r\n";
            }
        });
    }

    PageControls& pc_;
    float smallest_;
    std::array<int, pg::kKindCount> counts_{};
};

} // namespace

bool SelectedObjects::EditCopy(bool) {
    auto keep = shared_from_this();
    ActivePage& page = context_.Page();
    frmDesign& s = context_.Surface();
    PageControls& pc = page.PageControls();
    CopyState& state = context_.Copy();
    state.CopyPageNumber = context_.Document().CurrentPageNumber();

    float smallest = static_cast<float>(page.Height());
    auto lower = [&](float top) {
        if (top < smallest)
            smallest = top;
    };
    for (const auto& r : records_) {
        const std::optional<pg::Kind> kind = r->ctlObject.KindShown();
        if (!kind)
            continue;
        const int vb = static_cast<int>(r->FirstSegment);
        if (*kind == pg::Kind::FreeLine) {
            // Free lines take no part in the shift.
            bool found = false;
            for (FreeLine& f : pc.FreeLines())
                if (f.FirstSegment == vb) {
                    f.SetEditStatus(2);
                    found = true;
                }
            if (!found)
                throw std::runtime_error("Object variable or With block variable not set");
            continue;
        }
        const int index = *kind == pg::Kind::StraightLine ? r->ctlObject.Index : vb;
        pc.WithCollection(*kind, [&](auto& coll) {
            if constexpr (!std::is_same_v<std::decay_t<decltype(coll)>, FreeLines>)
                ByIndex(coll, index).SetEditStatus(2);
        });
        if (*kind == pg::Kind::StraightLine) {
            const StraightLineValues& line = s.lin()(index).Values();
            lower(line.Y1);
            lower(line.Y2);
        } else if (*kind == pg::Kind::ArtShape) {
            lower(s.shp()(vb).Values().Top);
        } else {
            lower(BoxOf(s, context_.Canvas(), r->ctlObject).Top);
        }
    }

    // Window events run before the records of the data boxes, so a long copy keeps the window painted
    // and its timers ticking. The author's input waits in the queue until the copy has ended: nothing
    // typed or clicked is lost, and no command reaches the page halfway through the copy. The records
    // written are those of the selection when the copy began, whatever the events do to the selection.
    std::vector<CopyEntry> entries;
    entries.reserve(records_.size());
    for (const auto& r : records_)
        entries.push_back({r->FirstSegment, r->ctlObject});
    CopyWriter writer(pc, smallest);
    for (const CopyEntry& e : entries) {
        if (e.ctlObject.Is(pg::Kind::TextBox) || e.ctlObject.Is(pg::Kind::DropDownBox) ||
            e.ctlObject.Is(pg::Kind::CheckBox)) {
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            const auto& shown = context_.Services().page;
            if ((shown && shown() != &page) || context_.Document().CurrentPageNumber() != state.CopyPageNumber)
                throw std::runtime_error("The page changed while it was being copied");
        }
        writer.Record(e);
    }
    // The file is made whole in memory and put in place in one step: a copy that fails leaves the
    // last copy file as it was.
    writer.out += "</copy.xml>\r\n";
    common::WriteFileAtomically(context_.CopyFilePath(), writer.out);

    state.DeletedSinceCopy = false;
    state.CopyTime = QDateTime::currentDateTime();
    return true;
}

void SelectedObjects::DeselectForCopying() {
    PageControls& pc = context_.Page().PageControls();
    for (const pg::Kind kind : pg::AllKinds())
        pc.WithCollection(kind, [](auto& coll) {
            for (auto& e : coll)
                e.SetEditStatus(0);
        });
}

} // namespace designer
