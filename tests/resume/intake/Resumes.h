/*
 * Builds the text of a one-page returned resume, with the name in a text box and the schools in a
 * grid block, from the testdocs helpers.
 */
#pragma once
// A returned resume document: the candidate's name in the main table and one school per row of the
// education grid.
#include "tests/processor/FormDocuments.h"

#include <string>
#include <vector>

namespace testresume {

inline std::string Resume(const std::string& name,
                          const std::vector<std::string>& schools = {"State U", "Tech"}) {
    std::string grid = "<GridBox_1><CellFieldNames>";
    std::string names, tables, types, rows, values;
    // The five strings grow in step, so the entry at one position in each describes the same cell.
    // The default schools give rows "|1|2" and values "|State U|Tech"; an empty list leaves all
    // five empty.
    for (std::size_t i = 0; i < schools.size(); ++i) {
        names += "|Ed_Inst_Name";
        tables += "|tallywright_education";
        types += "|L-80";
        rows += "|" + std::to_string(i + 1);
        values += "|" + schools[i];
    }
    grid = testdocs::Block("GridBox", 1,
                           {{"CellFieldNames", names},
                            {"CellTableNames", tables},
                            {"CellDataType", types},
                            {"CellRowNums", rows},
                            {"CellValues", values}});
    testdocs::DocumentPlan plan;
    plan.databaseName = "Tallywright";
    plan.pages = {
        testdocs::PageText(testdocs::TextBox(1, "FullName", "Tallywright", name, "L", "0", "80") + grid)};
    return testdocs::Document(plan);
}

} // namespace testresume
