#include "common/page/Fields.h"

#include "common/Container.h"
#include "common/Text.h"
#include "common/page/KindTables.h"

#include <algorithm>
#include <stdexcept>

namespace common::page {

// A kind's source gives a tag for every part.
static_assert(std::tuple_size_v<decltype(KindTables::fieldTags)> == kPartCount);

namespace {

bool IsBlank(char c, NameCut cut) {
    return c == ' ' || (cut == NameCut::Blanks && (c == '\t' || c == '\r' || c == '\n'));
}

} // namespace

std::span<const Kind> FieldKinds() {
    static const std::vector<Kind> kinds = [] {
        std::vector<Kind> k;
        for (const Kind kind : AllKinds())
            if (Facts(kind).HoldsField())
                k.push_back(kind);
        return k;
    }();
    return kinds;
}

std::span<const Kind> RowOrder() {
    static const std::vector<Kind> kinds = [] {
        std::vector<Kind> k(FieldKinds().begin(), FieldKinds().end());
        std::sort(k.begin(), k.end(), [](Kind a, Kind b) { return Facts(a).rowPlace < Facts(b).rowPlace; });
        return k;
    }();
    return kinds;
}

std::string_view Cut(std::string_view text, NameCut cut) {
    std::size_t first = 0, end = text.size();
    while (end > first && IsBlank(text[end - 1], cut))
        --end;
    while (first < end && IsBlank(text[first], cut))
        ++first;
    return text.substr(first, end - first);
}

void FieldName(std::string& out, std::string_view own, int page, Kind kind, int n, NameCut cut) {
    const std::string_view kept = Cut(own, cut);
    if (!kept.empty()) {
        out.assign(kept);
        return;
    }
    out = "Page";
    out += std::to_string(page);
    out += Facts(kind).block;
    out += '_';
    out += std::to_string(n);
}

std::string FieldName(std::string_view own, int page, Kind kind, int n, NameCut cut) {
    std::string out;
    FieldName(out, own, page, kind, n, cut);
    return out;
}

FieldReading::FieldReading(std::vector<Kind> kinds, NameCut cut, bool values, std::vector<More> more,
                           RowRules rules)
    : kinds_(std::move(kinds)), cut_(cut), rules_(rules) {
    for (auto& at : at_)
        at.fill(-1);
    asked_.reserve(kinds_.size());
    for (const Kind kind : kinds_) {
        const std::size_t k = static_cast<std::size_t>(kind);
        std::vector<std::string_view> names;
        if (Facts(kind).HoldsField()) {
            const auto& tags = TablesOf(kind).fieldTags;
            for (std::size_t p = 0; p < kPartCount; ++p) {
                const bool valuePart = p >= static_cast<std::size_t>(Part::Value);
                if (tags[p].empty() || (valuePart && !values))
                    continue;
                at_[k][p] = static_cast<std::int8_t>(names.size());
                names.push_back(tags[p]);
            }
        }
        more_[k] = names.size();
        for (const More& m : more)
            if (m.kind == kind) {
                names.insert(names.end(), m.names.begin(), m.names.end());
                moreNames_[k].insert(moreNames_[k].end(), m.names.begin(), m.names.end());
            }
        // The scan reads at most kMostAsked names of a kind; more would be lost without a word.
        if (names.size() > kMostAsked)
            throw std::logic_error("Too many properties asked of " + std::string(Facts(kind).block));
        asked_.emplace_back(kind, std::move(names));
    }
}

int FieldReading::MoreAt(Kind kind, std::string_view tag) const {
    const std::vector<std::string_view>& names = moreNames_[static_cast<std::size_t>(kind)];
    const auto at = std::find(names.begin(), names.end(), tag);
    return at == names.end() ? -1 : static_cast<int>(more_[static_cast<std::size_t>(kind)] + (at - names.begin()));
}

std::string PageField::Type() const {
    switch (kind) {
    case Kind::CheckBox:
        return std::string(reading.Rules().checkType);
    case Kind::AudioSignBox:
        return "L";
    case Kind::DropDownBox:
    case Kind::TextBox:
        return CompleteType(kind, (*this)[Part::Type], More("DecimalPlaces"), More("MaxNumOfChars"),
                            reading.Rules().types);
    case Kind::GridBox:
        return std::string((*this)[Part::Type]); // its list of cell types, each the cell's own
    case Kind::Bitmap:
    case Kind::LabelBox:
    case Kind::PushButton:
    case Kind::RichTextBox:
    case Kind::ArtShape:
    case Kind::StraightLine:
    case Kind::FreeLine:
        break; // holds no field
    }
    return {};
}

std::size_t PageFields::Count() const {
    std::size_t count = 0;
    for (const Kind kind : reading_.Kinds())
        count += scan_.Entries(kind).size();
    return count;
}

namespace {

// The field kinds in the order of their rows, less those of `but`, and those of `with` after them.
std::vector<Kind> RowKinds(std::initializer_list<Kind> but = {}, std::initializer_list<Kind> with = {}) {
    std::vector<Kind> kinds;
    for (const Kind kind : RowOrder())
        if (std::find(but.begin(), but.end(), kind) == but.end())
            kinds.push_back(kind);
    kinds.insert(kinds.end(), with.begin(), with.end());
    return kinds;
}

// The kinds with `first` moved before the others.
std::vector<Kind> First(Kind first, std::vector<Kind> kinds) {
    std::stable_partition(kinds.begin(), kinds.end(), [first](Kind kind) { return kind == first; });
    return kinds;
}

// The kinds in the order of their entries' names.
std::vector<Kind> ByBlock(std::vector<Kind> kinds) {
    std::sort(kinds.begin(), kinds.end(), [](Kind a, Kind b) { return Facts(a).block < Facts(b).block; });
    return kinds;
}

} // namespace

const FieldReading& ReadingOf(FieldUse use) {
    using K = Kind;
    using Number = TypeRule::Number;
    // A signature's row comes last, once the page's other fields are in: it stands under their table.
    static const FieldReading processor(
        RowKinds(), NameCut::Blanks, true,
        {{K::DropDownBox, {"DecimalPlaces"}}, {K::TextBox, {"DecimalPlaces", "MaxNumOfChars"}}},
        {.types = {.complete = true, .number = Number::Written}});
    // The console lists a page's signatures before its other fields.
    static const FieldReading console(First(K::AudioSignBox, RowKinds()),
                                      NameCut::Blanks, false,
                                      {{K::DropDownBox, {"List", "WhichValue"}},
                                       {K::TextBox, {"MaxNumOfChars"}},
                                       {K::GridBox, {"ColCharWidth"}}},
                                      {.types = {}, .checkType = "I"});
    // Labels and rich texts stand beside the fields as targets, named by what they show.
    static const FieldReading merge(
        ByBlock(RowKinds({K::AudioSignBox}, {K::LabelBox, K::RichTextBox})), NameCut::Blanks,
        false, {{K::LabelBox, {"Text"}}, {K::RichTextBox, {"TextRTF"}}}, {.closedCells = true});
    static const FieldReading resume(
        RowKinds({K::AudioSignBox}), NameCut::Blanks, true,
        {{K::DropDownBox, {"DecimalPlaces"}}, {K::TextBox, {"DecimalPlaces", "MaxNumOfChars"}}},
        {.types = {.complete = true}, .checkType = "1"});
    // The import completes a text box's limited texts only, its size a whole number.
    static const FieldReading imports(
        RowKinds({K::AudioSignBox}), NameCut::Spaces, true,
        {{K::TextBox, {"MaxNumOfChars"}}},
        {.types = {.complete = true, .decimals = false, .dropDowns = false, .number = Number::Whole},
         .checkType = "1"});
    // The catalogues list labels' texts and push buttons' formulas too, and each field's accessibility
    // references; a grid is listed under its own name.
    static const FieldReading catalogue(
        RowKinds({K::AudioSignBox}, {K::LabelBox, K::PushButton}), NameCut::Spaces,
        false,
        {{K::DropDownBox, {"Sec508Refs"}},
         {K::CheckBox, {"Sec508Refs"}},
         {K::TextBox, {"Sec508Refs"}},
         {K::GridBox, {"GridName"}},
         {K::LabelBox, {"Text"}},
         {K::PushButton, {"Formula"}}});
    // A data page draws every kind it shows from this one reading, in its drawing order; a field's
    // parts are cut of spaces only.
    static const FieldReading webPage(
        {K::Bitmap, K::StraightLine, K::DropDownBox, K::CheckBox, K::TextBox, K::LabelBox, K::GridBox},
        NameCut::Spaces, true);
    // The reader's own readings of a stored page; each program trims what it takes.
    static const FieldReading collected(RowKinds({K::AudioSignBox, K::GridBox}), NameCut::Spaces, true,
                                        {{K::DropDownBox, {"IsRepeatingField"}},
                                         {K::CheckBox, {"IsRepeatingField"}},
                                         {K::TextBox, {"IsRepeatingField"}}});
    static const FieldReading mandatory({K::DropDownBox, K::AudioSignBox, K::TextBox}, NameCut::Spaces, true,
                                        {{K::DropDownBox, {"IsMandatory"}},
                                         {K::AudioSignBox, {"IsMandatory"}},
                                         {K::TextBox, {"IsMandatory"}}});
    static const FieldReading lookup(RowKinds({K::AudioSignBox}), NameCut::Spaces, true);
    switch (use) {
    case FieldUse::Collected:
        return collected;
    case FieldUse::Mandatory:
        return mandatory;
    case FieldUse::Lookup:
        return lookup;
    case FieldUse::Processor:
        return processor;
    case FieldUse::ConsoleForm:
        return console;
    case FieldUse::MergeTargets:
        return merge;
    case FieldUse::Resume:
        return resume;
    case FieldUse::Import:
        return imports;
    case FieldUse::Catalogue:
        return catalogue;
    case FieldUse::WebPage:
        break;
    }
    return webPage;
}

std::string_view DropDownValue(std::string_view select, std::string_view shown) {
    const std::size_t coded = select.find(":=");
    return coded != std::string_view::npos ? select.substr(0, coded) : shown;
}

namespace {

// A size's text as the rule reads it.
std::string SizeNumber(std::string_view text, TypeRule::Number number) {
    const std::string t = common::Trim(text);
    switch (number) {
    case TypeRule::Number::Whole:
        return std::to_string(common::RoundEven(common::Val(t)));
    case TypeRule::Number::Written:
        // A plain whole number (the usual size) is already in its shortest form.
        if (!t.empty() && t.size() <= 9 && (t[0] != '0' || t.size() == 1) &&
            t.find_first_not_of("0123456789") == std::string::npos)
            return t;
        break;
    case TypeRule::Number::Shortest:
        break;
    }
    return common::NumberText(common::Val(t));
}

} // namespace

std::string CompleteType(Kind kind, std::string_view type, std::string_view places, std::string_view chars,
                         const TypeRule& rule) {
    std::string t = common::Trim(type);
    if (!rule.complete)
        return t;
    if (t == "L") {
        if (kind != Kind::TextBox)
            return rule.dropDowns ? "L-250" : t;
        const std::string n = SizeNumber(chars, rule.number);
        return "L-" + (n == "0" ? std::string("255") : n);
    }
    if (t == "D" && rule.decimals) {
        const std::string n = SizeNumber(places, rule.number);
        return "D-" + (n == "0" ? std::string("2") : n);
    }
    return t;
}

std::vector<std::string> Cells(std::string_view list, bool closed) {
    if (list.empty())
        return {};
    std::vector<std::string> parts = common::SplitBarList(list);
    parts.erase(parts.begin()); // the empty piece before the first "|"
    if (closed && !parts.empty() && parts.back().empty())
        parts.pop_back();
    return parts;
}

bool GridRows::LinedUp() const {
    const std::size_t n = names.size();
    return tables.size() == n && types.size() == n && rows.size() == n && values.size() == n;
}

GridRows GridRowsOf(const std::array<std::string_view, 5>& lists) {
    return {Cells(lists[0]), Cells(lists[1]), Cells(lists[2]), Cells(lists[3]), Cells(lists[4])};
}

} // namespace common::page
