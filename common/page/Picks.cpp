// The lists and buttons of the Properties window's rows, found through the rows' editors.
#include "common/page/Picks.h"

#include "common/page/Orders.h"

#include <algorithm>
#include <array>
#include <variant>

namespace common::page {
namespace {

using E = Editor;

// The editors of the rows the page text does not hold, the kinds' own rows and the page's, where the
// window offers a list or a dialog for them; the others are typed.
struct OwnEditor {
    std::string_view row;
    Editor editor;
};
constexpr OwnEditor kOwnEditors[] = {
    {"BackStyle", E::List},       {"GridFontName", E::Font},     {"GridFontBold", E::YesNo},
    {"GridFontItalic", E::YesNo}, {"GridTopHeader", E::YesNo},   {"GridLeftHeader", E::YesNo},
    {"CellColor", E::Colour},     {"CellFontName", E::Font},     {"CellFontBold", E::YesNo},
    {"CellFontItalic", E::YesNo}, {"CellIsMandatory", E::YesNo}, {"ColAlignment", E::List},
    {"ColDataType", E::List},     {"ColIsLocked", E::YesNo},     {"ColColor", E::Colour},
    {"RowIsLocked", E::YesNo},    {"RowColor", E::Colour},
};
constexpr OwnEditor kPageEditors[] = {{"BackColor", E::Colour}, {"IsAddPage", E::YesNo}};

constexpr std::array<std::string_view, 2> kTruths = {"False", "True"};
constexpr std::array<std::string_view, 3> kAlignments = {"0 - Left", "1 - Right", "2 - Center"};
constexpr std::array<std::string_view, 2> kAppearances = {"0 - Flat", "1 - Inset"};
constexpr std::array<std::string_view, 2> kBackStyles = {"0 - Transparent", "1 - Opaque"};
constexpr std::array<std::string_view, 2> kBorderStyles = {"0 - None", "1 - Solid"};
// A shape draws dashed and dotted borders as well.
constexpr std::array<std::string_view, 6> kShapeBorderStyles = {
    "0 - None", "1 - Solid", "2 - Dash", "3 - Dot", "4 - Dash-Dot", "5 - Dash-Dot-Dot"};
constexpr std::array<std::string_view, 5> kFieldTypes = {"Currency", "Decimal", "Integer", "Limited",
                                                         "Unlimited"};
constexpr std::array<std::string_view, 8> kFillStyles = {
    "0 - Solid",          "1 - Transparent",           "2 - Horizontal Lines",
    "3 - Vertical Lines", "4 - Upward Diagonal Lines", "5 - Downward Diagonal Lines",
    "6 - Cross",          "7 - Diagonal Cross"};
constexpr std::array<std::string_view, 2> kWhichValues = {"0 - Text", "1 - Item Num"};
constexpr std::array<std::string_view, 6> kLinePatterns = {
    "1 - Solid", "2 - Dash", "3 - Dot", "4 - Dash-Dot", "5 - Dash-Dot-Dot", "6 - Inside Solid"};
constexpr std::array<std::string_view, 3> kOrientations = {"0 - None Set", "1 - Horizontal", "2 - Vertical"};
constexpr std::array<std::string_view, 6> kShapes = {
    "0 - Rectangle", "1 - Square", "2 - Oval", "3 - Circle", "4 - RoundedRectangle", "5 - RoundedSquare"};
constexpr std::array<std::string_view, 2> kStyles = {"0 - Select/Write", "1 - Select Only"};

// The values of the list and font rows, by the rows' names ("|"-joined). A list or font row missing
// here is typed.
struct ValueList {
    std::string_view rows;
    std::span<const std::string_view> items;
    Match match = Match::FirstChar;
    bool fonts = false;
};
const ValueList kLists[] = {
    {"Alignment|ColAlignment", kAlignments},
    {"Appearance", kAppearances},
    {"BackStyle", kBackStyles},
    {"BorderStyle", kBorderStyles},
    {"FieldType|ColDataType", kFieldTypes, Match::LeftChar},
    {"FontName|GridFontName|CellFontName", {}, Match::WholeName, true},
    {"FillStyle", kFillStyles},
    {"WhichValue", kWhichValues},
    {"LinePattern", kLinePatterns},
    {"Orientation", kOrientations},
    {"Shape", kShapes},
    {"Style", kStyles},
};

// A kind's own list for one of its rows, in place of the one above.
struct KindList {
    Kind kind;
    std::string_view row;
    std::span<const std::string_view> items;
};
const KindList kKindLists[] = {
    {Kind::ArtShape, "BorderStyle", kShapeBorderStyles},
};

// The dialogs of the rows that are typed but may be picked.
struct RowButton {
    std::string_view row;
    Button button;
};
constexpr RowButton kButtons[] = {
    {"PictureFile", Button::PictureFile},
    {"FieldName", Button::FieldName},
    {"Sec508Refs", Button::References},
    {"GridSec508Refs", Button::References},
};

bool Names(std::string_view list, std::string_view row) {
    while (!list.empty()) {
        const std::size_t bar = list.find('|');
        if (list.substr(0, bar) == row)
            return true;
        list = bar == std::string_view::npos ? std::string_view() : list.substr(bar + 1);
    }
    return false;
}

std::optional<Editor> Find(std::span<const OwnEditor> editors, std::string_view row) {
    const auto e =
        std::find_if(editors.begin(), editors.end(), [&](const OwnEditor& o) { return o.row == row; });
    return e == editors.end() ? std::nullopt : std::optional(e->editor);
}

// The editor of a row the kind shows: its description's, or the editor of its own row.
std::optional<Editor> EditorOf(Kind kind, std::string_view row) {
    std::optional<Editor> editor;
    std::visit(
        [&](const auto& v) {
            using V = std::decay_t<decltype(v)>;
            for (const Property<V>& p : Describe<V>())
                if (p.row == row) {
                    editor = p.editor;
                    return;
                }
        },
        MakeValues(kind));
    if (!editor && std::find(OwnRows(kind).begin(), OwnRows(kind).end(), row) != OwnRows(kind).end())
        editor = Find(kOwnEditors, row);
    return editor;
}

// The editor of a row wherever it is shown: on the page or in any kind's window.
std::optional<Editor> EditorOf(std::string_view row) {
    if (const auto editor = Find(kPageEditors, row))
        return editor;
    for (const Kind kind : AllKinds())
        if (const auto editor = EditorOf(kind, row))
            return editor;
    return std::nullopt;
}

Pick ListOf(std::optional<Kind> kind, std::string_view row) {
    for (const KindList& list : kKindLists)
        if (kind == list.kind && list.row == row)
            return {list.items};
    for (const ValueList& list : kLists)
        if (Names(list.rows, row))
            return {list.items, list.fonts, list.match};
    return {};
}

} // namespace

Pick PickOf(std::optional<Kind> kind, std::string_view row) {
    std::optional<Editor> editor = kind ? EditorOf(*kind, row) : std::nullopt;
    if (!editor) {
        kind.reset(); // a row the kind does not show
        editor = EditorOf(row);
    }
    switch (editor.value_or(Editor::None)) {
    case Editor::YesNo:
        return {kTruths, false, Match::SameBoolean};
    case Editor::Colour:
        return {.button = Button::Colour};
    case Editor::List:
    case Editor::Font:
        return ListOf(kind, row);
    default:
        break;
    }
    for (const RowButton& b : kButtons)
        if (b.row == row)
            return {.button = b.button};
    return {};
}

} // namespace common::page
