#pragma once
// A workbook file read whole as the zip package it is. Every part stays as it was read; a sheet that
// is added brings its own part and its entries in the workbook, the workbook's relations, the content
// types and the document properties, and a date format it needs is added to the cell formats.
#include <QString>
#include <map>
#include <string>
#include <vector>

namespace resume {

// What a sheet shows in a cell, from the type the database declares for the column.
enum class CellKind { Text, Number, Date, DateTime, Time };

class WorkbookPackage {
public:
    // Reads the workbook at `path`; throws DbFailure naming the file when it is no workbook that can
    // be read.
    explicit WorkbookPackage(std::string path);

    const std::vector<QString>& SheetNames() const { return sheetNames_; }
    // Date numbers count from 1904 rather than from 1900.
    bool Dates1904() const { return dates1904_; }
    // The index of a cell format that shows a number as a date, a time or both; one is added to the
    // cell formats when the workbook has none.
    int DateStyle(CellKind kind);
    // Adds the sheet behind the others.
    void AddSheet(const QString& name, std::string sheetXml);
    // The package as the bytes of a file.
    std::string Bytes() const;

private:
    struct Part {
        std::string name;
        std::string bytes;
    };
    std::string& PartBytes(const std::string& name);
    [[noreturn]] void Damaged(const std::string& reason) const;

    std::string path_;
    std::vector<Part> parts_;
    std::vector<QString> sheetNames_;
    long long lastSheetId_ = 0;
    bool dates1904_ = false;
    std::map<CellKind, int> dateStyles_;
};

} // namespace resume
