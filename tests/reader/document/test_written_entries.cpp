// Element blocks written from the blocks written before: whatever an element's values were before and
// whichever blocks are kept, each block is the one the page text writer writes for those values now.
#include "reader/document/WrittenEntries.h"

#include "common/page/Engine.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace common::page;

namespace {

TextBoxValues Field() {
    return {.Left = 10, .Top = 20, .Width = 140, .Height = 21, .FontName = "Arial", .FontSize = 10, .Text = "Value",
            .FieldName = "F1"};
}

// Takes the values by copy, so the change never reaches the base element and later steps can still
// use it as it was.
template <class V, class F> V With(V v, F change) {
    change(v);
    return v;
}

TEST(WrittenEntries, EveryBlockIsWhatTheWriterWritesForItsValues) {
    const TextBoxValues field = Field();
    const TextBoxValues typed = With(field, [](auto& v) { v.Text = "Typed"; });
    // Differs from the field by a fraction only: 10 against 10.5, which would look equal if
    // compared in whole pixels.
    const TextBoxValues moved = With(field, [](auto& v) { v.Left = 10.5f; });
    const TextBoxValues bold = With(field, [](auto& v) { v.FontBold = true; });
    // Shares place, size and text with the field but is of another type, so a block matched on
    // those values alone would be the wrong one.
    const LabelBoxValues label{.Left = 10, .Top = 20, .Width = 140, .Height = 21, .Text = "Value"};
    GridBoxValues grid;
    grid.CellTops = "0|20";
    const GridBoxValues regridded = With(grid, [](auto& v) { v.CellTops = "0|24"; });
    FreeLineValues line;
    line.FirstSegment = line.LastSegment = 1;
    line.Segments.resize(1);
    line.Segments[0].X2 = 30;
    line.Segments[0].Y2 = 40;
    const FreeLineValues bent = With(line, [](auto& v) { v.Segments[0].Y2 = 41; });
    BitmapValues picture;
    picture.Width = picture.Height = 100;
    picture.Data = std::string(200000, 'p');
    // Same length as the first picture, with one byte of 200000 changed, so comparing sizes or
    // ends would not tell them apart.
    const BitmapValues other = With(picture, [](auto& v) { v.Data[1000] = 'q'; });

    struct Step {
        const char* name;
        Values values;
        int number;
    };
    // The order matters, as each step meets what the earlier ones left: the sixth returns to the
    // field after the typed and the moved values were written.
    const std::vector<Step> steps = {
        {"a field", field, 1},
        {"typed into", typed, 1},
        {"as it was", field, 1},
        {"typed into again", typed, 1},
        {"moved half a pixel", moved, 1},
        {"as it was, once two others came after", field, 1},
        {"in bold", bold, 1},
        {"another field of the same values", field, 2},
        {"a label of the same place and text", label, 1},
        {"a grid", grid, 1},
        {"its cells moved", regridded, 1},
        {"a free line", line, 1},
        {"bent", bent, 1},
        {"a picture", picture, 1},
        {"the picture again", picture, 1},
        {"another picture", other, 1},
        {"the field after all these", typed, 1},
    };
    // One object serves all steps, while the expected block is written anew each time.
    reader::WrittenEntries written;
    for (const Step& step : steps) {
        // Both strings start with the same text, so the comparison also covers how Write treats
        // what already stands there.
        std::string kept = "before\r\n", fresh = "before\r\n";
        written.Write(kept, step.values, step.number);
        WriteEntry(fresh, step.values, step.number, Program::Reader);
        EXPECT_EQ(kept, fresh) << step.name;
    }
    // Nothing kept outlives a clearing.
    written.Clear();
    std::string kept, fresh;
    // Repeats the last step's values and number, now with nothing kept to draw on.
    written.Write(kept, typed, 1);
    WriteEntry(fresh, typed, 1, Program::Reader);
    EXPECT_EQ(kept, fresh);
}

} // namespace
