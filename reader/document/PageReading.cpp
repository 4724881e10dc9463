/*
 * Turns a page's controls text into entry values and keeps recent results under their text.
 * ReadPage goes through the kinds in build order and asks the tag index for each block name with
 * _1, _2 and so on; ReadEntry reads the values, and TabText the tab number where the kind has one.
 * PageReadings::Of looks for an equal text first, and on a miss calls ReadPage and passes the
 * result to Keep.
 */
#include "reader/document/PageReading.h"

#include "reader/document/Conversions.h"

#include "common/page/TagIndex.h"

#include <algorithm>
#include <exception>
#include <type_traits>

namespace reader {

namespace {

using namespace common::page;

// The number a field's entry gives its place in the tab list, read from the entry as it stands so
// that a field whose entry is refused keeps its line.
std::string TabText(Kind kind, std::string_view tabIndex) {
    switch (kind) {
    case Kind::AudioSignBox:
        return convert::NumberAsText(tabIndex);
    case Kind::GridBox:
        return std::to_string(convert::Whole(tabIndex, "TabIndex"));
    case Kind::Bitmap:
    case Kind::DropDownBox:
    case Kind::TextBox:
    case Kind::LabelBox:
    case Kind::PushButton:
    case Kind::CheckBox:
    case Kind::RichTextBox:
    case Kind::ArtShape:
    case Kind::StraightLine:
    case Kind::FreeLine:
        break;
    }
    return std::to_string(convert::StrictWhole(tabIndex, "TabIndex"));
}

// A list that grows moves its readings rather than copying them.
static_assert(std::is_nothrow_move_constructible_v<EntryReading>);

} // namespace

PageReading ReadPage(std::string_view controls) {
    PageReading page;
    const TagIndex entries(controls, TagIndex::Scan::Runs);
    for (std::size_t k = 0; k < BuildOrder().size(); ++k) {
        const Kind kind = BuildOrder()[k];
        const KindFacts& facts = Facts(kind);
        for (int i = 1;; ++i) {
            const std::string_view entry = entries.Value(std::string(facts.block) + "_" + std::to_string(i));
            // With entries 1, 2 and 4 in the text, reading ends after 2 and entry 4 is not seen.
            if (entry.empty())
                break;
            const TagIndex tags(entry);
            EntryReading& reading = page.entries[k].emplace_back();
            reading.number = i;
            reading.read = ReadEntry(kind, tags, Program::Reader);
            if (facts.inTabList)
                try {
                    reading.tab = TabText(kind, tags.Value("TabIndex"));
                } catch (const std::exception& e) {
                    // Held with the entry instead of passed on, so the values in reading.read stay
                    // and the entries after it are still read.
                    reading.tabFault = e.what();
                }
        }
    }
    return page;
}

std::shared_ptr<const PageReading> PageReadings::Of(std::string_view controls) {
    // A hit does not move its entry: with A and then B kept, asking for A and then for C still
    // drops A.
    const auto kept = std::find_if(kept_.begin(), kept_.end(), [&](const auto& k) { return k.first == controls; });
    if (kept != kept_.end())
        return kept->second;
    auto reading = std::make_shared<const PageReading>(ReadPage(controls));
    Keep(controls, reading);
    return reading;
}

void PageReadings::Keep(std::string_view controls, std::shared_ptr<const PageReading> reading) {
    // The limit is 4194304 bytes; Of still returns the reading of a larger text, but makes it anew
    // at each call.
    if (controls.size() > kLargestKept)
        return;
    if (kept_.size() == kKept)
        kept_.pop_front();
    // The text is copied into the list, so the caller's view need not outlive the call.
    kept_.emplace_back(controls, std::move(reading));
}

} // namespace reader
