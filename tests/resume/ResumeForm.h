#pragma once
// A returned resume as the suite's own programs make it: a three-page resume form compiled by the
// designer's code, then opened, filled in and saved by the reader. Page 1 holds the name and summary, page 2 the
// best phone type (a list of coded entries, "H:=Home" first) and the relocation check box (the reader
// saves a ticked box as -1), page 3 a two-row education grid.
#include "tests/processor/SavedForms.h"

#include <string>

namespace testresume {

// A fixture element written for the resume tables: its field and table names replaced.
inline std::string ForResume(std::string block, const std::string& fromField, const std::string& toField) {
    const auto swap = [&block](const std::string& from, const std::string& to) {
        for (std::size_t at = block.find(from); at != std::string::npos; at = block.find(from, at + to.size()))
            block.replace(at, from.size(), to);
    };
    swap("<FieldName>" + fromField + "</FieldName>", "<FieldName>" + toField + "</FieldName>");
    swap("<TableName>Person</TableName>", "<TableName>Tallywright</TableName>");
    return block;
}

// The education grid: column 1 the year (a number of at most four digits), column 2 the school.
inline std::string EducationGridForm() {
    std::string grid = saved::Grid(1);
    const auto swap = [&grid](const std::string& from, const std::string& to) {
        const std::size_t at = grid.find(from);
        if (at != std::string::npos)
            grid.replace(at, from.size(), to);
    };
    swap("|Qty|Item|Qty|Item", "|Ed_Inst_Year|Ed_Inst_Name|Ed_Inst_Year|Ed_Inst_Name");
    // The designer names the grid's table after the grid.
    swap("<GridName>Items</GridName>", "<GridName>tallywright_education</GridName>");
    swap("|Items|Items|Items|Items", "|tallywright_education|tallywright_education|tallywright_education|"
                                     "tallywright_education");
    return grid;
}

struct Schooling {
    std::string year, school;
};

// What the candidate types in.
struct Candidate {
    std::string name;
    std::string summary = {};
    bool relocate = true;
    std::vector<Schooling> schools = {{"1999", "State U"}, {"2003", "Tech"}}; // at most two rows
};

// Saves the filled-in resume as folder + file (".kwf" added); returns its path, empty on failure.
inline std::string SaveResume(const std::string& folder, const std::string& file, const Candidate& who) {
    saved::Form form;
    form.workflow = "Tallywright";
    form.pages = {
        saved::PageText(ForResume(saved::TextBox(1, "FullName", "L", 80, 40, 40, 1), "FullName", "FullName") +
                        ForResume(saved::TextBox(2, "Summary", "L", 255, 40, 80, 2), "Summary", "Summary")),
        saved::PageText(ForResume(saved::DropDown(1, "H:=Home|W:=Work|"), "Colour", "BestPhoneType") +
                        ForResume(saved::CheckBox(1, "Relocate", "", 40), "Relocate", "Relocate")),
        saved::PageText(EducationGridForm()),
    };
    form.fill = [&who](reader::ActiveDocument& doc, reader::frmDesign& surface) {
        saved::Type(doc, 1, QString::fromStdString(who.name));
        if (!who.summary.empty())
            saved::Type(doc, 2, QString::fromStdString(who.summary));
        doc.GoToPage(2);
        saved::Choose(doc, surface, 1, 0);
        if (who.relocate)
            saved::Tick(doc, 1);
        doc.GoToPage(3);
        for (std::size_t row = 0; row < who.schools.size() && row < 2; ++row) {
            saved::TypeInCell(doc, 1, static_cast<int>(2 * row + 1), QString::fromStdString(who.schools[row].year));
            saved::TypeInCell(doc, 1, static_cast<int>(2 * row + 2), QString::fromStdString(who.schools[row].school));
        }
    };
    return saved::Save(form, folder, file);
}

} // namespace testresume
