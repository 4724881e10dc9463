#pragma once
// The rows that every program which stores a page's fields makes of one page text, written one row a
// line under the program's name, so that two readings of the same page can be compared byte for byte.
#include "tests/reader/document/FormFixture.h"

#include "console/configurations/MergeTargets.h"
#include "console/core/FormReader.h"
#include "processor/DocumentReader.h"
#include "reader/return/modImport.h"
#include "resume/intake/ResumeDocument.h"

#include "common/dialogs/Dialogs.h"
#include "common/crypto/PageCompression.h"

#include <string>

namespace rowstest {

inline std::string Row(std::initializer_list<const std::string*> parts) {
    std::string line;
    for (const std::string* p : parts)
        line += (line.empty() ? "" : "|") + *p;
    return line + "\n";
}

// The processor's, the console's, its merge targets', the resume intake's and the reader's import
// rows of `page` read as page 1; what a program says of the page (a misaligned grid, a failure, a
// message) stands among its rows.
inline std::string ProgramRows(const std::string& page) {
    common::DialogScript quiet;
    std::string said;
    quiet.onUnanswered = [&said](const common::DialogRequest& r) { said += "said: " + r.text.toStdString() + "\n"; };
    const std::string compressed = common::CompressPage(page);
    const long size = static_cast<long>(page.size());
    std::string out = "processor\n";
    {
        processor::ReturnedDocument doc;
        doc.databaseName = "ORDERS_DB";
        processor::ParsePageControls(doc, 1, compressed, size);
        for (const processor::Field& f : doc.fields)
            out += Row({&f.name, &f.table, &f.type, &f.row, &f.value});
        if (doc.fieldsMisaligned)
            out += "misaligned\n";
        if (!doc.problem.empty())
            out += "problem: " + doc.problem + "\n";
    }
    out += "console\n";
    {
        console::ClearFieldLists();
        console::ReadPageControls(1, compressed, size);
        for (const console::DocumentField& f : console::Reader.Fields)
            out += Row({&f.name, &f.table, &f.row, &f.type, &f.width});
        console::ClearFieldLists();
        out += said;
        said.clear();
    }
    out += "merge targets\n";
    for (const console::MergeTarget& t : console::ReadMergeTargets(fixture::CompileForm({page})).targets)
        out += std::to_string(t.page) + "|" + Row({&t.id, &t.name, &t.row});
    out += said;
    said.clear();
    out += "resume\n";
    {
        resume::ResumeDocument doc;
        resume::ParsePageControls(doc, 1, compressed, size);
        for (const resume::Field& f : doc.fields)
            out += Row({&f.name, &f.table, &f.type, &f.row, &f.value});
        if (!doc.failure.empty())
            out += "failure: " + doc.failure + "\n";
    }
    out += "import\n";
    {
        reader::ImportLists lists;
        reader::CollectPageText(1, page, lists);
        out += Row({&lists.FieldList, &lists.TableList, &lists.RowList, &lists.TypeList, &lists.ValueList});
    }
    return out;
}

} // namespace rowstest
