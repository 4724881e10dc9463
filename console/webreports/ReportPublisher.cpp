/*
 * Turns the texts and lists of one report into the ASP pages of its site. PublishReport derives
 * the names once, then runs each page as its own step, so the next page is still tried after a
 * failure. The parameter page is built here as HTML; the others are templates whose bracketed
 * placeholders get replaced. Whether the parent table asks for values decides both if the
 * parameter page is written and which prefix the report page gets, because the form posts to that
 * page by name.
 */
#include "console/webreports/ReportPublisher.h"

#include "console/core/ModMain.h"
#include "console/core/Workflow.h"
#include "console/webreports/ReportError.h"
#include "console/webreports/ReportSql.h"
#include "console/webreports/ReportPrompts.h"
#include "common/dialogs/Dialogs.h"
#include "common/text/TagText.h"
#include "common/text/Text.h"

#include <QSaveFile>
#include <QSqlQuery>
#include <QVariant>
#include <algorithm>
#include <functional>

namespace console::reports {

namespace {

const std::string kQ = "\"";
const char* kCrLf = "\r\n";

// The search goes on behind the inserted text, so a replacement may contain the searched text: '"'
// becomes '""' and is not doubled again. The searched text must not be empty, as it would match
// everywhere and the loop would not end.
std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// An empty folder stays empty, so a path built on it stays relative instead of starting at the
// root.
std::string Folder(std::string folder) {
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    return folder;
}

// QSaveFile writes to a temporary file and puts it in place only on commit, so a failed write
// leaves the former page whole. An error during the write makes the commit fail, which is where it
// is reported.
void WriteWhole(const std::string& path, const std::string& text) {
    QSaveFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::WriteOnly))
        throw ReportError(path + " cannot be written: " + file.errorString().toStdString());
    const std::string bytes = text + kCrLf;
    file.write(bytes.data(), static_cast<qint64>(bytes.size()));
    if (!file.commit())
        throw ReportError(path + " cannot be written: " + file.errorString().toStdString());
}

// A Step inside another Step handles its own failure, so the outer one carries on after it.
void Step(const std::function<void()>& step) {
    try {
        step();
    } catch (const std::exception& e) {
        WriteSysLog(std::string(e.what()) + ", Publish");
        common::MsgBox(common::FromAnsi(e.what()), common::MsgButtons::OK, common::MsgIcon::Information, "Publish");
    }
}

bool PromptsPresent(const ReportLists& lists, const std::string& parentTable) {
    return std::any_of(lists.Fields().begin(), lists.Fields().end(), [&](const ReportFieldRow& f) {
        return f.table == parentTable &&
               (f.value1.find('{') != std::string::npos || f.value2.find('{') != std::string::npos);
    });
}

} // namespace

std::string FileStem(const std::string& publicationTitle) {
    std::string stem = publicationTitle;
    // Without the cast, bytes above 127 would be negative where char is signed, and non-ASCII
    // letters would become "_". "Sales 1/2 ASP" gives "Sales_1_2_ASP".
    for (char& c : stem)
        if (c == ' ' || c == '/' || c == '\\' || static_cast<unsigned char>(c) < 32 || c == 127)
            c = '_';
    return stem;
}

std::string ScriptStringText(const std::string& text) {
    // Quotes are doubled first, because the split adds quotes of its own that must stay single:
    // a"%> ends as a""%" & ">.
    return ReplaceAll(ReplaceAll(text, kQ, kQ + kQ), "%>", "%\" & \">");
}

