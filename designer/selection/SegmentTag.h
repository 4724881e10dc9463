#pragma once
// The tag of a free-line segment control: the end points' offsets from a reference point, each
// followed by "|", then the free line's group number as three digits ("000" + n, last three).
#include <array>
#include <string>

namespace designer {

std::string SegmentTag(float dx1, float dy1, float dx2, float dy2, int group);
// The group number written for a free line's position in the page's free lines.
std::string SegmentGroup(int position);
// The four offsets read back as whole numbers, rounded to the nearest (halves to even); a field that
// is missing or not a number reads 0.
std::array<int, 4> SegmentOffsets(const std::string& tag);
// The group number that a tag ends with; empty when the tag has none.
std::string SegmentTagGroup(const std::string& tag);
// The tag with new offsets and the group number it ends with, so the segment stays in its free line;
// a tag without a group number takes `group`.
std::string RetaggedSegment(const std::string& tag, float dx1, float dy1, float dx2, float dy2, int group);

} // namespace designer
