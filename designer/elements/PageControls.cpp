#include "designer/elements/PageControls.h"

#include "designer/elements/KindTraits.h"
#include "designer/elements/frmDesign.h"

#include "common/dialogs/Dialogs.h"
#include "common/text/TagText.h"

#include <array>
#include <map>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

namespace designer {

FakeBoxes& PageControls::FakeBoxes() {
    return Get(fakeBoxes_);
}

Element* PageControls::Item(common::page::Kind kind, int position) {
    Element* found = nullptr;
    WithCollection(kind, [&](auto& coll) { found = coll.Item(position); });
    return found;
}

namespace {

// What an element knows beside its values, which its control does not show: it is carried over to the
// element rebuilt on the same control.
struct Nothing {};
template <class E> Nothing OwnOf(const E&) {
    return {};
}
// A bitmap's picture file, its caption and the bytes first chosen.
struct BitmapOwn {
    std::string pictureFile, caption, data;
};
BitmapOwn OwnOf(const Bitmap& b) {
    return {b.PictureFile(), b.Caption(), b.Data()};
}
// A straight line's orientation.
struct LineOwn {
    int orientation = 0;
};
LineOwn OwnOf(const StraightLine& l) {
    return {l.Orientation()};
}

// Wraps loaded control `i` in a new element of the collection; `own` is what the element that showed
// it before knew of its own, or nullptr for a control that none showed.
template <class Coll> void Wrap(Coll& c, frmDesign&, int i, const Nothing*) {
    c.ReAdd(i);
}
void Wrap(RichTextBoxes& c, frmDesign& s, int i, const Nothing*) {
    c.ReAdd(i, s.rtb()(i).IsVisible());
}
void Wrap(ArtShapes& c, frmDesign& s, int i, const Nothing*) {
    c.ReAdd(i, s.shp()(i).DrawMode() == kDrawCopyPen);
}
void Wrap(Bitmaps& c, frmDesign& s, int i, const BitmapOwn* own) {
    ImageControl& control = s.pic()(i);
    Bitmap* b = c.ReAdd(i, own ? own->data : control.PictureData(), control.IsVisible());
    if (own) {
        b->KeepPictureFile(own->pictureFile);
        b->SetCaption(own->caption);
    }
}
void Wrap(StraightLines& c, frmDesign& s, int i, const LineOwn* own) {
    StraightLine* l = c.ReAdd(i, s.lin()(i).DrawMode() == kDrawCopyPen);
    if (own)
        l->SetOrientation(own->orientation);
}

} // namespace

// The values are the elements' own: each rebuilt element takes those of the element that its control
// showed before.
template <class Coll> void PageControls::Rebuild(std::unique_ptr<Coll>& slot, const CanvasControl& array) {
    using E = std::decay_t<decltype(*slot->Item(1))>;
    using V = std::decay_t<decltype(std::declval<E&>().Values())>;
    using Own = decltype(OwnOf(std::declval<const E&>()));
    std::map<int, std::pair<V, Own>> kept;
    if (slot)
        for (E& e : *slot)
            kept.emplace(e.vbIndex(), std::pair<V, Own>(e.Values(), OwnOf(e)));
    const int arrayCount = Get(slot).Controls().Count();
    slot = std::make_unique<Coll>(host_);
    if (arrayCount < 2)
        return;
    for (const CanvasControl& ref : host_.Surface().Controls())
        if (ref.SameArray(array) && ref.Index > 0) {
            const auto it = kept.find(ref.Index);
            Wrap(*slot, host_.Surface(), ref.Index, it != kept.end() ? &it->second.second : nullptr);
            if (E* e = slot->Item(slot->Count()); e && it != kept.end())
                e->SetValues(it->second.first);
        }
}

void PageControls::Reorder(common::page::Kind kind) {
    WithSlot(kind, [&](auto& slot) {
        // A free line shows through a run of segments, found again by the group code in their tags.
        if constexpr (std::is_same_v<std::decay_t<decltype(slot)>, std::unique_ptr<designer::FreeLines>>)
            RebuildFreeLines();
        else
            Rebuild(slot, CanvasControl::Of(kind, 0));
    });
}

void PageControls::ReorderFakeBoxes() {
    Rebuild(fakeBoxes_, CanvasControl::FakeBox(0));
}

// Free lines are found again through the group code at the end of their segments' tags. Segments
// that carry none yet (a free line rebuilt from page text and never touched) keep their free line by
// its first and last segment, so no free line of the page is lost. The old lines leave their segment
// controls a copy of their strokes as they go, and the rebuilt lines take their strokes from there.
void PageControls::RebuildFreeLines() {
    struct Old {
        int first, last;
        long long color;
        int thickness;
    };
    std::vector<Old> old;
    std::vector<std::pair<int, int>> untagged;
    std::unique_ptr<designer::FreeLines>& freeLines = std::get<std::unique_ptr<designer::FreeLines>>(slots_);
    if (freeLines)
        for (designer::FreeLine& f : *freeLines) {
            untagged.emplace_back(f.FirstSegment, f.LastSegment);
            old.push_back({f.FirstSegment, f.LastSegment, f.Color(), f.Thickness()});
        }
    // The colour and width last given to a whole line are the line object's own; they follow its segments.
    auto readd = [&](int p, int first, int last) {
        designer::FreeLine* line = freeLines->ReAdd(p, first, last);
        for (const Old& o : old)
            if (first >= o.first && first <= o.last)
                line->KeepColorAndThickness(o.color, o.thickness);
    };
    freeLines = std::make_unique<designer::FreeLines>(host_);
    frmDesign& s = host_.Surface();
    if (s.fln().Count() == 1)
        return;
    struct Range {
        int first = 30000, last = 0;
        bool tagged = false;
    };
    std::vector<std::string> codes;
    std::map<std::string, Range> byCode;
    std::map<int, Range> byRun; // runs of untagged segments, by their old first segment
    for (const CanvasControl& ref : s.Controls()) {
        if (!ref.Is(common::page::Kind::FreeLine) || ref.Index <= 0)
            continue;
        const std::string& tag = s.fln()(ref.Index).Tag;
        if (tag.size() >= 3 && tag.find('|') != std::string::npos) {
            const std::string code = tag.substr(tag.size() - 3);
            auto [it, fresh] = byCode.try_emplace(code);
            if (fresh)
                codes.push_back(code);
            it->second.first = std::min(it->second.first, ref.Index);
            it->second.last = std::max(it->second.last, ref.Index);
            continue;
        }
        for (auto [first, last] : untagged)
            if (ref.Index >= first && ref.Index <= last) {
                Range& r = byRun[first];
                r.first = std::min(r.first, ref.Index);
                r.last = std::max(r.last, ref.Index);
            }
    }
    // Tagged groups first, in order of first appearance, then the untagged runs in segment order.
    int p = 0;
    for (const std::string& code : codes) {
        ++p;
        readd(p, byCode[code].first, byCode[code].last);
    }
    for (auto& [first, r] : byRun) {
        ++p;
        readd(p, r.first, r.last);
    }
}

int PageControls::Position(common::page::Kind kind, int index) {
    int found = 0;
    WithCollection(kind, [&](auto& coll) {
        for (int p = 1; p <= coll.Count(); ++p)
            if (ShownBy(*coll.Item(p)) == index)
                found = p;
    });
    return found;
}

int PageControls::GetNewCollNum(const std::string& t, int iIndex) {
    const std::optional<common::page::Kind> kind = common::page::KindOfBlock(t);
    return kind ? Position(*kind, iIndex) : 0;
}

namespace {

using common::page::Kind;

// The kinds whose elements a reading device can be pointed at, in the order in which their list names them.
constexpr std::array kReadAloudKinds = {Kind::LabelBox, Kind::Bitmap};

// The caption an element is listed by: a label's or a button's text, a picture's caption.
const std::string& CaptionOf(const common::page::LabelBoxValues& v) {
    return v.Text;
}
const std::string& CaptionOf(const common::page::PushButtonValues& v) {
    return v.Text;
}
const std::string& CaptionOf(const common::page::BitmapValues& v) {
    return v.Caption;
}
// Calls f(position, caption) for each element of a kind that has a caption.
template <class F> void EachCaption(PageControls& pc, Kind kind, F&& f) {
    pc.WithCollection(kind, [&](auto& coll) {
        int position = 0;
        for (auto& e : coll)
            if constexpr (requires { CaptionOf(e.Values()); })
                f(++position, CaptionOf(e.Values()));
    });
}

// A named field as the lists show it: its name and row number.
template <class V>
    requires requires(const V& v) { v.FieldName, v.RowNumber; }
void AddField(ItemList& target, const V& v) {
    if (!v.FieldName.empty())
        target.AddItem(v.FieldName + " (" + std::to_string(v.RowNumber) + ")");
}
} // namespace

void PageControls::ListDataEntryObjects(ItemList& target, int ListLabel, int ListGrid) {
    target.Clear();
    frmDesign& s = host_.Surface();
    EachOwnField([&](Kind, int, const auto& v) { AddField(target, v); });
    if (ListGrid != 0)
        for (designer::GridBox& g : GridBoxes()) {
            const AXGridBox& grid = s.grd()(g.vbIndex());
            for (int k = 1; k <= grid.CellCount(); ++k)
                target.AddItem(grid.Cell(k).fieldName + " (" + std::to_string(grid.GetRow(k)) + ")");
        }
    if (ListLabel != 0)
        for (int k = 1; k <= s.lab().Count() - 1; ++k)
            target.AddItem("lab (" + std::to_string(k) + ")");
}

void PageControls::ListComboBoxes(ItemList& target) {
    target.Clear();
    for (designer::DropDownBox& e : DropDownBoxes())
        AddField(target, e.Values());
}

void PageControls::ListPushButtons(ItemList& target) {
    target.Clear();
    bool leftOut = false;
    EachCaption(*this, Kind::PushButton, [&](int, const std::string& caption) {
        if (caption.empty())
            leftOut = true;
        else
            target.AddItem(caption);
    });
    if (leftOut)
        common::MsgBox(
            "The dropdown box that lists your choices relies on\r\nthe captions that you put on your "
            "buttons.\r\nIf a button has no caption, then it will\r\nnot be listed. Please ensure that "
            "all\r\nof the buttons on this page have captions\r\nand then rerun this wizard.",
            common::MsgButtons::OK, common::MsgIcon::Information);
}

void PageControls::ListLabelsAndBitmaps(ItemList& target) {
    target.Clear();
    for (const Kind kind : kReadAloudKinds)
        EachCaption(*this, kind, [&](int position, const std::string& caption) {
            target.AddItem(std::string(common::page::Facts(kind).block) + " (" + std::to_string(position) +
                           ") -- " + caption);
        });
}

void PageControls::ListAllControls(ItemList& target) {
    target.Clear();
    for (const common::page::Kind kind : ListOrder()) {
        int count = 0;
        WithCollection(kind, [&](auto& coll) { count = coll.Count(); });
        for (int p = 1; p <= count; ++p)
            target.AddItem(std::string(common::page::Facts(kind).block) + "(" + std::to_string(p) + ")");
    }
}

} // namespace designer
