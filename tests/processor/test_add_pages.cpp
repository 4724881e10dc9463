// Forms with add pages, compiled by the designer's code, filled in and saved by the reader and read by
// Sortwright: every page of the body comes through, whichever pages the form carries as add pages.
#include "FormDocuments.h"
#include "SavedForms.h"

#include "processor/DocumentReader.h"
#include "processor/PasswordList.h"

#include "common/dialogs/Dialogs.h"

#include <gtest/gtest.h>

using namespace processor;

namespace {

// Gives each design page a single text box, entry 1, whose field name carries the page's own
// number. Page(3) holds Field3, so the names read back later tell which design pages came through
// and in what order.
std::string Page(int n) {
    return saved::PageText(saved::TextBox(1, "Field" + std::to_string(n), "L", 20, 40, 40, 1));
}

// Reads text box 1 of whichever page the reader is on, so the caller has to go to the wanted page
// first.
QString FieldOfShownPage(reader::ActiveDocument& doc) {
    return doc.Page().PageControls().TextBoxes().Item(1)->vbControl->FieldName();
}

TEST(AddPages, EveryBodyPageIsOpenedSavedAndStored) {
    struct Case {
        const char* what;
        int pages;
        std::vector<int> addPages;
        // Must be the numbers from 1 to `pages` without those in `addPages`: of 4 pages with {2,
        // 3} carried as add pages, 1 and 4 remain.
        std::vector<int> bodyPages; // the design pages the reader shows, in order
    } cases[] = {
        {"an add page in the middle", 3, {2}, {1, 3}},
        {"two add pages in a row", 4, {2, 3}, {1, 4}},
        {"an add page first and last", 4, {1, 4}, {2, 3}},
        {"no add page", 2, {}, {1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testdocs::WorkingFolder wf;
        common::DialogScript dialogs;
        saved::Form form;
        for (int n = 1; n <= c.pages; ++n)
            form.pages.push_back(Page(n));
        form.addPages = c.addPages;
        std::vector<QString> shown;
        // Save runs this between opening the form and saving it, so `shown` is filled by the time
        // Save returns. A failed ASSERT in here leaves only the lambda, and Save still goes on to
        // write the form.
        form.fill = [&](reader::ActiveDocument& doc, reader::frmDesign&) {
            ASSERT_EQ(doc.Pages().Count(), static_cast<int>(c.bodyPages.size()));
            for (int i = 1; i <= doc.Pages().Count(); ++i) {
                doc.GoToPage(i);
                shown.push_back(FieldOfShownPage(doc));
                saved::Type(doc, 1, "value of " + shown.back());
            }
        };
        const std::string path = saved::Save(form, wf.path, "Returned");
        ASSERT_FALSE(path.empty());
        std::string fields, values;
        for (std::size_t i = 0; i < c.bodyPages.size(); ++i) {
            // Both lists end each item with a bar. For body pages {1, 3} they become
            // "Field1|Field3|" and "value of Field1|value of Field3|".
            const std::string field = "Field" + std::to_string(c.bodyPages[i]);
            EXPECT_EQ(shown.at(i).toStdString(), field) << "page " << i + 1;
            fields += field + "|";
            values += "value of " + field + "|";
        }

        // The reader opens its own save with the same pages and values.
        {
            // A new shell, surface and document, so the values can only come from the saved file.
            fixture::RecordingShell shell;
            reader::frmDesign surface;
            reader::ActiveDocument doc(shell, surface);
            ASSERT_TRUE(doc.DocumentSetUp(path));
            ASSERT_EQ(doc.Pages().Count(), static_cast<int>(c.bodyPages.size()));
            for (int i = 1; i <= doc.Pages().Count(); ++i) {
                doc.GoToPage(i);
                // Pages count from 1 but `shown` from 0, hence i - 1.
                EXPECT_EQ(doc.Page().PageControls().TextBoxes().Item(1)->vbControl->Text(),
                          "value of " + shown.at(static_cast<std::size_t>(i - 1)));
            }
        }

        // Sortwright stores the fields of every page.
        testdocs::Write(wf.inbox() + "a.kwf", testdocs::Read(path));
        PasswordList passwords{wf.path};
        ReturnedDocument doc;
        doc.file = "a.kwf";
        // The three steps build on each other in this order, and the status is checked after each
        // so that a failure is reported at the step that caused it.
        GetWholeDocument(doc, wf.inbox() + "a.kwf", passwords);
        ASSERT_EQ(doc.status, StatusProcessed);
        LoadDocHeaderData(doc, passwords);
        ASSERT_EQ(doc.status, StatusProcessed);
        SplitPages(doc);
        ASSERT_EQ(doc.status, StatusProcessed);
        EXPECT_EQ(doc.FieldNameList(), fields);
        EXPECT_EQ(doc.ValueList(), values);
    }
}

} // namespace
