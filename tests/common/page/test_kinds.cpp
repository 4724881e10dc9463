// Each kind's tables come from its own source, assembled by the kind whose values are the matching
// alternative of Values: a source that gives another kind's facts, or a kind named twice, shows here.
#include "common/page/Fields.h"
#include "common/page/KindTables.h"
#include "common/page/Values.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace common::page;

TEST(Kinds, EveryKindsTablesAreItsOwnAndItsNamesFindItAgain) {
    std::set<std::string_view> blocks, arrays;
    for (const Kind kind : AllKinds()) {
        const KindFacts& facts = Facts(kind);
        SCOPED_TRACE(std::string(facts.block));
        EXPECT_EQ(facts.kind, kind);
        EXPECT_EQ(KindOf(MakeValues(kind)), kind);
        EXPECT_EQ(KindOfBlock(facts.block), kind);
        EXPECT_EQ(KindOfArray(facts.array), kind);
        EXPECT_TRUE(blocks.insert(facts.block).second);
        EXPECT_TRUE(arrays.insert(facts.array).second);
        // A kind bound to a field names its field's parts; one that is not names none.
        const auto& tags = TablesOf(kind).fieldTags;
        EXPECT_EQ(!tags[static_cast<std::size_t>(Part::Name)].empty(), facts.HoldsField());
        for (const std::string_view tag : tags)
            EXPECT_TRUE(tag.empty() || facts.HoldsField()) << tag;
    }
}

TEST(Kinds, TheFieldKindsRowPlacesNumberThemOnceEachFromOne) {
    std::vector<int> places;
    for (const Kind kind : AllKinds())
        if (Facts(kind).HoldsField())
            places.push_back(Facts(kind).rowPlace);
    std::sort(places.begin(), places.end());
    for (std::size_t i = 0; i < places.size(); ++i)
        EXPECT_EQ(places[i], static_cast<int>(i) + 1);
    EXPECT_EQ(std::vector<Kind>(RowOrder().begin(), RowOrder().end()),
              (std::vector<Kind>{Kind::DropDownBox, Kind::CheckBox, Kind::TextBox, Kind::GridBox, Kind::AudioSignBox}));
}

} // namespace
