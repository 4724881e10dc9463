#include "common/page/Fields.h"

#include "common/page/KindTables.h"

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
            if (Facts(kind).holdsField)
                k.push_back(kind);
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

FieldReading::FieldReading(std::vector<Kind> kinds, NameCut cut, bool values, std::vector<More> more)
    : kinds_(std::move(kinds)), cut_(cut) {
    for (auto& at : at_)
        at.fill(-1);
    asked_.reserve(kinds_.size());
    for (const Kind kind : kinds_) {
        const std::size_t k = static_cast<std::size_t>(kind);
        std::vector<std::string_view> names;
        if (Facts(kind).holdsField) {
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
            if (m.kind == kind)
                names.insert(names.end(), m.names.begin(), m.names.end());
        // The scan reads at most kMostAsked names of a kind; more would be lost without a word.
        if (names.size() > kMostAsked)
            throw std::logic_error("Too many properties asked of " + std::string(Facts(kind).block));
        asked_.emplace_back(kind, std::move(names));
    }
}

std::size_t PageFields::Count() const {
    std::size_t count = 0;
    for (const Kind kind : reading_.Kinds())
        count += scan_.Entries(kind).size();
    return count;
}

const FieldReading& ReadingOf(FieldUse use) {
    using K = Kind;
    static const FieldReading processor(
        {K::DropDownBox, K::CheckBox, K::TextBox, K::GridBox, K::AudioSignBox}, NameCut::Blanks, true,
        {{K::DropDownBox, {"DecimalPlaces"}}, {K::TextBox, {"DecimalPlaces", "MaxNumOfChars"}}});
    static const FieldReading console({K::AudioSignBox, K::DropDownBox, K::CheckBox, K::TextBox, K::GridBox},
                                      NameCut::Blanks, false,
                                      {{K::DropDownBox, {"List", "WhichValue"}},
                                       {K::TextBox, {"MaxNumOfChars"}},
                                       {K::GridBox, {"ColCharWidth"}}});
    // Labels and rich texts stand beside the fields as targets, named by what they show.
    static const FieldReading merge(
        {K::CheckBox, K::DropDownBox, K::GridBox, K::LabelBox, K::RichTextBox, K::TextBox}, NameCut::Blanks,
        false, {{K::LabelBox, {"Text"}}, {K::RichTextBox, {"TextRTF"}}});
    static const FieldReading resume(
        {K::DropDownBox, K::CheckBox, K::TextBox, K::GridBox}, NameCut::Blanks, true,
        {{K::DropDownBox, {"DecimalPlaces"}}, {K::TextBox, {"DecimalPlaces", "MaxNumOfChars"}}});
    static const FieldReading imports({K::DropDownBox, K::CheckBox, K::TextBox, K::GridBox}, NameCut::Spaces,
                                      true, {{K::TextBox, {"MaxNumOfChars"}}});
    // The catalogues list labels' texts and push buttons' formulas too, and each field's accessibility
    // references; a grid is listed under its own name.
    static const FieldReading catalogue(
        {K::DropDownBox, K::CheckBox, K::TextBox, K::GridBox, K::LabelBox, K::PushButton}, NameCut::Spaces,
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
    static const FieldReading collected({K::DropDownBox, K::CheckBox, K::TextBox}, NameCut::Spaces, true,
                                        {{K::DropDownBox, {"IsRepeatingField"}},
                                         {K::CheckBox, {"IsRepeatingField"}},
                                         {K::TextBox, {"IsRepeatingField"}}});
    static const FieldReading mandatory({K::DropDownBox, K::AudioSignBox, K::TextBox}, NameCut::Spaces, true,
                                        {{K::DropDownBox, {"IsMandatory"}},
                                         {K::AudioSignBox, {"IsMandatory"}},
                                         {K::TextBox, {"IsMandatory"}}});
    static const FieldReading lookup({K::DropDownBox, K::CheckBox, K::TextBox, K::GridBox}, NameCut::Spaces,
                                     true);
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

} // namespace common::page