std::string ParameterPage(const ReportLists& lists, const std::string& parentTable, const std::string& stem,
                          const std::string& displayTitle) {
    std::string rows;
    int number = 0;
    // Pass 1 gathers the tokens among the first filter values, pass 2 those among the second. The
    // number shown before each input runs on over both.
    for (int pass = 1; pass <= 2; ++pass) {
        std::vector<const ReportFieldRow*> found;
        for (const ReportFieldRow& f : lists.Fields()) {
            const std::string& value = pass == 1 ? f.value1 : f.value2;
            if (f.table != parentTable || !IsPromptToken(value))
                continue;
            // A token shared by several fields gets one input per pass, labelled from the first
            // field that holds it.
            const bool seen = std::any_of(found.begin(), found.end(), [&](const ReportFieldRow* g) {
                return (pass == 1 ? g->value1 : g->value2) == value;
            });
            if (!seen)
                found.push_back(&f);
        }
        std::stable_sort(found.begin(), found.end(), [pass](const ReportFieldRow* a, const ReportFieldRow* b) {
            return (pass == 1 ? a->value1 : a->value2) < (pass == 1 ? b->value1 : b->value2);
        });
        for (const ReportFieldRow* f : found) {
            const std::string& token = pass == 1 ? f->value1 : f->value2;
            // IsPromptToken has fixed the token's form, so eight characters from position 1 are
            // the name without braces: "{Prompt01}" gives "Prompt01".
            rows += "<tr><td>" + std::to_string(++number) + ") " + HtmlText(f->header) + " " +
                    HtmlText(pass == 1 ? f->type1 : f->type2) + " </td><td><input type=" + kQ + "text" + kQ + " name=" +
                    kQ + token.substr(1, 8) + kQ + " size=" + kQ + "40" + kQ + "></td></tr>";
        }
    }
    if (rows.empty())
        return {};
    const std::string title = HtmlText(displayTitle);
    // The first kCrLf is wrapped in std::string because two character pointers cannot be added.
    // The form's action must match the "rpb" name under which PublishReport writes the report page
    // when there are prompts.
    return "<html>" + std::string(kCrLf) + "<head>" + kCrLf + "<title>Parameters for " + title + "</title>" + kCrLf +
           "</head>" + kCrLf + "<body>" + kCrLf + "<form name = " + kQ + HtmlText(stem) + "_params" + kQ +
           " method = " + kQ + "POST" + kQ + " target = " + kQ + "_blank" + kQ + " action = " + kQ + "rpb" +
           HtmlText(stem) + ".asp" + kQ + ">" + kCrLf + "<p>&nbsp;</p><p>&nbsp;</p><center>" + "<H2><font face=" +
           kQ + "Arial" + kQ + ">" + title + "</font></H2>" + kCrLf + "<font size = " + kQ + "3" + kQ + "face=" + kQ +
           "Arial" + kQ + ">" +
           "Please supply the following parameter(s) and press the ''SUBMIT'' button.<br><br>" + kCrLf + kCrLf +
           "<p>&nbsp;</p><p>&nbsp;</p>" + kCrLf + "<table>" + rows + "</table>" + kCrLf + "<input type=" + kQ +
           "submit" + kQ + " value=" + kQ + "Submit" + kQ + " name=" + kQ + "bttnSubmit" + kQ + ">" +
           "<p>&nbsp;</p><center>" + "<input type=" + kQ + "button" + kQ + " value=" + kQ + "Go Back" + kQ +
           " onClick=" + kQ + "history.go(-1)" + kQ + ">" + "</font></center></form></body></html>";
}

