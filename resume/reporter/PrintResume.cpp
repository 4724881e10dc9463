// The printed resume: the sections as texts in the one row of PrintScreen, shown by its data report.
#include "resume/reporter/ReportPreview.h"
#include "resume/reporter/ReporterData.h"
#include "resume/reporter/frmReporter.h"

#include "common/Errors.h"
#include "common/text/Text.h"

#include <QSqlError>
#include <algorithm>
#include <vector>

namespace resume {

namespace {

// Builds the printed text of a resume and hands it to the report. ResumeSectionTexts reads the
// Tallywright row, takes the form name from it and uses that name to fetch the rows of the tables
// listed in kPrinted, giving a map from PrintScreen column to text. PrintResume then replaces the
// content of PrintScreen with one row made from that map, commits, and opens RptResume. The map's
// keys, the entries of kPrinted and the column list in PrintResume are matched by spelling alone,
// so a new section has to be named in both lists.
std::string S(const QSqlQuery& q, const char* column) {
    return Text(q.value(column));
}

// The parts that are there, joined by `between`; none gives the empty text.
std::string Joined(const std::vector<std::string>& parts, const std::string& between) {
    std::string out;
    for (const std::string& part : parts) {
        // Trimming serves only this test; a part that is kept goes in as it is, with its own
        // spaces.
        if (common::Trim(part).empty())
            continue;
        // The separator depends on whether out already holds text, so a missing first part leaves
        // no separator in front: an empty month and "1999" give "1999".
        out += (out.empty() ? "" : between) + part;
    }
    return out;
}

// One section of the print. line turns a row into text, firstOnly stops after the first row, and
// closing is added once after the rows, even when there are none. order is pasted directly behind
// the WHERE clause, so one that is not empty must begin with a space. line is a plain function
// pointer, so the lambdas given for it cannot capture anything.
struct PrintedSection {
    const char* column;
    const char* table;
    const char* order;
    bool firstOnly;
    const char* closing;
    std::string (*line)(const QSqlQuery&);
};

const PrintedSection kPrinted[] = {
    {"Education", "tallywright_education", "", false, "\r\n",
     [](const QSqlQuery& q) {
         // "BS", "State College", "1999" and "Physics" give "BS: State College, 1999 -- Physics".
         // Without a credential or a subject, its colon or dashes go too.
         const std::string credential = S(q, "Ed_Inst_Credential");
         const std::string studied = S(q, "Ed_WhatStudied");
         return (credential.empty() ? "" : credential + ": ") + Joined({S(q, "Ed_Inst_Name"), S(q, "Ed_Inst_Year")}, ", ") +
                (studied.empty() ? "" : " -- " + studied) + "\r\n";
     }},
    {"Clearances", "tallywright_clearances", "", true, "",
     [](const QSqlQuery& q) { return S(q, "Clearancelevel") + " in " + S(q, "ClearanceYear") + "."; }},
    {"WorkHistory", "tallywright_workhistory", "", false, "",
     [](const QSqlQuery& q) {
         // "March" and "1998" give "from March, 1998"; without the month only the year is left.
         // The two line ends after the responsibilities put an empty line between jobs.
         return S(q, "Organization") + " from " + Joined({S(q, "FromMonth"), S(q, "FromYear")}, ", ") + " to " +
                Joined({S(q, "ToMonth"), S(q, "ToYear")}, ", ") + "\r\n" + S(q, "Title") + "(" + S(q, "HireType") + ")" +
                "\r\n" + S(q, "Responsibilities") + "\r\n\r\n";
     }},
    {"ComputerSkills", "tallywright_computerskills", "", false, "\r\n",
     [](const QSqlQuery& q) {
         return S(q, "ProductType") + ": " + S(q, "Company") + " " + S(q, "Product") + ", " + S(q, "Versions") +
                ", " + S(q, "YearsExp") + " Years Exp." + "\r\n";
     }},
    {"Languages", "tallywright_languages", "", false, "\r\n",
     [](const QSqlQuery& q) {
         return S(q, "LanguageName") + " -- Oral Ability: " + S(q, "OralAbility") + ", Written Ability: " +
                S(q, "WrittenAbility") + "\r\n";
     }},
    {"ProfMemberships", "tallywright_profmemberships", "", false, "\r\n",
     [](const QSqlQuery& q) { return S(q, "MemOrganization") + ": Member Since " + S(q, "Year") + "\r\n"; }},
    {"Publications", "tallywright_publications", "", false, "\r\n",
     [](const QSqlQuery& q) { return S(q, "PubYear") + ": " + S(q, "Description") + ", " + S(q, "PubType") + "\r\n"; }},
    {"Awards", "tallywright_awards", " ORDER BY AwdYear", false, "\r\n",
     [](const QSqlQuery& q) {
         return S(q, "AwdYear") + ": " + S(q, "AwardName") + " from " + S(q, "AwardingOrganization") + "\r\n";
     }},
    {"References", "tallywright_references", " ORDER BY RefName", false, "\r\n",
     [](const QSqlQuery& q) {
         // RefType is completed by "ly", so "personal" prints as "Known personally since".
         return S(q, "RefName") + " (" + S(q, "RefContact") + "). Known " + S(q, "RefType") + "ly since " +
                S(q, "RefKnownSince") + "\r\n";
     }},
};

// The address, phones and mail of the head of the resume, each line ending in a line end; a part that
// is missing takes its separator with it (no lone comma after a city, no phone type without its number),
// and a line with nothing on it is left out.
std::string HeaderLines(const QSqlQuery& q) {
    const auto phone = [&](const char* type, const char* number) {
        return S(q, number).empty() ? std::string() : Joined({S(q, type), S(q, number)}, " ");
    };
    std::string out;
    // City, state and zip are joined in two steps because their separators differ: "Austin", "TX"
    // and "78701" give "Austin, TX 78701", and without the state "Austin 78701".
    for (const std::string& line :
         {S(q, "HomeAddress"), Joined({Joined({S(q, "HomeCity"), S(q, "HomeState")}, ", "), S(q, "HomeZip")}, " "),
          Joined({phone("BestPhoneType", "BestPhone"), phone("NextBestType", "NextBestPhone")}, " "), S(q, "HomeEmail")})
        if (!common::Trim(line).empty())
            out += line + "\r\n";
    return out;
}

} // namespace

// title is written only when the ID has a row, so the caller must pass a string that already holds
// a usable value.
std::map<std::string, std::string> ResumeSectionTexts(const QSqlDatabase& db, long long id, std::string* title) {
    std::map<std::string, std::string> texts;
    std::string form;
    QSqlQuery q = Run(db, "Select * from Tallywright WHERE ID = ?", {id});
    if (q.next()) {
        // The section tables are tied to the resume by this form name and not by its ID, so a null
        // here leaves nothing to look them up with.
        if (q.value("sw_Name_of_Returned_Form").isNull())
            throw DbFailure(94, "Invalid use of Null");
        form = S(q, "sw_Name_of_Returned_Form");
        *title = S(q, "FullName") + "\r\n";
        texts["HeaderInfo"] = HeaderLines(q);
        texts["ExecSum"] = S(q, "Summary") + "\r\n";
    }
    for (const PrintedSection& section : kPrinted) {
        // The index operator creates the entry, so a section without rows still has its key and
        // holds just its closing text.
        std::string& text = texts[section.column];
        QSqlQuery rows = Run(db,
                             std::string("Select * from ") + section.table + " WHERE sw_Name_of_Returned_Form = ?" +
                                 section.order,
                             {common::FromAnsi(form)});
        while (rows.next()) {
            text += section.line(rows);
            if (section.firstOnly)
                break;
        }
        text += section.closing;
    }
    for (auto& [column, text] : texts)
        if (column != "Clearances")
            text = ReplaceApostrophes(text);
    return texts;
}

void frmReporter::PrintResume() {
    try {
        SSTab1->setCurrentIndex(0);
        const auto id = SelectedId();
        if (!id)
            throw DbFailure(91, "No resume is selected.");
        std::string title;
        const std::map<std::string, std::string> texts = ResumeSectionTexts(db_, *id, &title);
        // The row is committed before the report reads it through its own connection.
        if (!db_.transaction())
            throw DbFailure(1, common::ToAnsi(db_.lastError().text()));
        try {
            // PrintScreen holds one resume at a time. Deleting and inserting share the
            // transaction, so a failure brings the former row back.
            Run(db_, "DELETE FROM PrintScreen");
            static const char* const columns[] = {"HeaderInfo", "Education", "WorkHistory", "ComputerSkills",
                                                  "Clearances", "Languages", "ProfMemberships", "Publications",
                                                  "Awards",     "ExecSum",   "References"};
            std::string names, marks;
            std::vector<QVariant> values;
            for (const char* c : columns) {
                // Each name added here needs one mark and one value in the same pass, in the same
                // order. With only Awards blank, the 11 columns and lbl_Awards make 12 of each.
                names += std::string(names.empty() ? "" : ", ") + "\"" + c + "\"";
                marks += marks.empty() ? "?" : ", ?";
                // A key the map lacks counts as empty text, which the test below takes as blank.
                const auto it = texts.find(c);
                const std::string text = it == texts.end() ? std::string() : it->second;
                // Only line ends: the section is left out of the print, and so is its heading.
                const bool blank = std::all_of(text.begin(), text.end(),
                                               [](char ch) { return ch == ' ' || ch == '\r' || ch == '\n' || ch == '\t'; });
                values.push_back(common::FromAnsi(blank ? std::string() : text));
                // When a section has text, its lbl_ column is left out of the statement and gets
                // whatever default the table has. HeaderInfo is exempt, so no lbl_HeaderInfo is
                // ever named.
                if (blank && std::string(c) != "HeaderInfo") {
                    names += std::string(", \"lbl_") + c + "\"";
                    marks += ", ?";
                    values.push_back(QString(""));
                }
            }
            Run(db_, "INSERT INTO PrintScreen (" + names + ") VALUES (" + marks + ")", values);
            if (!db_.commit())
                throw DbFailure(1, common::ToAnsi(db_.lastError().text()));
        } catch (...) {
            // Undoes the half-made row and throws on, so the outer handler reports the failure and
            // the report is not opened.
            db_.rollback();
            throw;
        }
        ShowReport("RptResume", title, "Select * from PrintScreen");
    } catch (const std::exception& e) {
        Report(e);
    }
}

} // namespace resume
