// A page's fields held to the document's cap by the entry tags that the pass over its controls
// counted: just at the cap a page is read, one past it the page is refused with the reason.
#include "common/page/DocumentCaps.h"

#include <gtest/gtest.h>

using namespace common::page;

namespace {

std::string Entry(const std::string& name, const std::string& properties = "<FieldName>F</FieldName>") {
    return "<" + name + ">" + properties + "</" + name + ">";
}

} // namespace

TEST(DocumentCaps, APageIsRefusedOnePastTheCapOfFieldsOrOfAnEntrysNumber) {
    const std::string three = Entry("TextBox_1") + Entry("CheckBox_1") + Entry("TextBox_2");
    const std::string past = "the document is past a cap: page 4 ";
    struct Case {
        const char* what;
        std::string controls;
        std::size_t fieldsBefore;
        std::string why;
    };
    const Case cases[] = {
        {"at the cap of fields", three, 199997, ""},
        {"one past it", three, 199998, past + "brings its fields to 200001, more than 200000"},
        {"entry tags in a value count too", Entry("TextBox_1", "<Text><TextBox_2>x</TextBox_2></Text>"), 199999,
         past + "brings its fields to 200001, more than 200000"},
        {"numbered at the cap", Entry("TextBox_200000"), 0, ""},
        {"the first numbered past the cap",
         Entry("CheckBox_1") + Entry("TextBox_200001") + Entry("CheckBox_300000"), 0,
         past + "numbers an entry TextBox_200001, beyond 200000 fields"},
        {"a closing tag numbered past the cap", "</CheckBox_200001>" + three, 0,
         past + "numbers an entry CheckBox_200001, beyond 200000 fields"},
        {"a number past the cap is told before the count", three + Entry("GridBox_200001"), 199999,
         past + "numbers an entry GridBox_200001, beyond 200000 fields"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const PageFields fields(c.controls, ReadingOf(FieldUse::Processor));
        EXPECT_EQ(PageFieldsPastCap(4, fields, c.fieldsBefore), c.why);
    }
}
