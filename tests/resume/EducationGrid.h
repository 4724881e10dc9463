#pragma once
// The page control of a returned resume that holds two education rows: "State U" 1999 and "Tech" 2003.
#include "tests/processor/FormDocuments.h"

namespace testresume {

inline std::string EducationGrid() {
    return testdocs::Block("GridBox", 1,
                           {{"CellFieldNames", "|Ed_Inst_Name|Ed_Inst_Year|Ed_Inst_Name|Ed_Inst_Year"},
                            {"CellTableNames", "|tallywright_education|tallywright_education|"
                                               "tallywright_education|tallywright_education"},
                            {"CellDataType", "|L-80|L-4|L-80|L-4"},
                            {"CellRowNums", "|1|1|2|2"},
                            {"CellValues", "|State U|1999|Tech|2003"}});
}

} // namespace testresume
