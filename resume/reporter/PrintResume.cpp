// The printed resume: the sections as texts in the one row of PrintScreen, shown by its data report.
#include "resume/reporter/ReportPreview.h"
#include "resume/reporter/ReporterData.h"
#include "resume/reporter/frmReporter.h"

#include "common/Errors.h"
#include "common/Text.h"

#include <QSqlError>

namespace resume {

namespace {

std::string S(const QSqlQuery& q, const char* column) {
    return Text(q.value(column));
}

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
         const std::string credential = S(q, "Ed_Inst_Credential");
         const std::string studied = S(q, "Ed_WhatStudied");
         return (credential.empty() ? "" : credential + ": ") + S(q, "Ed_Inst_Name") + ", " + S(q, "Ed_Inst_Year") +
                (studied.empty() ? "" : " -- " + studied) + "\r\n";
     }},
    {"Clearances", "tallywright_clearances", "", true, "",
     [](const QSqlQuery& q) { return S(q, "Clearancelevel") + " in " + S(q, "ClearanceYear") + "."; }},
    {"WorkHistory", "tallywright_workhistory", "", false, "",
     [](const QSqlQuery& q) {
         return S(q, "Organization") + " from " + S(q, "FromMonth") + ", " + S(q, "FromYear") + " to " +
                S(q, "ToMonth") + ", " + S(q, "ToYear") + "\r\n" + S(q, "Title") + "(" + S(q, "HireType") + ")" +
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
         return S(q, "RefName") + " (" + S(q, "RefContact") + "). Known " + S(q, "RefType") + "ly since " +
                S(q, "RefKnownSince") + "\r\n";
     }},
};

} // namespace

std::map<std::string, std::string> ResumeSectionTexts(const QSqlDatabase& db, long long id, std::string* title) {
    std::map<std::string, std::string> texts;
    std::string form;
    QSqlQuery q = Run(db, "Select * from Tallywright WHERE ID = ?", {id});
    if (q.next()) {
        if (q.value("sw_Name_of_Returned_Form").isNull())
            throw DbFailure(94, "Invalid use of Null");
        form = S(q, "sw_Name_of_Returned_Form");
        *title = S(q, "FullName") + "\r\n";
        texts["HeaderInfo"] = S(q, "HomeAddress") + "\r\n" + S(q, "HomeCity") + ", " + S(q, "HomeState") + " " +
                              S(q, "HomeZip") + "\r\n" + S(q, "BestPhoneType") + " " + S(q, "BestPhone") + " " +
                              S(q, "NextBestType") + " " + S(q, "NextBestPhone") + "\r\n" + S(q, "HomeEmail") +
                              "\r\n";
        texts["ExecSum"] = S(q, "Summary") + "\r\n";
    }
    for (const PrintedSection& section : kPrinted) {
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
            Run(db_, "DELETE FROM PrintScreen");
            static const char* const columns[] = {"HeaderInfo", "Education", "WorkHistory", "ComputerSkills",
                                                  "Clearances", "Languages", "ProfMemberships", "Publications",
                                                  "Awards",     "ExecSum",   "References"};
            std::string names, marks;
            std::vector<QVariant> values;
            for (const char* c : columns) {
                names += std::string(names.empty() ? "" : ", ") + "\"" + c + "\"";
                marks += marks.empty() ? "?" : ", ?";
                const auto it = texts.find(c);
                values.push_back(common::FromAnsi(it == texts.end() ? std::string() : it->second));
            }
            Run(db_, "INSERT INTO PrintScreen (" + names + ") VALUES (" + marks + ")", values);
            if (!db_.commit())
                throw DbFailure(1, common::ToAnsi(db_.lastError().text()));
        } catch (...) {
            db_.rollback();
            throw;
        }
        ShowReport("RptResume", title, "Select * from PrintScreen");
    } catch (const std::exception& e) {
        Report(e);
    }
}

} // namespace resume
