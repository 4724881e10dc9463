#include "common/page/Fields.h"

#include "common/crypto/Container.h"
#include "common/text/Text.h"
#include "common/page/Engine.h"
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

// How the engine reads an entry that the pass over a page could not read plainly: every property of
// its kind that the reading asks, read whole; and the numbers among them, decoded from the values the
// pass found.
struct EngineReadings {
    struct Of {
        PropertySelection whole, numbers;
    };
    std::array<std::optional<Of>, kKindCount> kinds;
};

FieldReading::~FieldReading() = default;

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
    if (rules_.decoded) {
        auto engine = std::make_unique<EngineReadings>();
        for (const AskedProperties& asked : asked_) {
            PropertySelection whole(asked.kind, DescribedTags(asked.kind, asked.names));
            PropertySelection numbers = Decoded(whole);
            engine->kinds[static_cast<std::size_t>(asked.kind)].emplace(
                EngineReadings::Of{std::move(whole), std::move(numbers)});
        }
        engine_ = std::move(engine);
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
        {.types = {.complete = true, .number = Number::Written}, .gridLead = true, .decoded = true});
    // The console lists a page's signatures before its other fields.
    static const FieldReading console(First(K::AudioSignBox, RowKinds()),
                                      NameCut::Blanks, false,
                                      {{K::DropDownBox, {"List", "WhichValue"}},
                                       {K::TextBox, {"MaxNumOfChars"}},
                                       {K::GridBox, {"ColCharWidth"}}},
                                      {.cells = CellRows::Padded, .widths = true});
    // Labels and rich texts stand beside the fields as targets, named by what they show.
    static const FieldReading merge(
        ByBlock(RowKinds({K::AudioSignBox}, {K::LabelBox, K::RichTextBox})), NameCut::Blanks,
        false, {{K::LabelBox, {"Text"}}, {K::RichTextBox, {"TextRTF"}}},
        {.closedCells = true, .cells = CellRows::ByNames, .gridLead = true, .standIn = false});
    static const FieldReading resume(
        RowKinds({K::AudioSignBox}), NameCut::Blanks, true,
        {{K::DropDownBox, {"DecimalPlaces"}}, {K::TextBox, {"DecimalPlaces", "MaxNumOfChars"}}},
        {.types = {.complete = true}, .checkType = "1", .table = NameCut::Spaces});
    // The import completes a text box's limited texts only, its size a whole number.
    static const FieldReading imports(
        RowKinds({K::AudioSignBox}), NameCut::Spaces, true,
        {{K::TextBox, {"MaxNumOfChars"}}},
        {.types = {.complete = true, .decimals = false, .dropDowns = false, .number = Number::Whole},
         .checkType = "1",
         .cells = CellRows::Joined,
         .table = NameCut::Spaces,
         .value = NameCut::Spaces,
         .codeAfter = true});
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

