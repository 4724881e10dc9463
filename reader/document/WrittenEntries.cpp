#include "reader/document/WrittenEntries.h"

#include "common/page/Engine.h"

#include <utility>

namespace reader {

namespace {

// A block larger than this (a picture's) is written anew each time: keeping it would hold the
// picture's bytes twice over, and copying them is most of what writing it costs.
constexpr std::size_t kLargestKept = std::size_t{64} << 10;

} // namespace

void WrittenEntries::Write(std::string& out, common::page::Values values, int number) {
    const auto kind = static_cast<std::size_t>(values.index());
    const auto at = static_cast<std::size_t>(number);
    if (written_.size() <= kind)
        written_.resize(kind + 1);
    std::vector<Slot>& ofKind = written_[kind];
    if (ofKind.size() <= at)
        ofKind.resize(at + 1);
    Slot& slot = ofKind[at];
    for (std::size_t i = 0; i < slot.kept.size(); ++i)
        if (slot.kept[i] && slot.kept[i]->values == values) {
            out += slot.kept[i]->text;
            slot.last = i;
            return;
        }
    const std::size_t from = out.size();
    common::page::WriteEntry(out, values, number, common::page::Program::Reader);
    if (out.size() - from > kLargestKept)
        return;
    // In place of the block used longer ago.
    slot.last = slot.kept[slot.last] ? 1 - slot.last : slot.last;
    slot.kept[slot.last] = Written{std::move(values), out.substr(from)};
}

} // namespace reader
