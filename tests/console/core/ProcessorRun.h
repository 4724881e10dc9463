#pragma once
// Runs the processor on one returned document in its working folder, as a returned form would be
// stored, and checks that it was.
#include "tests/processor/FormDocuments.h"

#include "processor/DatabaseWriter.h"
#include "processor/DocumentReader.h"
#include "processor/PasswordList.h"

#include <gtest/gtest.h>

namespace consoletest {

inline void StoreReturned(testdocs::DocumentPlan& plan, const std::string& folder, const std::string& path,
                          const std::string& guid) {
    plan.guid = guid;
    testdocs::Write(path, testdocs::Document(plan));
    processor::PasswordList passwords{folder};
    processor::ReturnedDocument doc;
    processor::ReadReturnedDocument(doc, path, passwords);
    ASSERT_EQ(doc.status, processor::StatusProcessed);
    processor::DatabaseWriter writer{folder};
    writer.WriteFormData(doc);
    writer.Close();
    ASSERT_EQ(doc.status, processor::StatusProcessed);
}

} // namespace consoletest
