#pragma once
// A control of the design surface: the element kind whose control array holds it and its index in
// that array. Two sets of the surface show no element kind: the fake boxes, which stand in for rich
// text boxes while these are edited, and the page itself. A reference to nothing is the default.
// Two references are the same control when all of it agrees.
#include "common/page/Kinds.h"

#include <optional>
#include <string>
#include <string_view>

namespace designer {

// The name of the fake boxes' array, as their controls are named.
inline constexpr std::string_view kFakeBoxArray = "rtx";

struct CanvasControl {
    enum class Set { Kind, FakeBox, Page, None };

    Set In = Set::None;
    common::page::Kind Kind = common::page::Kind::Bitmap; // read only when In is Set::Kind
    int Index = 0;

    bool operator==(const CanvasControl& o) const { return SameArray(o) && Index == o.Index; }
    // Both are members of the same control array.
    bool SameArray(const CanvasControl& o) const { return In == o.In && (In != Set::Kind || Kind == o.Kind); }

    // Member `index` of the array that shows a kind.
    static CanvasControl Of(common::page::Kind kind, int index) { return {Set::Kind, kind, index}; }
    static CanvasControl FakeBox(int index) { return {Set::FakeBox, {}, index}; }
    static CanvasControl Page() { return {Set::Page, {}, 0}; }

    // The kind of the element shown; none for a fake box, the page or nothing.
    std::optional<common::page::Kind> KindShown() const {
        return In == Set::Kind ? std::optional<common::page::Kind>(Kind) : std::nullopt;
    }
    bool Is(common::page::Kind kind) const { return In == Set::Kind && Kind == kind; }
    bool IsFakeBox() const { return In == Set::FakeBox; }
    bool IsNone() const { return In == Set::None; }

    // The name of the control's array, as its controls are named and its handlers' errors are titled:
    // "txt", ..., "fln", "rtx"; "frmDesign" for the page, empty for nothing.
    std::string ArrayName() const {
        switch (In) {
        case Set::Kind:
            return std::string(common::page::Facts(Kind).array);
        case Set::FakeBox:
            return std::string(kFakeBoxArray);
        case Set::Page:
            return "frmDesign";
        case Set::None:
            break;
        }
        return {};
    }

    // How the element of the control's kind sits on the page; a box for a fake box.
    common::page::Placing Placing() const {
        return In == Set::Kind ? common::page::Facts(Kind).placing : common::page::Placing::Box;
    }
    bool IsLine() const { return Placing() != common::page::Placing::Box; }
};

} // namespace designer
