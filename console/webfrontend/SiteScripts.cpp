/*
 * Turns mapping rows into the ASP text of the retrieve and update scripts, and label boxes into a
 * VBScript expression. TableFields picks the rows a script needs, and variables and request values
 * share the pattern table_xqx_field_xqx_row, so a change to it must be made in both builders and
 * in SplitFieldList. For the update script, NamedFields turns the rendered lists into sets that
 * decide which fields are assigned and which are check boxes. The builders without a mapping
 * argument read it for CurrentConfigID and pass it on.
 */
#include "SiteScripts.h"

#include "Generation.h"

#include "console/configurations/FieldMapping.h"
#include "console/core/State.h"
#include "console/core/TargetDatabase.h"
#include "console/core/Workflow.h"
#include "console/webfrontend/renderer/PageRenderer.h"

#include "common/text/Text.h"

#include <QVariant>
#include <algorithm>
#include <set>
#include <tuple>

namespace console::webfront {

namespace {

constexpr const char* CRLF = "\r\n";
const std::string Q = "\"";

struct FieldRow {
    std::string name, type;
    long row = 0;
};

// Which rows of a form table a script walks.
enum class Rows { All, SingleOrFirst, First };

// The mapped fields of a form table, system columns left out: in mapping order, or by name and type.
std::vector<FieldRow> TableFields(const std::vector<MatchRow>& mapping, const std::string& table, Rows which,
                                  bool byName) {
    std::vector<FieldRow> rows;
    for (const MatchRow& m : mapping) {
        if (m.formTable != table || IsSystemField(m.formField))
            continue;
        // Row 0 marks a single field, rows from 1 a repeated one. A field mapped to rows 1, 2 and
        // 3 passes once under SingleOrFirst or First and three times under All; a single field is
        // left out under First.
        if ((which == Rows::SingleOrFirst && m.formRow > 1) || (which == Rows::First && m.formRow != 1))
            continue;
        rows.push_back({m.formField, m.formType, m.formRow});
    }
    if (byName)
        std::stable_sort(rows.begin(), rows.end(), [](const FieldRow& a, const FieldRow& b) {
            return std::tie(a.name, a.type) < std::tie(b.name, b.type);
        });
    return rows;
}

// Here mode 0 gives the tables loaded as parents, 1 those loaded as children and 2 those whose
// fields are declared.
std::vector<std::string> Tables(int mode) {
    std::vector<std::string> out;
    for (const std::string& t : GetFormTables(mode))
        if (!t.empty())
            out.push_back(t);
    return out;
}

// The table and field of every entry of a rendered list, for looking them up by the whole entry.
std::set<std::pair<std::string, std::string>> NamedFields(const std::string& list) {
    std::set<std::pair<std::string, std::string>> out;
    // The row is dropped, so the rows of a repeated field fall together into one pair. An entry
    // without three parts is stored with an empty field name.
    for (FieldEntry& e : SplitFieldList(list))
        out.emplace(std::move(e.table), std::move(e.field));
    return out;
}

// The record id of the request as a whole number: nothing else can reach the statement.
const char* kItemNumber = "CLng(\"0\" & Request(\"item\"))";

} // namespace

// Searching backwards from position 0 tests the start of the name only; the match is
// case-sensitive.
bool IsSystemField(const std::string& name) {
    return name.rfind("sw_", 0) == 0;
}

// An entry counts only when a bar closes it, so text after the last bar is ignored.
// "A_xqx_B_xqx_1|" gives A, B and 1: the separators are found at 1 and 7, and the field is the one
// character between them. With fewer than two separators the whole entry becomes the table and the
// other parts stay empty.
std::vector<FieldEntry> SplitFieldList(const std::string& list) {
    std::vector<FieldEntry> out;
    std::size_t start = 0;
    for (std::size_t bar; (bar = list.find('|', start)) != std::string::npos; start = bar + 1) {
        const std::string entry = list.substr(start, bar - start);
        const std::size_t a = entry.find("_xqx_");
        const std::size_t b = a == std::string::npos ? a : entry.find("_xqx_", a + 5);
        if (b == std::string::npos)
            out.push_back({entry, {}, {}});
        else
            out.push_back({entry.substr(0, a), entry.substr(a + 5, b - a - 5), entry.substr(b + 5)});
    }
    return out;
}

std::string BuildDataRetrieve() {
    return BuildDataRetrieve(MatchRows(CurrentConfigID));
}

std::string BuildDataRetrieve(const std::vector<MatchRow>& mapping) {
    std::string declarations = std::string("Dim sSQL") + CRLF + "Dim i" + CRLF;
    for (const std::string& t : Tables(2)) {
        const int maxRow = GetMaxFormRow(t);
        // One declaration covers all rows of a repeated field. With a highest row of 3 it reads
        // "Dim vT_xqx_F_xqx_(3)", which in VBScript has room for indexes 1 to 3; a single field
        // gets the plain variable "vT_xqx_F_xqx_0".
        for (const FieldRow& f : TableFields(mapping, t, Rows::SingleOrFirst, false))
            declarations += "Dim v" + t + "_xqx_" + f.name + "_xqx_" +
                            (f.row == 0 ? std::string("0") : "(" + std::to_string(maxRow) + ")") + CRLF;
    }
    declarations += std::string("Dim vItemID") + CRLF + CRLF + "vItemID = Request(" + Q + "item" + Q + ")" + CRLF +
                    CRLF + CRLF;

    std::string parents;
    for (const std::string& t : Tables(0)) {
        // The leading "0" makes a missing item convert to 0 instead of failing, while 12 becomes
        // "012" and so 12.
        parents += "rs.Open \"SELECT * FROM " + t + " WHERE sw_" + t + "_ID = \" & " + kItemNumber + CRLF;
        parents += std::string("If Not rs.EOF and Not rs.BOF Then") + CRLF;
        for (const FieldRow& f : TableFields(mapping, t, Rows::All, false))
            parents += "\tv" + t + "_xqx_" + f.name + "_xqx_" + std::to_string(f.row) + " = rs.Fields(" + Q + f.name +
                       Q + ")" + CRLF;
        parents += std::string("End If") + CRLF + CRLF + "rs.close" + CRLF;
    }

    std::string children;
    for (const std::string& t : Tables(1)) {
        children += std::string("i = 0") + CRLF;
        // Child rows are tied to their record by text: item 12 selects the rows marked DBFE_12,
        // the same form that the update script builds in sKey.
        children += "rs.Open \"SELECT * FROM " + t + " WHERE sw_Name_of_Returned_Form = 'DBFE_\" & " + kItemNumber +
                    " & \"'\"" + CRLF;
        // The counter goes up before the fields are read, so the first record lands in index 1,
        // matching the numbering of form rows.
        children += std::string("If Not rs.EOF and Not rs.BOF Then") + CRLF + "\tDo Until rs.EOF" + CRLF +
                    "\t\ti = i + 1" + CRLF;
        for (const FieldRow& f : TableFields(mapping, t, Rows::First, true))
            children += "\t\tv" + t + "_xqx_" + f.name + "_xqx_(i) = rs.Fields(" + Q + f.name + Q + ")" + CRLF;
        children += std::string("\t\trs.movenext") + CRLF + "\tLoop" + CRLF + "End If" + CRLF + CRLF + "rs.close" +
                    CRLF + CRLF;
    }
    return std::string("<%") + CRLF + "on error resume next" + CRLF + declarations + parents + children + "%>" + CRLF;
}

std::string BuildDataUpdate(const std::string& fieldList, const std::string& checkBoxList,
                            const std::string& deleteStar, const UpdateTemplates& templates) {
    return BuildDataUpdate(fieldList, checkBoxList, deleteStar, templates, MatchRows(CurrentConfigID));
}

std::string BuildDataUpdate(const std::string& fieldList, const std::string& checkBoxList,
                            const std::string& deleteStar, const UpdateTemplates& templates,
                            const std::vector<MatchRow>& mapping) {
    std::string out;
    auto line = [&](const std::string& text) { out += text + CRLF; };
    const auto inputs = NamedFields(fieldList);
    const auto boxes = NamedFields(checkBoxList);
    line("<!---#include file=" + Q + "clientconfig.asp" + Q + "-->");
    line("<!---#include file=" + Q + "adovbs.inc" + Q + "-->");
    line("<%");
    line("on error resume next");
    line("Dim i");
    line("Dim iID");
    line("Dim sKey");
    line("Dim cmdDelete");
    line("");
    line("i = 0");
    line("sKey = " + Q + "DBFE_" + Q + " & Request(" + Q + "ID" + Q + ")");
    line("");

    struct Table {
        std::string name;
        bool parent;
        long maxRow;
    };
    // The form tables, parents first, each in the order of its first mapped row.
    std::vector<Table> tables;
    // Name and parent flag are compared together, so a table mapped both ways gets two entries.
    // maxRow ends as the highest row mapped for the entry.
    for (const MatchRow& m : mapping) {
        auto t = std::find_if(tables.begin(), tables.end(),
                              [&](const Table& x) { return x.name == m.formTable && x.parent == m.isParent; });
        if (t == tables.end())
            tables.push_back({m.formTable, m.isParent, m.formRow});
        else
            t->maxRow = std::max(t->maxRow, static_cast<long>(m.formRow));
    }
    // Parents have to come first: their calls below pass i while it is still 0, the row of single
    // fields, and the loops written for child tables change it.
    std::stable_partition(tables.begin(), tables.end(), [](const Table& t) { return t.parent; });
    std::string firstParent;
    for (const Table& t : tables) {
        if (t.parent) {
            if (firstParent.empty())
                firstParent = t.name;
            line("UPDATE_" + t.name + "(i)");
            line("");
            continue;
        }
        // The child rows of the record go first; the key is a parameter of the statement.
        line("Set cmdDelete = Server.CreateObject(" + Q + "ADODB.Command" + Q + ")");
        line("Set cmdDelete.ActiveConnection = MyConn2");
        line("cmdDelete.CommandText = " + Q + "DELETE " + (deleteStar.empty() ? "" : deleteStar + " ") + "FROM " +
             t.name + " WHERE sw_Name_of_Returned_Form = ?" + Q);
        line("cmdDelete.Parameters.Append cmdDelete.CreateParameter(" + Q + "sKey" + Q +
             ", adVarChar, adParamInput, 255, sKey)");
        line("cmdDelete.Execute");
        // A highest row of 3 gives "For i = 1 to 3"; a table with single fields only gives "For i
        // = 0 to 0", one pass for row 0.
        line("For i = " + std::string(t.maxRow == 0 ? "0" : "1") + " to " + std::to_string(t.maxRow));
        line("UPDATE_" + t.name + "(i)");
        line("Next");
        line("");
    }
    line("");
    line("");

    for (const Table& t : tables) {
        const std::vector<FieldRow> fields = TableFields(mapping, t.name, Rows::All, true);
        if (fields.empty())
            continue;
        const std::string key = "sw_" + t.name + "_ID";
        // The flag is checked as well as the name, so a child entry with the first parent's name
        // still takes the other opening.
        const bool first = t.name == firstParent && t.parent;
        std::string proc = "Private Sub UPDATE_" + t.name + "(sRow)" + CRLF + "Dim sSQL, i, BigField" + CRLF;
        proc += first ? ReplaceAll(templates.firstOpening, "[TABLE_ID_FIELD]", key)
                      : ReplaceAll(templates.otherOpening, "[PARENT_TABLE_ID_FIELD]", "sw_" + firstParent + "_ID");
        proc = ReplaceAll(proc, "[TABLE_NAME]", t.name);
        std::set<std::string> seen;
        for (const FieldRow& f : fields) {
            // Rows::All lists a repeated field once per row, but the procedure needs one
            // assignment, since sRow picks the row when the script runs. A field that no page
            // carries is skipped, so its column is not overwritten from a request value that was
            // never sent.
            if (seen.count(f.name) || !inputs.count({t.name, f.name}))
                continue;
            seen.insert(f.name);
            const std::string request = "Request(cstr(" + Q + t.name + "_xqx_" + f.name + "_xqx_" + Q + " & sRow))";
            std::string value;
            // Check boxes are tested before the type, so one mapped as "I" still goes through
            // ShowStatus. For the numeric types the leading "0" turns a blank input into 0.
            if (boxes.count({t.name, f.name}))
                value = "ShowStatus(" + request + ")";
            else if (f.type == "I")
                value = "cint(" + Q + "0" + Q + " & " + request + ")";
            else if (f.type == "C")
                value = "ccur(" + Q + "0" + Q + " & " + request + ")";
            else if (f.type == "D")
                value = "cdbl(" + Q + "0" + Q + " & " + request + ")";
            else
                value = request;
            proc += "rs.Fields(" + Q + f.name + Q + ") = " + value + CRLF;
        }
        // Only the first parent's row is finished by a template; the rows of other tables are
        // stored and closed at once.
        if (first)
            proc += ReplaceAll(ReplaceAll(ReplaceAll(templates.afterParent, "[TABLE_NAME]", t.name), "[TABLE_ID_FIELD]", key),
                               "[USE_ASTERISK]", deleteStar);
        else
            proc += std::string("rs.Update") + CRLF + "rs.Close" + CRLF;
        out += proc;
        line("End Sub");
        line("");
    }
    line("%>");
    line("");
    line("<SCRIPT LANGUAGE=" + Q + "JavaScript" + Q + ">");
    line("    parent.DataSearch.document.forms[0].submit();");
    line("</SCRIPT>");
    return out;
}

std::string NavIndexExpression(const std::string& f0, const std::string& s0, const std::string& f1,
                               const std::string& s1, const std::string& f2, const std::string& parentTable) {
    // Boxes holding only blanks count as empty, yet a name that is used goes into the expression
    // untrimmed.
    auto set = [](const std::string& s) { return !common::Trim(s).empty(); };
    const bool a = set(f0), b = set(f1), c = set(f2);
    const std::string first = "rs(" + Q + f0 + Q + ")";
    // With Last, a comma, First and a dash this gives rs("Last") & "," & rs("First") & "-"; the
    // second separator is there even when no third field follows.
    const std::string two = first + " & " + Q + s0 + Q + " & rs(" + Q + f1 + Q + ") & " + Q + s1 + Q;
    if (!a && !b && !c)
        return "rs(" + Q + "sw_" + parentTable + "_ID" + Q + ")";
    if (a && !b && !c)
        return first;
    if (a && b && !c)
        return two;
    if (a && b && c)
        return two + " & rs(" + Q + f2 + Q + ")";
    // Boxes filled with a gap, such as the second without the first, give an empty string, not the
    // parent's key.
    return {};
}

} // namespace console::webfront
