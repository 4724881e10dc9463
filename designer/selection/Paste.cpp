// Pasting the last copy: beside the copied elements while they are still on the shown page, else from
// the copy file. Free lines are duplicated beside their sources too, and selected with the group.
#include "designer/elements/ActivePage.h"
#include "designer/elements/KindTraits.h"
#include "designer/elements/OwnFields.h"
#include "designer/selection/SegmentTag.h"
#include "designer/selection/SelectionContext.h"

#include "common/dialogs/Dialogs.h"
#include "common/text/Text.h"

#include <QFileInfo>
#include <algorithm>
#include <array>
#include <stdexcept>
#include <type_traits>
#include <utility>

namespace designer {

namespace {

int WholeFont(double size) {
    return common::CInt(size);
}

namespace pg = common::page;

// Whether any element but a free line carries its copy mark.
bool AnyMarked(PageControls& pc) {
    bool marked = false;
    for (const pg::Kind kind : pg::AllKinds())
        if (kind != pg::Kind::FreeLine)
            pc.WithCollection(kind, [&](auto& coll) {
                for (auto& e : coll)
                    marked = marked || e.EditStatus() == 2;
            });
    return marked;
}

// How many elements the page holds, of every kind.
int ElementCount(PageControls& pc) {
    int n = 0;
    for (const pg::Kind kind : pg::AllKinds())
        pc.WithCollection(kind, [&](auto& coll) { n += coll.Count(); });
    return n;
}

// One paste on the in-place road: each marked element is duplicated beside its source.
class InPlacePaste {
public:
    InPlacePaste(SelectionContext& context, std::function<void(const std::exception&)> report)
        : c_(context), s_(context.Surface()), pc_(context.Page().PageControls()), report_(std::move(report)) {}

    void Run() {
        for (const pg::Kind kind : PasteOrder())
            pc_.WithCollection(kind, [&](auto& coll) { EachMarked(coll, [&](auto& e) { Duplicate(kind, coll, e); }); });
    }

private:
    // A boxed element's duplicate lies beside it with a whole font size, and is selected.
    template <class Coll, class E> void Duplicate(pg::Kind kind, Coll& coll, const E& e) {
        auto v = Beside(e, coll.Controls());
        if constexpr (requires { v.FontSize; })
            v.FontSize = static_cast<float>(WholeFont(v.FontSize));
        // With auto increment a field's duplicate takes the next row of its table.
        if constexpr (requires { v.IsRepeatingField + v.RowNumber; })
            if (const auto own = OwnFieldKinds(); std::ranges::find(own, kind) != own.end())
                v.RowNumber = Row(static_cast<int>(v.IsRepeatingField), static_cast<int>(v.RowNumber), v.TableName);
        Select(kind, coll.Add(0, v));
    }
    void Duplicate(pg::Kind, GridBoxes& coll, const GridBox& e) {
        s_.grd()(e.vbIndex()); // a grid without its control is not duplicated
        // A grid always moves both ways, whatever the paste option. The duplicate takes the cells'
        // lists, without their table, row and column names.
        GridBoxValues v = e.Values();
        v.Left += 20, v.Top += 20;
        v.CellTableNames.clear(), v.CellRowNums.clear(), v.CellColNums.clear();
        v.BlockName.clear(), v.BlockNum = 0;
        Select(pg::Kind::GridBox, coll.Add(0, v));
    }
    void Duplicate(pg::Kind, ArtShapes& coll, const ArtShape& e) {
        auto v = Beside(e, s_.shp());
        if (coll.Add(0, v))
            if (ActiveControlView* record = c_.ActiveControl())
                record->ArtShapeTest(v.Left + 1, v.Top + 1);
    }
    void Duplicate(pg::Kind, StraightLines& coll, const StraightLine& e) {
        const float dx = c_.Shell().PasteStraightDown() ? 0.f : 20.f;
        s_.lin()(e.vbIndex()); // a line without its control is not duplicated
        StraightLineValues v = e.Values();
        v.X1 += dx, v.X2 += dx, v.Y1 += 20, v.Y2 += 20;
        if (coll.Add(0, v))
            if (ActiveControlView* record = c_.ActiveControl())
                record->StraightLineTest(v.X1, v.Y1);
    }
    void Duplicate(pg::Kind, FreeLines&, const FreeLine& e) { DuplicateFreeLine(e); }

    // The values of an element as they stand, placed where its duplicate goes: 20 lower, and 20 to the
    // right unless pasting straight down. An element whose control is not loaded is not duplicated.
    template <class E, class Control>
    std::decay_t<decltype(std::declval<const E&>().Values())> Beside(const E& e, ControlArray<Control>& array) {
        array(e.vbIndex());
        auto v = e.Values();
        v.Left = X(v.Left);
        v.Top += 20;
        return v;
    }

