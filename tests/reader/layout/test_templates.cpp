// Measuring a group template and marking its blocks before they are pasted.
#include "reader/layout/Blocks.h"

#include <gtest/gtest.h>

namespace {

using reader::TemplateLines;

TEST(TemplateTest, GeometryPairsEachPlaceWithTheSizeBeforeIt) {
    // A text box, then a grid whose Top comes before its Height: the grid's Top is paired with the box's
    // height; the label after it brings its own height before its Top.
    const std::string text = "<TextBox_1>\r\n<Height>21</Height>\r\n<Width>121</Width>\r\n<Left>40</Left>\r\n"
                             "<Top>50</Top>\r\n</TextBox_1>\r\n<GridBox_1>\r\n<Left>10</Left>\r\n<Width>300</Width>\r\n"
                             "<Top>100</Top>\r\n<Height>80</Height>\r\n</GridBox_1>\r\n<LabelBox_1>\r\n"
                             "<Height>20</Height>\r\n<Width>50</Width>\r\n<Left>400</Left>\r\n<Top>90</Top>\r\n"
                             "</LabelBox_1>\r\n";
    const auto lines = TemplateLines(text);
    EXPECT_EQ(reader::GetTemplateTop(lines, 15360), 50);
    EXPECT_EQ(reader::GetTemplateLeft(lines, 11520), 10);
    EXPECT_EQ(reader::GetTemplateBottom(lines), 121);  // 100 + 21, not 100 + 80
    EXPECT_EQ(reader::GetTemplateRight(lines), 450);   // 400 + 50
    EXPECT_EQ(reader::GetTemplateTop({"no places"}, 15360), 15360);
    EXPECT_THROW(reader::GetTemplateTop({"<Top>x</Top>"}, 15360), std::exception);
}

TEST(TemplateTest, TheFirstFieldIsTheUpperLeftOne) {
    const std::string text = "<TextBox_1>\r\n<Left>200</Left>\r\n<Top>40</Top>\r\n<FieldName>Item</FieldName>\r\n"
                             "</TextBox_1>\r\n<TextBox_2>\r\n<Left>40</Left>\r\n<Top>40</Top>\r\n"
                             "<FieldName>Qty</FieldName>\r\n</TextBox_2>\r\n<TextBox_3>\r\n<Left>10</Left>\r\n"
                             "<Top>90</Top>\r\n<FieldName>Note</FieldName>\r\n</TextBox_3>\r\n";
    const auto tags = reader::ElementTags(TemplateLines(text));
    EXPECT_EQ(reader::GetFirstGroupField(tags, text, 15360, 11520), "Qty");
}

TEST(TemplateTest, PlaceholdersGoIntoEveryUnmarkedBlockOfAnUnbrokenRun) {
    struct Case {
        std::string in, out;
    };
    const std::vector<Case> cases{
        {"<TextBox_1><Top>1</Top></TextBox_1>",
         "<TextBox_1><Top>1</Top><BlockName></BlockName>\r\n<BlockNum></BlockNum>\r\n</TextBox_1>"},
        // Already marked: kept as it is.
        {"<LabelBox_1><BlockName>A</BlockName></LabelBox_1>", "<LabelBox_1><BlockName>A</BlockName></LabelBox_1>"},
        // Numbered 1, 2 and 4: the fourth is not reached.
        {"<TextBox_1>a</TextBox_1><TextBox_2>b</TextBox_2><TextBox_4>c</TextBox_4>",
         "<TextBox_1>a<BlockName></BlockName>\r\n<BlockNum></BlockNum>\r\n</TextBox_1><TextBox_2>b<BlockName>"
         "</BlockName>\r\n<BlockNum></BlockNum>\r\n</TextBox_2><TextBox_4>c</TextBox_4>"},
        // Free lines take no part.
        {"<FreeLine_1>a</FreeLine_1>", "<FreeLine_1>a</FreeLine_1>"}};
    for (auto c : cases) {
        reader::AddBlockPlaceholders(c.in);
        EXPECT_EQ(c.in, c.out);
    }
}

} // namespace
