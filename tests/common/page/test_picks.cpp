// What the Properties window offers over each row: the lists and buttons found through the rows'
// editors must be those the window has always offered, row by row, for every kind, for several
// elements selected and for the page.
#include "common/page/Orders.h"
#include "common/page/Picks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <vector>

using namespace common::page;

namespace {

// The window's offers as it had them, by row name; "*" stands for the font names.
struct Offer {
    std::string_view rows; // "|"-joined
    std::string_view items;
    Match match = Match::FirstChar;
};
constexpr Offer kLists[] = {
    {"Alignment|ColAlignment", "0 - Left|1 - Right|2 - Center"},
    {"Appearance", "0 - Flat|1 - Inset"},
    {"BackStyle", "0 - Transparent|1 - Opaque"},
    {"BorderStyle", "0 - None|1 - Solid"},
    {"FieldType|ColDataType", "Currency|Decimal|Integer|Limited|Unlimited", Match::LeftChar},
    {"FontName|GridFontName|CellFontName", "*", Match::WholeName},
    {"FillStyle",
     "0 - Solid|1 - Transparent|2 - Horizontal Lines|3 - Vertical Lines|4 - Upward Diagonal Lines|"
     "5 - Downward Diagonal Lines|6 - Cross|7 - Diagonal Cross"},
    {"WhichValue", "0 - Text|1 - Item Num"},
    {"IsAddPage|LockAfterSign|IsRepeatingField|Value|IsMandatory|IsReadOnly|IsStricken|IsUnderlined|IsItalic|"
     "IsBold|CellIsMandatory|ColIsLocked|RowIsLocked|GridTopHeader|GridLeftHeader|GridFontBold|"
     "GridFontItalic|"
     "CellFontBold|CellFontItalic|CanStretch|ShouldHide|FixedPosition|PrintBorder|IsVisible",
     "False|True", Match::SameBoolean},
    {"LinePattern", "1 - Solid|2 - Dash|3 - Dot|4 - Dash-Dot|5 - Dash-Dot-Dot|6 - Inside Solid"},
    {"Orientation", "0 - None Set|1 - Horizontal|2 - Vertical"},
    {"Shape", "0 - Rectangle|1 - Square|2 - Oval|3 - Circle|4 - RoundedRectangle|5 - RoundedSquare"},
    {"Style", "0 - Select/Write|1 - Select Only"},
};
// With one shape shown, its border list holds the dashed and dotted styles too.
constexpr std::string_view kShapeBorders =
    "0 - None|1 - Solid|2 - Dash|3 - Dot|4 - Dash-Dot|5 - Dash-Dot-Dot";

constexpr std::string_view kPageRows[] = {"BackColor", "Height",     "IsAddPage", "PageNumber",
                                          "PageTitle", "Sec508Refs", "Width"};

std::vector<std::string_view> Split(std::string_view list) {
    std::vector<std::string_view> parts;
    while (!list.empty()) {
        const std::size_t bar = list.find('|');
        parts.push_back(list.substr(0, bar));
        list = bar == std::string_view::npos ? std::string_view() : list.substr(bar + 1);
    }
    return parts;
}

struct Expected {
    std::string items; // "|"-joined, "*" for the fonts; empty: no list
    std::optional<Match> match;
    Button button = Button::None;
    bool operator==(const Expected&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Expected& e) {
    return os << "items '" << e.items << "' match " << (e.match ? int(*e.match) : -1) << " button "
              << int(e.button);
}

Expected Before(std::string_view row, bool oneShape) {
    Expected e;
    for (const Offer& offer : kLists) {
        const auto names = Split(offer.rows);
        if (std::find(names.begin(), names.end(), row) != names.end()) {
            e.items = oneShape && row == "BorderStyle" ? kShapeBorders : offer.items;
            e.match = offer.match;
        }
    }
    if (row.find("Color") != std::string_view::npos)
        e.button = Button::Colour;
    else if (row == "PictureFile")
        e.button = Button::PictureFile;
    else if (row == "FieldName")
        e.button = Button::FieldName;
    else if (row == "Sec508Refs" || row == "GridSec508Refs")
        e.button = Button::References;
    return e;
}

Expected Now(const Pick& pick) {
    Expected e;
    if (pick.fonts) {
        EXPECT_TRUE(pick.items.empty()) << "the font list holds the fonts alone";
        e.items = "*";
    }
    for (const std::string_view item : pick.items)
        e.items += (e.items.empty() ? "" : "|") + std::string(item);
    if (pick.Lists())
        e.match = pick.match;
    return e.button = pick.button, e;
}

// Every row each kind shows, with one element and with several, and every row of the page, offers
// what it offered before; a row that offered nothing still offers nothing.
TEST(Picks, EveryRowOfTheWindowOffersWhatItDidBefore) {
    std::map<std::string_view, int> reached;
    const auto check = [&](std::optional<Kind> kind, std::string_view row, bool oneShape) {
        SCOPED_TRACE(std::string(row));
        const Expected before = Before(row, oneShape);
        EXPECT_EQ(Now(PickOf(kind, row)), before);
        if (before != Expected{})
            ++reached[row];
    };
    for (const Kind kind : AllKinds()) {
        SCOPED_TRACE(std::string(Facts(kind).block));
        for (const std::string_view row : OrderOf(kind, Order::Window))
            check(kind, row, kind == Kind::ArtShape);
        for (const std::string_view row : OwnRows(kind))
            check(kind, row, kind == Kind::ArtShape);
        for (const std::string_view row : OrderOf(kind, Order::Multi))
            check(std::nullopt, row, false);
    }
    for (const std::string_view row : kPageRows)
        check(std::nullopt, row, false);
    // Every list the window offered is still offered somewhere.
    for (const Offer& offer : kLists)
        for (const std::string_view row : Split(offer.rows))
            EXPECT_TRUE(reached.count(row)) << row << " is shown nowhere";
}

// The window asks by the element its chooser names, whatever rows it was given: a row the kind does
// not show offers what it offers wherever it is shown, and an unknown row nothing.
TEST(Picks, ARowTheKindDoesNotShowOffersWhatItDoesElsewhere) {
    struct Case {
        std::optional<Kind> kind;
        std::string_view row;
        bool oneShape;
    };
    const Case cases[] = {
        {Kind::TextBox, "LinePattern", false},
        {Kind::TextBox, "LineColor", false},
        {Kind::TextBox, "PictureFile", false},
        {Kind::GridBox, "BorderStyle", false},
        {Kind::ArtShape, "BorderStyle", true},
        {Kind::ArtShape, "IsBold", false},
        {Kind::LabelBox, "Appearance", false},
        {std::nullopt, "NoSuchRow", false},
        {Kind::TextBox, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.row));
        EXPECT_EQ(Now(PickOf(c.kind, c.row)), Before(c.row, c.oneShape));
    }
}

} // namespace
