#pragma once
// Report definitions in the workflow database: the basic report made from a configuration's mapping,
// and the deletes that take a report's or a table's rows below with them.
#include <functional>
#include <string>

namespace console::reports {

struct BasicReport {
    long reportId = 0;
    std::string name, title, domain, target;
    int parents = 0; // parent tables found in the mapping; fields are written only when there is one or more
};

// Makes one more report of the configuration: a Reports row named after the configuration with the first
// unused number, one table per mapped target table (parents first), one field per mapped column.
BasicReport MakeBasicReport(long configId);
// One field row per mapped column of the target table, in column-name order.
void MakeBasicReportFields(long configId, long reportTableId, const std::string& table);

// Deletes a report with its tables and their fields, in one transaction.
void DeleteReport(long reportId);
// Deletes a report table with its fields, in one transaction.
void DeleteReportTable(long reportTableId);

// Runs the steps as one transaction of the workflow database; a failure rolls every step back and
// reaches the caller.
void InWorkflowTransaction(const std::function<void()>& steps);

} // namespace console::reports
