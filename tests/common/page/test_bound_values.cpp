// A control that shows no element works on values of its own, and those start blank again whenever it
// lets go of an element, however they were changed before.
#include "common/page/BoundValues.h"

#include <gtest/gtest.h>

#include <string>

using common::page::BoundValues;

namespace {

struct Values {
    std::string text;
    int number = 0;
    bool operator==(const Values&) const = default;
};

TEST(BoundValues, OwnValuesAreBlankAgainAfterEveryElementLetGo) {
    const Values blank{"blank", 1};
    BoundValues<Values> control(blank);

    // Changed while it shows no element, then bound and let go.
    control.Edit().text = "typed";
    EXPECT_EQ(control->text, "typed");
    Values element{"element", 5};
    control.Bind(element);
    control.Edit().number = 6;
    control.Unbind();
    EXPECT_EQ(*control, blank);
    EXPECT_EQ(element, (Values{"element", 6}));

    // Changed again, and let go without an element in between.
    control.Edit().number = 9;
    control.Unbind();
    EXPECT_EQ(*control, blank);

    // Bound and let go with its own values untouched, then changed: the change is seen.
    control.Bind(element);
    control.Unbind();
    EXPECT_EQ(*control, blank);
    control.Edit().text = "again";
    control.Unbind();
    EXPECT_EQ(*control, blank);
}

} // namespace
