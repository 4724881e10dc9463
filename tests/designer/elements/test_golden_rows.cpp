// The rows that the processor, the console, its merge targets, the resume intake and the reader's
// import make of the golden pages, kept byte for byte in golden/rows.txt: a change to how any program
// turns a page's fields into rows shows here as the first line that differs.
#include "tests/designer/elements/ProgramRows.h"
#include "tests/support/TempFolder.h"

#include <QFile>

#ifndef VELMORA_GOLDEN_DIR
#error "VELMORA_GOLDEN_DIR names the folder of the golden texts"
#endif

namespace {

std::string Read(const std::string& name) {
    QFile file(QString::fromStdString(std::string(VELMORA_GOLDEN_DIR) + "/" + name));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

TEST(GoldenRows, EveryProgramReadsTheGoldenPagesIntoTheSameRows) {
    testsupport::TempFolder folder;
    fixture::UseSuiteKeys();
    common::SetWorkingFolder(folder.str() + "/");
    std::string rows;
    for (const char* page : {"designer.txt", "reader.txt", "designer-again.txt"}) {
        const std::string text = Read(page);
        ASSERT_FALSE(text.empty()) << "golden/" << page << " is missing";
        rows += std::string("== ") + page + "\n" + rowstest::ProgramRows(text);
    }
    if (qEnvironmentVariable("VELMORA_WRITE_GOLDEN") == "1") {
        QFile file(QString::fromStdString(std::string(VELMORA_GOLDEN_DIR) + "/rows.txt"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(rows.data(), static_cast<qint64>(rows.size()));
    }
    const std::string want = Read("rows.txt");
    ASSERT_FALSE(want.empty()) << "golden/rows.txt is missing";
    // Compared line by line, so that a failure names the first row that moved.
    const QStringList wanted = QString::fromStdString(want).split('\n'), got = QString::fromStdString(rows).split('\n');
    for (qsizetype i = 0; i < std::min(wanted.size(), got.size()); ++i)
        ASSERT_EQ(wanted[i].toStdString(), got[i].toStdString()) << "line " << i + 1;
    EXPECT_EQ(wanted.size(), got.size());
}

} // namespace
