#pragma once
// What the processor knows of the returned document it is handling: the verdict, the values read from
// its head and header, and its fields. Cleared before every document, so nothing of one document can
// reach the rows of the next.
#include <memory>
#include <string>
#include <vector>

namespace processor {

struct PreparedRows; // DatabaseWriter.h

// Verdicts; the filing folder and suffix follow from them.
inline const std::string StatusProcessed = "processed";
inline const std::string StatusNeedsPassword = "rejected";
inline const std::string StatusBadPassword = "rejected2";
inline const std::string StatusCorrupt = "rejected3";
inline const std::string StatusNoData = "rejected4";
inline const std::string StatusNotStored = "rejected5";
// The file ends before its trailer: it was cut short on its way (a transfer that broke off).
inline const std::string StatusCutShort = "rejected6";

// One field of a page: column name, form table, field-type code, row number and filled-in value.
struct Field {
    std::string name;
    std::string table;
    std::string type;
    std::string row;
    std::string value;
};

struct ReturnedDocument {
    std::string status = StatusProcessed;
    std::string file;        // name without folder
    std::string text;        // file text, then the decrypted body
    std::string contentHash; // of the file as received: a document stored once is never stored again
    std::string configurationName;
    std::string returnerId;
    std::string formId;
    std::string databaseName;
    std::string pageSizeList;
    std::vector<Field> fields;
    // The page text its pages state, summed: what reading the document takes in memory, roughly.
    std::size_t statedText = 0;
    // Set when a grid's cell lists do not line up: the fields cannot be trusted.
    bool fieldsMisaligned = false;
    // Why a document filed as damaged is damaged, for the log; empty where nothing more is said.
    std::string problem;
    // The rows the fields make, worked out on the thread that read them; empty until then, and reset
    // by whoever changes the fields afterwards.
    std::shared_ptr<const PreparedRows> preparedRows;

    // The lists as "|"-terminated texts, entry k of each belonging to field k.
    std::string FieldNameList() const;
    std::string TableNameList() const;
    std::string FieldTypeList() const;
    std::string RowNumberList() const;
    std::string ValueList() const;
};

} // namespace processor