void PublishReport(const ReportTexts& texts, const ReportLists& lists, const std::string& kind, const PublishPlace& place) {
    // The title "Sales" with the kind "ASP" gives the publication "Sales ASP", the stem
    // "Sales_ASP" and the displayed title "Sales (ASP)".
    const std::string publication = texts.reportTitle + " " + kind;
    const std::string stem = FileStem(publication);
    const std::string display = ReplaceAll(publication, kind, "(" + kind + ")");
    const std::string target = Folder(place.targetFolder);
    const bool prompts = PromptsPresent(lists, texts.parentTable);
    if (prompts)
        Step([&] { WriteWhole(target + "rpt" + stem + "_with_parameters.asp", ParameterPage(lists, texts.parentTable, stem, display)); });

    Step([&] {
        std::string page = common::GetFileData(Folder(place.workingFolder) + "WebFrontEnds/Reports/" + kind + "_Reporter.asp");
        auto joined = [](const std::vector<std::string>& items) {
            std::string out;
            for (const std::string& i : items)
                out += i + "|";
            return out;
        };
        // Each child statement is its own string of the page: a posted value that holds "|" cannot
        // split one statement in two, as it would in one text that the page splits after the values
        // went in. The last, empty item stands where the split text's last "|" left one.
        std::string childSql, childArray = "Array(", joinQuoted;
        // The three texts grow in step, so the same position in each belongs to the same child. In
        // joinQuoted "1" marks a join token between apostrophes, "0" a bare one.
        for (const std::string& sql : texts.childSql) {
            childSql += PromptsInASP(sql, place.brand) + "|";
            childArray += "\"" + PromptsInASP(sql, place.brand) + "\", ";
            joinQuoted += JoinTokenQuoted(sql) ? "1|" : "0|";
        }
        // Each item ended with a comma, so the empty item also completes the list: two children
        // give Array("s1", "s2", "").
        childArray += "\"\")";
        const std::pair<const char*, std::string> placeholders[] = {
            {"[RT_NAMES_STRING_ARRAY]", lists.TableText(&ReportTableRow::name)},
            {"[RT_TITLES_STRING_ARRAY]", lists.TableText(&ReportTableRow::title)},
            {"[RT_TYPES_STRING_ARRAY]", lists.TableText(&ReportTableRow::type)},
            {"[RT_RELATIVES_STRING_ARRAY]", lists.TableText(&ReportTableRow::related)},
            {"[RT_LOCAL_JOINS_STRING_ARRAY]", lists.TableText(&ReportTableRow::localJoin)},
            {"[RT_FOREIGN_JOINS_STRING_ARRAY]", lists.TableText(&ReportTableRow::foreignJoin)},
            {"[RTC_TABLES_STRING_ARRAY]", lists.FieldText(&ReportFieldRow::table)},
            {"[RTC_NAMES_STRING_ARRAY]", lists.FieldText(&ReportFieldRow::column)},
            {"[RTC_HEADERS_STRING_ARRAY]", lists.FieldText(&ReportFieldRow::header)},
            {"[RTC_VISIBLE_STRING_ARRAY]", lists.FieldText(&ReportFieldRow::visible)},
            {"[RTC_MATH_STRING_ARRAY]", lists.FieldText(&ReportFieldRow::sumOption)},
            {"[RTC_SQL_ORDER_STRING_ARRAY]", lists.FieldText(&ReportFieldRow::sqlOrder)},
            {"[RTC_PARAM1_STRING_ARRAY]", lists.FieldText(&ReportFieldRow::value1)},
            {"[RTC_PARAM2_STRING_ARRAY]", lists.FieldText(&ReportFieldRow::value2)},
        };
        for (const auto& [name, value] : placeholders)
            page = ReplaceAll(page, name, ScriptStringText(value));
        // The statements are already script-string text: their prompts are splices of the posted values.
        page = ReplaceAll(page, "[PARAM_PARENT_SQL]",
                          ReplaceAll(PromptsInASP(texts.parentSql, place.brand), "%>", "%\" & \">"));
        // Goes in as script code, not as string text, so its quotes must not be doubled.
        page = ReplaceAll(page, "[PARAM_JOIN_LITERAL]", QuotedLiteralScript("CStr(v)", place.brand));
        page = ReplaceAll(page, "[PARAM_JOIN_QUOTED]", joinQuoted);
        // Must come before the plain [PARAM_CHILD_SQL] replacement below, which would fill the
        // placeholder inside the Split call and leave nothing for this search to find.
        page = ReplaceAll(page, "Split(\"[PARAM_CHILD_SQL]\", \"|\")",
                          ReplaceAll(childArray, "%>", "%\" & \">"));
        page = ReplaceAll(page, "[PARAM_CHILD_SQL]", ReplaceAll(childSql, "%>", "%\" & \">"));
        page = ReplaceAll(page, "[PARAM_FOREIGN_JOIN]", ScriptStringText(joined(texts.foreignJoin)));
        // The closing bracket is part of the searched name, so [PARAM_PARENT_TABLE_TITLE] is not
        // touched here.
        page = ReplaceAll(page, "[PARAM_PARENT_TABLE]", ScriptStringText(texts.parentTable));
        page = ReplaceAll(page, "[PARAM_CHILD_TABLE]", ScriptStringText(joined(texts.childTables)));
        page = ReplaceAll(page, "[PARAM_PARENT_TABLE_TITLE]", ScriptStringText(texts.parentTitle));
        page = ReplaceAll(page, "[PARAM_REPORT_TITLE]", ScriptStringText(publication));
        // With prompts this page is the "rpb" target of the parameter form; without them it takes
        // the "rpt" prefix itself.
        WriteWhole(target + (prompts ? "rpb" : "rpt") + stem + ".asp", page);
    });

    Step([&] {
        // A start page that already contains "SelectReport" is kept as it is. The return leaves
        // just this step.
        if (common::GetFileData(target + "DataIntro.asp").find("SelectReport") != std::string::npos)
            return;
        std::string page = common::GetFileData(Folder(place.workingFolder) + "WebFrontEnds/Reports/ReportsDataIntro.asp");
        // Without a parent form table the page is still written, its two table placeholders left as they are.
        Step([&] {
            // If there are several parent rows, the one with the lowest ID names the form.
            QSqlQuery q = RunWorkflow("SELECT FormTableName FROM FormDatabaseMatch WHERE ConfigurationID = ? "
                                      "AND IsParentTable <> 0 ORDER BY ID",
                                      {QVariant(static_cast<qlonglong>(place.configId))});
            // Caught by the inner Step, so the configuration name is still filled in below.
            if (!q.next())
                throw ReportError("The configuration has no parent form table.");
            const std::string form = ColumnText(q, "FormTableName", true);
            page = ReplaceAll(page, "[TABLE_NAME]", form);
            page = ReplaceAll(page, "[TABLE_ID_FIELD]", "sw_" + form + "_ID");
        });
        page = ReplaceAll(page, "[CONFIG_NAME]", GetConfigName());
        WriteWhole(target + "DataIntro.asp", page);
    });
}

} // namespace console::reports
