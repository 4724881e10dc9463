// The holder that the designer's and the reader's collections keep a page's elements in: positions from 1,
// optional keys, and a key in use refused before anything changes.
#include "common/KeyedElements.h"

#include <gtest/gtest.h>

namespace {

struct Item {
    int id = 0;
};

template <class Ptr> void RefusesATakenKeyAndKeepsEverything() {
    common::KeyedElements<Item, Ptr> c;
    c.Append(Ptr(new Item{1}), "a");
    c.Append(Ptr(new Item{2}), "");
    c.Append(Ptr(new Item{3}), "c");
    EXPECT_THROW(c.Append(Ptr(new Item{4}), "a"), common::KeyTaken);
    ASSERT_EQ(c.Count(), 3);
    EXPECT_EQ(c.Find("a")->id, 1);
    EXPECT_EQ(c.Find(3)->id, 3);
    // An empty key is no key: any number of elements go without one, and none is found under it.
    c.Append(Ptr(new Item{5}), "");
    EXPECT_EQ(c.Count(), 4);
    EXPECT_EQ(c.Find(""), nullptr);
    EXPECT_FALSE(c.HasKey(""));
}

} // namespace

TEST(KeyedElements, ATakenKeyIsRefusedWhateverHoldsTheElements) {
    RefusesATakenKeyAndKeepsEverything<std::unique_ptr<Item>>();
    RefusesATakenKeyAndKeepsEverything<std::shared_ptr<Item>>();
}

TEST(KeyedElements, PositionsCountFromOneAndCloseUpWhenAnElementLeaves) {
    common::KeyedElements<Item> c;
    for (int i = 1; i <= 3; ++i)
        c.Append(std::make_unique<Item>(Item{i}), "k" + std::to_string(i));
    for (int outside : {0, -1, 4})
        EXPECT_EQ(c.Find(outside), nullptr) << outside;
    EXPECT_EQ(c.Find("nope"), nullptr);
    const Item* third = c.Find(3);
    EXPECT_EQ(c.PositionOf(third), 3);
    EXPECT_EQ(c.PositionOf(nullptr), 0);

    c.Erase(2);
    ASSERT_EQ(c.Count(), 2);
    EXPECT_EQ(c.Find(2), third);
    EXPECT_EQ(c.PositionOf(third), 2);
    EXPECT_EQ(c.Find("k2"), nullptr);
    EXPECT_EQ(c.Find("k3"), third); // the keys of the others still find their elements
    c.Append(std::make_unique<Item>(Item{9}), "k2"); // the key left with its element
    EXPECT_EQ(c.Find("k2")->id, 9);

    EXPECT_THROW(c.Erase(0), std::out_of_range);
    EXPECT_THROW(c.Erase(4), std::out_of_range);
    EXPECT_EQ(c.Count(), 3);
}
