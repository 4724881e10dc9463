#pragma once
// Returned documents past the caps that every reader of returned documents holds a document to, each
// small as a file but large once read.
#include "FormDocuments.h"

#include <string>
#include <vector>

namespace pastcaps {

struct Case {
    std::string name; // of the document file, without ".kwf"
    std::string bytes;
    std::string why; // what the log line says of it
};

// Entries from..to of a kind, each with a value.
inline std::string Entries(const std::string& kind, int from, int to) {
    std::string controls;
    for (int i = from; i <= to; ++i) {
        const std::string n = std::to_string(i);
        controls.append("<").append(kind).append("_").append(n).append("><Value>1</Value></");
        controls.append(kind).append("_").append(n).append(">");
    }
    return controls;
}

// A grid whose five cell lists each hold `cells` cells of the same text.
inline std::string Grid(std::size_t cells, const std::string& cell = {}) {
    std::string list(cells, '|');
    if (!cell.empty()) {
        list.clear();
        for (std::size_t i = 0; i < cells; ++i)
            list.append(1, '|').append(cell);
    }
    return testdocs::Block("GridBox", 1,
                           {{"CellFieldNames", list},
                            {"CellTableNames", list},
                            {"CellDataType", list},
                            {"CellRowNums", list},
                            {"CellValues", list}});
}

inline std::string Plan(std::vector<std::string> pages) {
    testdocs::DocumentPlan plan;
    plan.pages = std::move(pages);
    return testdocs::Document(plan);
}

// Made once for the test program: some take a while to build.
inline const std::vector<Case>& Documents() {
    static const std::vector<Case> made = [] {
        std::vector<Case> cases;
        // Two pages whose texts are 33 MiB each.
        const std::string page = testdocs::PageText(std::string(33u << 20, ' '));
        cases.push_back({"size", Plan({page, page}),
                         "its pages state " + std::to_string(2 * page.size()) +
                             " characters together, more than 67108864"});
        cases.push_back({"pages", Plan(std::vector<std::string>(32768, testdocs::PageText({}))),
                         "it holds 32768 pages, more than 32767"});
        cases.push_back(
            {"fields",
             Plan({testdocs::PageText(Entries("CheckBox", 1, 100001) + Entries("TextBox", 1, 100000))}),
             "page 1 brings its fields to 200001, more than 200000"});
        cases.push_back({"number", Plan({testdocs::PageText(testdocs::TextBox(300000, "far", "Main", "x"))}),
                         "page 1 numbers an entry TextBox_300000"});
        // The input that made five million fields from 68 KB.
        cases.push_back(
            {"cells", Plan({testdocs::PageText(Grid(5000001))}), "grid 1 on page 1 lists 5000001 cells"});
        return cases;
    }();
    return made;
}

// Grids within the cells of a grid, which together pass the fields of a document: it is stopped only
// once the fields of its first six pages are made.
inline Case FieldsAcrossPages() {
    return {"grids", Plan(std::vector<std::string>(7, testdocs::PageText(Grid(30000, "v")))),
            "grid 1 on page 7 brings the fields to 21000"};
}

} // namespace pastcaps