namespace {

// A whole number as a page mostly holds it: digits without a leading zero, or "0", few enough for 16
// bits. The engine decodes it into the same text, so it is taken as it stands.
bool PlainWhole(std::string_view text) {
    if (text.empty() || text.size() > 4 || (text[0] == '0' && text.size() > 1))
        return false;
    return text.find_first_not_of("0123456789") == std::string_view::npos;
}

// One set of values per kind and thread takes every entry the engine reads, its texts keeping their
// memory.
Values& KeptValues(Kind kind) {
    thread_local std::array<Values, kKindCount> kept = [] {
        std::array<Values, kKindCount> values;
        for (std::size_t k = 0; k < kKindCount; ++k)
            values[k] = MakeValues(static_cast<Kind>(k));
        return values;
    }();
    return kept[static_cast<std::size_t>(kind)];
}

// An entry's asked values with the engine's readings put in: its numbers decoded from the values the
// pass found, or every value read whole where the pass could not read the entry plainly. Plain whole
// numbers need neither.
class DecodedEntry {
public:
    const ControlScan::Entry& Of(const ControlScan::Entry& e, Kind kind, const EngineReadings& engine) {
        const EngineReadings::Of& reading = *engine.kinds[static_cast<std::size_t>(kind)];
        const std::vector<std::string_view>& numbers = reading.numbers.Tags();
        if (e.onePass && std::all_of(numbers.begin(), numbers.end(),
                                     [&e](std::string_view tag) { return PlainWhole(e.Value(tag)); }))
            return e;
        Values& values = KeptValues(kind);
        const PropertySelection& taken = e.onePass ? reading.numbers : reading.whole;
        if (e.onePass) {
            std::array<std::string_view, kMostAsked> found{};
            for (std::size_t k = 0; k < numbers.size(); ++k)
                found[k] = e.Value(numbers[k]);
            ReadSelected(reading.numbers, std::span(found.data(), numbers.size()), values);
        } else {
            ReadSelected(reading.whole, e.text, values);
        }
        const std::vector<std::string_view>& names = e.asked->names;
        for (std::size_t k = 0; k < names.size(); ++k) {
            if (std::find(taken.Tags().begin(), taken.Tags().end(), names[k]) == taken.Tags().end()) {
                views_[k] = e.values[k];
                continue;
            }
            texts_[k] = PropertyText(values, names[k]);
            views_[k] = texts_[k];
        }
        entry_ = e;
        entry_.values = views_.data();
        return entry_;
    }

private:
    std::array<std::string, kMostAsked> texts_;
    std::array<std::string_view, kMostAsked> views_{};
    ControlScan::Entry entry_{};
};

std::string Kept(std::string_view text, NameCut cut) {
    return std::string(Cut(text, cut));
}

// The widest item of a drop-down's "|"-joined list, in characters.
std::string LongestItem(std::string_view list) {
    std::size_t width = 0;
    for (const std::string& item : common::SplitBarList(Cut(list, NameCut::Spaces)))
        width = std::max(width, item.size());
    return std::to_string(width);
}

// A signature's value: its text without the prompt of the button that signs it.
std::string Signed(std::string value) {
    constexpr std::string_view prompt = "Press to Sign -->";
    for (std::size_t at; (at = value.find(prompt)) != std::string::npos;)
        value.erase(at, prompt.size());
    return value;
}

void GridRowsTo(const PageField& f, const RowRules& r, RowSink& sink) {
    const std::array<std::string_view, 5> lists{f[Part::Name], f[Part::Table], f[Part::Type], f[Part::Row],
                                                r.widths ? f.More("ColCharWidth") : f[Part::Value]};
    if (!sink.GridFits(f, lists))
        return;
    if (r.cells == CellRows::Joined) {
        const auto whole = [](std::string_view list) { return std::string(list.empty() ? list : list.substr(1)); };
        sink.Take(f, {whole(lists[0]), whole(lists[1]), whole(lists[2]), whole(lists[3]), whole(lists[4])});
        return;
    }
    GridRows cells = GridRowsOf(lists, r.closedCells);
    std::size_t count = cells.names.size();
    switch (r.cells) {
    case CellRows::LinedUp:
        if (!cells.LinedUp()) {
            sink.Misaligned(f);
            return;
        }
        break;
    case CellRows::Padded:
        count = std::max({count, cells.tables.size(), cells.types.size(), cells.rows.size(), cells.values.size()});
        break;
    case CellRows::ByNames:
    case CellRows::Joined:
        break;
    }
    if (r.gridLead && sink.Held() == 0)
        sink.Take(f, {});
    const auto take = [](std::vector<std::string>& v, std::size_t k) {
        return k < v.size() ? std::move(v[k]) : std::string();
    };
    for (std::size_t k = 0; k < count; ++k)
        sink.Take(f, {take(cells.names, k), take(cells.tables, k), take(cells.types, k), take(cells.rows, k),
                      take(cells.values, k)});
}

void RowsTo(const PageField& f, int page, const RowRules& r, RowSink& sink) {
    const auto parts = [&] {
        return FieldRow{r.standIn ? f.Name(page) : Kept(f[Part::Name], f.reading.Cut()),
                        Kept(f[Part::Table], r.table), f.Type(), Kept(f[Part::Row], r.row), {}};
    };
    FieldRow row;
    switch (f.kind) {
    case Kind::GridBox:
        GridRowsTo(f, r, sink);
        return;
    case Kind::DropDownBox:
        row = parts();
        if (r.widths) {
            row.value = LongestItem(f.More("List"));
        } else if (r.codeAfter) {
            row.value = Kept(f[Part::Value], r.value);
            if (const std::size_t at = row.value.find(":="); at != std::string::npos)
                row.value.erase(0, at + 2);
        } else {
            row.value = Kept(DropDownValue(f[Part::Select], f[Part::Value]), r.value);
        }
        break;
    case Kind::CheckBox:
        row = parts();
        row.value = r.widths ? "0" : Kept(f[Part::Value], r.value);
        break;
    case Kind::TextBox:
        row = parts();
        if (r.widths)
            row.value = row.type == "L" ? Kept(f.More("MaxNumOfChars"), NameCut::Spaces) : "0";
        else
            row.value = Kept(f[Part::Value], r.value);
        break;
    case Kind::AudioSignBox:
        row = parts();
        if (std::optional<std::string> table = sink.SignatureTable())
            row.table = std::move(*table);
        row.row = "0";
        row.value = r.widths ? "50" : Signed(Kept(f[Part::Value], r.value));
        break;
    case Kind::Bitmap:
    case Kind::LabelBox:
    case Kind::PushButton:
    case Kind::RichTextBox:
    case Kind::ArtShape:
    case Kind::StraightLine:
    case Kind::FreeLine: // holds no field: it stands by what it shows
        if (const auto more = f.reading.MoreOf(f.kind); !more.empty())
            row.name = Kept(f.More(more.front()), NameCut::Spaces);
        break;
    }
    sink.Take(f, std::move(row));
}

} // namespace

void Rows(const PageFields& fields, int page, RowSink& sink) {
    const FieldReading& reading = fields.Reading();
    DecodedEntry decoded;
    fields.Each([&](const PageField& f) {
        if (!sink.Reading())
            return;
        if (const EngineReadings* engine = reading.Engine())
            RowsTo(PageField{f.kind, f.number, decoded.Of(f.entry, f.kind, *engine), reading}, page,
                   reading.Rules(), sink);
        else
            RowsTo(f, page, reading.Rules(), sink);
    });
}

bool GridRows::LinedUp() const {
    const std::size_t n = names.size();
    return tables.size() == n && types.size() == n && rows.size() == n && values.size() == n;
}

GridRows GridRowsOf(const std::array<std::string_view, 5>& lists, bool closed) {
    return {Cells(lists[0], closed), Cells(lists[1], closed), Cells(lists[2], closed), Cells(lists[3], closed),
            Cells(lists[4], closed)};
}

} // namespace common::page
