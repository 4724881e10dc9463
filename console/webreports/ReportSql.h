#pragma once
// The SELECT texts of a report: one for its parent table, one per child table with the join value left
// as a token, each filter value a literal that cannot change the statement.
#include "console/webreports/ReportLists.h"
#include "console/webreports/TargetSchema.h"

#include <string>
#include <vector>

namespace console::reports {

inline const std::string kJoinToken = "{MERGE_FOREIGN_KEY_VALUE}";

// "{Prompt" + two digits + "}" and nothing else.
bool IsPromptToken(const std::string& text);
// A plain decimal number (sign, digits, one ".", an exponent), blanks around it allowed.
bool IsNumberText(const std::string& text);
// Whether the brand's quoted text reads a backslash as an escape (MySQL), so that a literal must double it.
bool BackslashEscapes(const std::string& brand);
// Whether the join token of a child's SELECT text stands between apostrophes (a text join column). Where it
// stands bare the join column is a number, and the parent row's value may go in only as a number.
bool JoinTokenQuoted(const std::string& childSql);
// A value put between apostrophes: each apostrophe doubled, and each backslash where the brand reads
// it as an escape.
std::string QuotedLiteralText(const std::string& value, const std::string& brand);
// The same done by a published page: the page-script expression that quotes the value of `expression`.
std::string QuotedLiteralScript(const std::string& expression, const std::string& brand);

class ReportSqlBuilder {
public:
    ReportSqlBuilder(const ReportLists& lists, const TargetSchema& schema, std::string brand, long reportId)
        : lists_(lists), schema_(schema), brand_(std::move(brand)), reportId_(reportId) {}

    // The delimiter before ("front") or after ("back") a filter value of the column.
    std::string GetLiteral(const std::string& table, const std::string& column, const std::string& op,
                           const std::string& side) const;
    // The parent's SELECT: the children's join columns first, then its own ordered columns. Throws
    // ReportError when a name is not in the target database or a value cannot be put in.
    std::string ParentSQLBuilder(const std::string& table, long reportTableId,
                                 const std::vector<std::string>& foreignJoinColumns) const;
    // A child's SELECT, or empty text when none of its fields has a display order.
    std::string ChildSQLBuilder(const std::string& table, long reportTableId, const std::string& localJoin) const;
    // " ORDER BY " and the sorted columns in display order, or empty text.
    std::string GetOrderBy(long reportTableId, const std::string& table) const;

private:
    struct Ordered {
        std::vector<std::string> columns;
        std::string conditions;
    };
    Ordered ReadFields(const std::string& table, long reportTableId) const;
    std::string TypeLetter(const std::string& table, const std::string& column) const;

    const ReportLists& lists_;
    const TargetSchema& schema_;
    std::string brand_;
    long reportId_;
};

} // namespace console::reports