    // Goes through a kind's elements from the last to the first as they stood before the paste, so
    // that the duplicates appended meanwhile are never visited.
    template <class Coll, class Dup> void EachMarked(Coll& coll, Dup&& duplicate) {
        const int n = coll.Count();
        for (int i = n; i >= 1; --i) {
            try {
                auto* e = coll.Item(i);
                if (!e || e->EditStatus() != 2)
                    continue;
                duplicate(*e);
            } catch (const std::exception& error) {
                report_(error);
            }
        }
    }
    float X(float left) const { return c_.Shell().PasteStraightDown() ? left : left + 20; }
    int Row(int repeating, int row, const std::string& table) {
        if (!c_.Shell().PasteAutoIncrement() || repeating == 0 || row <= 0)
            return 0;
        if (counter_ == 0) {
            try {
                counter_ = HighestRowNumber(s_, table) + 1;
            } catch (const std::exception& error) {
                report_(error);
            }
        }
        return counter_;
    }
    // A free line is its run of segments: the duplicate gets a run of its own at the end of the
    // segment set, each segment shifted like a straight line's ends, and joins the pasted group.
    void DuplicateFreeLine(const FreeLine& e) {
        if (e.LastSegment < e.FirstSegment)
            return;
        const float dx = c_.Shell().PasteStraightDown() ? 0.f : 20.f;
        common::page::FreeLineValues v = e.Values();
        for (common::page::SegmentValues& segment : v.Segments)
            segment.X1 += dx, segment.Y1 += 20, segment.X2 += dx, segment.Y2 += 20;
        const int group = pc_.FreeLines().Count() + 1;
        FreeLine* made = pc_.FreeLines().Add(v);
        if (!made)
            return;
        for (int k = made->FirstSegment; k <= made->LastSegment; ++k) {
            LineControl& to = s_.fln()(k);
            to.Tag = SegmentTag(0, 0, 0, 0, group);
            s_.BringToFront(to);
        }
        c_.Selection().Add(group, CanvasControl::Of(pg::Kind::FreeLine, made->FirstSegment),
                           made->FirstSegment, made->LastSegment);
    }

    // A duplicate that could not be made selects nothing.
    template <class E> void Select(pg::Kind kind, E* made) {
        if (!made)
            return;
        if (ActiveControlView* record = c_.ActiveControl())
            RunElementTest(*record, kind, made->vbIndex());
    }

    SelectionContext& c_;
    frmDesign& s_;
    PageControls& pc_;
    std::function<void(const std::exception&)> report_;
    int counter_ = 0;
};

} // namespace

void SelectedObjects::EditPaste() {
    auto keep = shared_from_this();
    SelectionContext& c = context_;
    auto report = [&](const std::exception& error) {
        common::MsgBox(QString::fromStdString(error.what()), common::MsgButtons::OK, common::MsgIcon::None,
                       QString::fromStdString(c.Shell().ProgramTitle()));
    };
    // Every step reports its own failure and the paste goes on with the next.
    auto step = [&](auto&& f) {
        try {
            f();
        } catch (const std::exception& error) {
            report(error);
        }
    };
    step([&] { c.ReleaseSelection(); });
    step([&] { c.Selection().SetMultiSelectMode(true); });
    step([&] { c.Document().SetIsDirty(true); });

    bool fileRoad = true;
    step([&] {
        const CopyState& state = c.Copy();
        bool changed = false;
        const QFileInfo file(QString::fromStdString(c.CopyFilePath()));
        if (file.exists()) {
            const QDateTime written = file.lastModified();
            if (!written.isValid())
                throw std::runtime_error("The time of the copy file cannot be read");
            changed = !state.CopyTime.isValid() || written.toSecsSinceEpoch() > state.CopyTime.toSecsSinceEpoch();
        }
        // The copied elements must still carry their marks: a page loaded again since the copy has
        // none, and duplicating nothing would then empty the copy file at the re-copy that follows.
        fileRoad = c.Document().CurrentPageNumber() != state.CopyPageNumber || state.DeletedSinceCopy || changed ||
                   !AnyMarked(c.Page().PageControls());
    });

    if (fileRoad) {
        int before = -1;
        step([&] { before = ElementCount(c.Page().PageControls()); });
        bool read = false;
        step([&] {
            c.Page().Retrieve(c.Document().CurrentPageNumber(), c.CopyFilePath(), "Yes");
            read = true;
        });
        // A paste that brings nothing says so, rather than leaving the author to wonder; a failed
        // reading has said why already.
        step([&] {
            if (read && before >= 0 && ElementCount(c.Page().PageControls()) == before)
                common::MsgBox("There is nothing to paste. Select the elements to copy and choose Copy first.",
                               common::MsgButtons::OK, common::MsgIcon::Information,
                               QString::fromStdString(c.Shell().ProgramTitle()));
        });
        step([&] { c.Page().SetIsDirty(true); });
        step([&] { c.Page().ShiftDown = false; });
        return;
    }
    step([&] {
        c.Page().ShiftDown = true;
        InPlacePaste(c, report).Run();
    });
    step([&] { c.Page().SetIsDirty(true); });
    step([&] { c.Page().PageSave(true); });
    step([&] { c.Page().ShiftDown = false; });
}

} // namespace designer
