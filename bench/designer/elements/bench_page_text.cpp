// Page text written and rebuilt for pages of many elements, on the offscreen platform. The time
// should grow in step with the number of elements.
#include "designer/elements/ActivePage.h"

#include "common/crypto/PageCompression.h"
#include "common/text/WorkingFolder.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

using NullWindow = designer::NullDocumentWindow;

// A page of `count` elements: text boxes, labels, check boxes, buttons, drop-down boxes and lines.
std::string PageOf(designer::ActivePage& page, int count) {
    designer::PageControls& pc = page.PageControls();
    page.SetWidth(850);
    page.SetHeight(1100);
    for (int i = 0; i < count; ++i) {
        // Rows repeat after fifty elements: element 53 is at y = 60, like element 3. The page
        // keeps its height however many elements it holds, so elements overlap on large pages.
        const float y = static_cast<float>(i % 50) * 20.0f;
        // The number goes into captions and field names, so that no two elements carry the same
        // field name and a mixed-up order would show in the text.
        const std::string n = std::to_string(i);
        switch (i % 6) {
        case 0:
            pc.TextBoxes().Add(0, {.Left = 10,
                                   .Top = y,
                                   .Width = 100,
                                   .Height = 18,
                                   .FontName = "Arial",
                                   .FontSize = 10,
                                   .Text = "text " + n,
                                   .FieldType = "L",
                                   .FieldName = "FIELD_" + n,
                                   .TabIndex = i});
            break;
        case 1:
            pc.LabelBoxes().Add(0, {.Left = 120, .Top = y, .Width = 80, .Height = 18, .Text = "Label " + n});
            break;
        case 2:
            pc.CheckBoxes().Add(0,
                                {.Left = 210, .Top = y, .Width = 15, .Height = 15, .FieldName = "CHK_" + n});
            break;
        case 3:
            pc.PushButtons().Add(
                0,
                {.Left = 240, .Top = y, .Width = 60, .Height = 20, .Text = "Go " + n, .Formula = "Calc:A^B"});
            break;
        case 4:
            pc.DropDownBoxes().Add(
                0,
                {.Left = 310, .Top = y, .Width = 90, .Height = 20, .List = "a|b|c", .FieldName = "CBO_" + n});
            break;
        default:
            pc.StraightLines().Add(0, {.X1 = 0, .X2 = 800, .Y1 = y, .Y2 = y});
            break;
        }
    }
    // The reference text comes from the page's own writer, so a rebuilt page can be compared with
    // it byte for byte.
    return page.PageText();
}

// Times a full round trip: store the text, replace the page, rebuild its elements, write the text
// again and compare.
void BM_WriteAndRebuild(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    QTemporaryDir dir;
    common::SetWorkingFolder(dir.path().toStdString() + "/");
    NullWindow window;
    designer::frmDesign surface;
    // The factory captures these locals by reference, so they are declared before the document and
    // outlive it.
    designer::ActiveDocument doc(window, [&](designer::ActiveDocument& d) {
        designer::PageSession session;
        session.undoFolder = dir.path().toStdString() + "/";
        return std::make_unique<designer::ActivePage>(d, window, surface, session);
    });
    doc.Pages().Add(1, 0, common::CompressPage(""));
    doc.SetCurrentPageNumberNoNav(1);
    // Written once, outside the loop. Each iteration starts from this same text and not from the
    // previous result, so differences cannot build up.
    const std::string text = PageOf(static_cast<designer::ActivePage&>(doc.Page()), count);
    for (auto _ : state) {
        doc.Pages().Item(1).StorePageText(text);
        doc.ReplacePage();
        // Fetched after ReplacePage, so that the page being filled is the document's current one.
        auto& page = static_cast<designer::ActivePage&>(doc.Page());
        page.Retrieve(1, "", "");
        const std::string again = page.PageText();
        benchmark::DoNotOptimize(again.size());
        // The comparison is inside the timed loop and its cost also grows with the text's length.
        if (again != text)
            state.SkipWithError("the rebuilt page differs");
    }
    // Gives the element count to the complexity fit requested below, which fits the times for 500,
    // 1000 and 2000 elements to a straight line.
    state.SetComplexityN(count);
    // Reports the text's size beside the time, so a slower run can be told from a longer text.
    state.counters["bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_WriteAndRebuild)
    ->Arg(500)
    ->Arg(1000)
    ->Arg(2000)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);

} // namespace
