// The selection commands that pick elements of the page (rubber band, Select All, selection by kind),
// line them up (alignment) and name data fields after labels.
#include "designer/elements/ActivePage.h"
#include "designer/elements/frmDesign.h"
#include "designer/selection/PageKinds.h"
#include "designer/selection/SelectionContext.h"

#include "common/dialogs/Dialogs.h"
#include "common/text/Text.h"

#include <QString>
#include <optional>

namespace designer {

// --- Rubber band ------------------------------------------------------------------------------------

bool SelectedObjects::IsInLoop(const CanvasControl& control, float x1, float y1, float x2, float y2) {
    // The band's borders count as inside. The test needs x1 <= x2 and y1 <= y2, so a band dragged
    // leftward or upward must have its corners put in order by the caller; with x1 above x2 no
    // point can pass.
    auto inside = [&](float x, float y) { return x1 <= x && x <= x2 && y1 <= y && y <= y2; };
    try {
        frmDesign& s = context_.Surface();
        if (control.IsLine()) {
            // A line that LineOf does not find counts as caught, the same answer the catch below
            // gives for an unreadable place.
            const LineControl* line = LineOf(s, control);
            if (!line)
                return true;
            const StraightLineValues& v = line->Values();
            // A line is caught by either of its ends. One that merely crosses the band, with both
            // ends outside, is not.
            return inside(v.X1, v.Y1) || inside(v.X2, v.Y2);
        }
        const ControlBox b = BoxOf(s, context_.Canvas(), control);
        // Two corners decide for a box: top left and bottom right. With a band from 0,0 to
        // 100,100, a box at 50,50 that is 200 wide and 200 high is caught by its top left corner,
        // while one at -10,-10 of the same size, which covers the band, is not.
        return inside(b.Left, b.Top) || inside(b.Left + b.Width, b.Top + b.Height);
    } catch (...) {
        // A control whose place cannot be read counts as caught.
        return true;
    }
}

void SelectedObjects::MultiSelect(float x1, float y1, float x2, float y2) {
    // Holds the set for the whole loop, so that a release of the selection by one of the calls
    // below cannot destroy the object whose member is running.
    auto keep = shared_from_this();
    SetMultiSelectMode(true);
    PageControls& pc = context_.Page().PageControls();
    for (const common::page::Kind k : SelectionOrder()) {
        for (int i = 1; i <= KindCount(pc, k); ++i) {
            // Any control of the element catches it: a free line, any of its segments.
            const ShownRun run = KindRun(pc, k, i);
            // Here i is the element's place in its collection and c the index of one of its
            // controls; the two differ as soon as an earlier element owns several controls. An
            // empty run, with last below first, skips the loop and adds nothing.
            for (int c = run.first; c <= run.last; ++c) {
                const CanvasControl control = CanvasControl::Of(k, c);
                if (IsInLoop(control, x1, y1, x2, y2)) {
                    // The record takes the control that was caught together with the element's
                    // whole run. The break keeps an element with several caught segments from
                    // being added once for each of them.
                    Add(i, control, run.first, run.last);
                    break;
                }
            }
        }
    }
    if (context_.Shell().IsPropertyWindowOpen())
        context_.Shell().SetProperties();
}

// --- Alignment ----------------------------------------------------------------------------------------

void SelectedObjects::AlignVertical() {
    frmDesign& s = context_.Surface();
    SelectionSurface& canvas = context_.Canvas();
    // An element without the edge (a line has no box; a control may not be loaded) is passed over:
    // reading or setting the edge throws std::out_of_range for it.
    float smallest = static_cast<float>(s.WidthTwips());
    // The first pass only looks for the leftmost edge and the second sets it, because no element
    // may move before the goal is known. With edges 1200, 840 and 900 on a surface 12000 wide,
    // smallest goes from 12000 to 1200 to 840, and all three elements end at 840. Starting at the
    // surface's width means that an edge farther right never becomes the goal.
    for (const auto& r : records_) {
        try {
            const float edge = r->ctlObject.Placing() == common::page::Placing::Ends
                                   ? s.lin()(r->ctlObject.Index).Values().X1
                                   : BoxOf(s, canvas, r->ctlObject).Left;
            if (edge < smallest)
                smallest = static_cast<float>(common::RoundEven(edge));
        } catch (const std::out_of_range&) {
        }
    }
    for (const auto& r : records_) {
        try {
            // Of a line only X1 is set. X2 stays where it is, so the line's slope and length can
            // change.
            if (r->ctlObject.Placing() == common::page::Placing::Ends)
                s.lin()(r->ctlObject.Index).Values().X1 = smallest;
            else
                SetLeft(s, canvas, r->ctlObject, smallest);
        } catch (const std::out_of_range&) {
        }
    }
    TakeBackRecords();
    canvas.Refresh();
}

void SelectedObjects::AlignHorizontal() {
    frmDesign& s = context_.Surface();
    SelectionSurface& canvas = context_.Canvas();
    // As above: an element without a top edge is passed over.
    float smallest = static_cast<float>(s.HeightTwips());
    // Same two passes as in AlignVertical, with the surface's height as the start. Lines have no
    // branch of their own here: BoxOf throws for them, so they neither influence the goal nor
    // move.
    for (const auto& r : records_) {
        try {
            const float edge = BoxOf(s, canvas, r->ctlObject).Top;
            if (edge < smallest)
                smallest = static_cast<float>(common::RoundEven(edge));
        } catch (const std::out_of_range&) {
        }
    }
    for (const auto& r : records_) {
        try {
            SetTop(s, canvas, r->ctlObject, smallest);
        } catch (const std::out_of_range&) {
        }
    }
    TakeBackRecords();
    canvas.Refresh();
}

// --- Select All, selection by kind ------------------------------------------------------------------

namespace {
constexpr int kArrowPointer = 0, kHourglassPointer = 11;
}

void SelectedObjects::SelectAll() {
    SelectKinds([](const std::string&) { return true; });
}

// The prefix must equal the kind's whole array name, in the same case; the beginning of a name
// selects nothing.
void SelectedObjects::SelectSome(const std::string& prefix) {
    SelectKinds([&](const std::string& array) { return array == prefix; });
}

// Shared by SelectAll and SelectSome. The predicate is asked once per kind, not per element, so a
// kind is taken whole or skipped whole. Elements are added in the order that SelectionOrder gives.
void SelectedObjects::SelectKinds(const std::function<bool(const std::string& array)>& wanted) {
    SelectionSurface& canvas = context_.Canvas();
    canvas.SetMousePointer(kHourglassPointer);
    SetMultiSelectMode(true);
    PageControls& pc = context_.Page().PageControls();
    for (const common::page::Kind k : SelectionOrder()) {
        const common::page::KindFacts& facts = common::page::Facts(k);
        if (!wanted(std::string(facts.array)))
            continue;
        for (int i = 1; i <= KindCount(pc, k); ++i) {
            const ShownRun run = KindRun(pc, k, i);
            if (run.last < run.first) // a free line without segments is passed over
                continue;
            // The first control of the run stands for the element, since there is no band here to
            // choose a particular segment.
            Add(i, CanvasControl::Of(k, run.first), run.first, run.last);
        }
    }
    if (context_.Shell().IsPropertyWindowOpen())
        context_.Shell().SetProperties();
    canvas.SetMousePointer(kArrowPointer);
}

// --- Field name from labels -----------------------------------------------------------------------

std::string FieldNameFromCaptions(const std::string& captions) {
    std::string name;
    // Only the percent sign is spelled out; the other listed signs vanish without leaving a blank.
    // "Rate % (net) " becomes "Rate pct net " here and "RATE_PCT_NET" at the end.
    for (char c : captions) {
        switch (c) {
        case '&': case ',': case '.': case '/':
            break;
        case '%':
            name += "pct";
            break;
        case '$': case '#': case '@': case '!': case '*': case '(': case ')': case '\'': case '~': case ':':
        case '?': case '|': case '\\': case '>': case '<': case '^': case ']': case '[': case '-': case ';':
        case '=': case '+': case '`': case '\x92':
            break;
        default:
            name += c;
        }
    }
    name = common::Upper(name);
    const auto first = name.find_first_not_of(' ');
    // Trimming must come before blanks turn into underscores, or the blank that LabelFieldName
    // puts after each caption would leave a trailing "_". Text made up of blanks alone gives an
    // empty name.
    name = first == std::string::npos ? std::string() : name.substr(first, name.find_last_not_of(' ') - first + 1);
    for (char& c : name)
        if (c == ' ')
            c = '_';
    std::string once; // "__" becomes "_" in one pass from the left
    // A removed sign between two blanks leaves a pair: "Tom & Ann" arrives as "TOM__ANN" and
    // leaves as "TOM_ANN". Since it is a single pass, three underscores in a row become two.
    for (std::size_t i = 0; i < name.size(); ++i) {
        once += name[i];
        if (name[i] == '_' && i + 1 < name.size() && name[i + 1] == '_')
            ++i;
    }
    std::string out;
    // Line breaks are dropped, not replaced, so words parted only by a break run together.
    for (char c : once)
        if (c != '\n' && c != '\r' && c != '"')
            out += c;
    return out;
}

namespace {
// A signature box keeps its field name as given; the other fields clean theirs.
template <class C> void NameField(C& control, const std::string& name) {
    // The choice is made at compile time for each control type, so a type without SetFieldName
    // still compiles. This works only inside a template, where the branch not taken is not
    // instantiated.
    if constexpr (requires { control.SetFieldName(name); })
        control.SetFieldName(name);
    else
        control.FieldName = name;
}
} // namespace

void SelectedObjects::LabelFieldName() {
    try {
        frmDesign& s = context_.Surface();
        PageControls& pc = context_.Page().PageControls();
        std::string captions, refs;
        // The first pass reads the labels, the second writes to the fields, so the order in which
        // labels and fields were selected does not matter. Several captions are joined in record
        // order, with a blank to keep their words apart.
        for (const auto& r : records_) {
            if (!r->ctlObject.Is(common::page::Kind::LabelBox))
                continue;
            captions += s.lab()(r->ctlObject.Index).Caption() + " ";
            // Page text and readers number a label by its place among the page's labels.
            const int position = KindPosition(pc, common::page::Kind::LabelBox, r->ctlObject.Index);
            refs += "LBL^LabelBox (" + std::to_string(position) + ")|";
        }
        if (refs.empty())
            return;
        // Drops the bar after the last reference: two labels give "LBL^LabelBox (2)|LBL^LabelBox
        // (5)".
        refs.pop_back();
        std::string name = FieldNameFromCaptions(captions);
        if (name.empty()) {
            common::MsgBox("This button uses a label's text to make the form's field name,\r\n"
                           "but it cannot work if the selected label is blank. \r\n\r\n"
                           "Please enter some text for your label by double-clicking\r\n"
                           "on it and typing something into the text property window.",
                           common::MsgButtons::OK, common::MsgIcon::None, "Label is empty.");
            return;
        }
        // The name is cut to 30 characters after cleaning, so signs that were removed do not use
        // up the length.
        name = name.substr(0, 30);
        for (const auto& r : records_) {
            const std::optional<common::page::Kind> kind = r->ctlObject.KindShown();
            if (!kind || !HoldsOneField(*kind))
                continue;
            // Each selected field receives the same name and the same references. Kinds whose
            // controls have no SetSec508Refs compile to an empty body and keep their name too.
            pc.WithCollection(*kind, [&](auto& coll) {
                if constexpr (requires { coll.Controls()(1).SetSec508Refs(refs); }) {
                    auto& control = coll.Controls()(r->ctlObject.Index);
                    NameField(control, name);
                    control.SetSec508Refs(refs);
                }
            });
        }
        TakeBackRecords();
        if (context_.Shell().IsPropertyWindowOpen())
            context_.Shell().SetProperties();
        context_.Shell().SetFullPath("Field name is " + name);
    } catch (...) {
        // Any failure ends the command quietly; what was written stays.
    }
}

} // namespace designer
