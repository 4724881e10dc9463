// Every order a program lists a kind's properties in names only what the kind's description holds, or
// what the kind declares as its own: a misspelt or stale name would show an empty row, or no line.
#include "common/page/Description.h"
#include "common/page/Engine.h"
#include "common/page/Orders.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

using namespace common::page;

namespace {

struct Described {
    std::set<std::string_view> rows, tags, readerTags;
};

Described Of(Kind kind) {
    Described d;
    std::visit(
        [&](const auto& v) {
            using V = std::decay_t<decltype(v)>;
            for (const Property<V>& p : Describe<V>()) {
                d.tags.insert(p.tag);
                if (!p.row.empty())
                    d.rows.insert(p.row);
            }
            for (const ReaderLine& line : ReaderLines<V>())
                d.readerTags.insert(line.tag);
        },
        MakeValues(kind));
    return d;
}

TEST(Orders, EveryNameIsARowATagOrTheKindsOwn) {
    for (const Kind kind : AllKinds()) {
        SCOPED_TRACE(std::string(Facts(kind).block));
        const Described d = Of(kind);
        const std::set<std::string_view> own(OwnRows(kind).begin(), OwnRows(kind).end());
        for (const std::string_view own : OwnRows(kind))
            EXPECT_EQ(d.rows.count(own), 0u) << own << " is a described row, not the kind's own";
        for (const std::string_view name : OrderOf(kind, Order::Window))
            EXPECT_TRUE(d.rows.count(name) || own.count(name)) << "window: " << name;
        for (const std::string_view name : OrderOf(kind, Order::Multi))
            EXPECT_TRUE(d.rows.count(name) || d.tags.count(name) || own.count(name)) << "multi: " << name;
        for (const std::string_view tag : OrderOf(kind, Order::Copy)) {
            const bool gridLine = kind == Kind::GridBox && (tag.empty() || tag == "GridCells");
            EXPECT_TRUE(d.tags.count(tag) || tag == "Name" || gridLine) << "copy: " << tag;
        }
        for (const std::string_view tag : d.readerTags)
            EXPECT_TRUE(d.tags.count(tag) || tag == "Name") << "reader: " << tag;
        // Each window row is shown once.
        const std::span<const std::string_view> window = OrderOf(kind, Order::Window);
        EXPECT_EQ(std::set<std::string_view>(window.begin(), window.end()).size(), window.size());
    }
    for (const ReaderLine& line : ReaderSegmentLines()) {
        bool described = line.tag == "Name";
        for (const Property<SegmentValues>& p : SegmentProperties())
            described = described || p.tag == line.tag;
        EXPECT_TRUE(described) << "segment: " << line.tag;
    }
}

// The window shows the rows in their order, an own row by its name alone; the multi-select list is the
// same order joined.
TEST(Orders, TheWindowAndTheMultiSelectListFollowTheOrders) {
    for (const Kind kind : AllKinds()) {
        SCOPED_TRACE(std::string(Facts(kind).block));
        const std::vector<Row> rows = Rows(MakeValues(kind));
        const std::span<const std::string_view> window = OrderOf(kind, Order::Window);
        ASSERT_EQ(rows.size(), window.size());
        for (std::size_t i = 0; i < rows.size(); ++i) {
            EXPECT_EQ(rows[i].name, window[i]);
            const bool own = std::find(OwnRows(kind).begin(), OwnRows(kind).end(), window[i]) != OwnRows(kind).end();
            EXPECT_EQ(rows[i].tag.empty(), own) << window[i];
        }
        std::string joined;
        for (const std::string_view name : OrderOf(kind, Order::Multi))
            joined += (joined.empty() ? "" : "|") + std::string(name);
        EXPECT_EQ(PropertyList(kind), joined);
    }
}

} // namespace
