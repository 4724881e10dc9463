/*
 * Writes and reads the text tag that holds a segment's offsets and group number; the group is
 * carried as text, so retagging passes its digits on unchanged.
 */
#include "designer/selection/SegmentTag.h"

#include "common/text/Text.h"

namespace designer {

std::string SegmentGroup(int position) {
    const std::string padded = "000" + std::to_string(position);
    // Position 7 becomes "0007" and then "007"; position 12 becomes "00012" and then "012".
    return padded.substr(padded.size() - 3);
}

std::string SegmentTag(float dx1, float dy1, float dx2, float dy2, int group) {
    std::string tag;
    for (float v : {dx1, dy1, dx2, dy2})
        tag += common::NumberText(v) + "|";
    return tag + SegmentGroup(group);
}

std::array<int, 4> SegmentOffsets(const std::string& tag) {
    std::array<int, 4> out{};
    const std::vector<std::string> fields = common::SplitBars(tag);
    for (std::size_t i = 0; i < out.size() && i < fields.size(); ++i)
        out[i] = static_cast<int>(common::RoundEven(common::Val(fields[i])));
    return out;
}

std::string SegmentTagGroup(const std::string& tag) {
    const std::vector<std::string> fields = common::SplitBars(tag);
    // The group is the fifth field, after the four offsets, so a tag with fewer fields has none.
    return fields.size() >= 5 ? fields[4] : std::string();
}

std::string RetaggedSegment(const std::string& tag, float dx1, float dy1, float dx2, float dy2, int group) {
    const std::string kept = SegmentTagGroup(tag);
    if (kept.empty())
        return SegmentTag(dx1, dy1, dx2, dy2, group);
    std::string out;
    for (float v : {dx1, dy1, dx2, dy2})
        out += common::NumberText(v) + "|";
    return out + kept;
}

} // namespace designer
