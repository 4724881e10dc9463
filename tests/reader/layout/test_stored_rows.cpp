// Rows added on the page reach Sortwright's database: a form whose group "Items" got two more rows,
// one removed and one added again, typed into and saved, is read and stored as one child row per row
// on the page, each with its own values.
#include "LayoutFixture.h"

#include "processor/DatabaseWriter.h"
#include "processor/DocumentReader.h"
#include "processor/PasswordList.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

using namespace layoutfixture;

namespace {

// Every insert below passes this same string, a list of Name=Value pairs joined by "^". Its
// caption, More, is the text of the label the test puts on the page.
const std::string kInsert =
    "GroupName=Items^PosType=3^Padding=10^MaxNumOfGroups=5^AnchorCaption=More^PushControlsDown=True";
const std::string kRemove = "GroupName=Items^GroupType=Child^TopLabel=^Anchor=More^RaiseControls=True";

// Gives each result row as one string with its columns joined by "|", so whole rows can be
// compared at once, such as "10|thing 1|1.50|Filled.kwf". The inner block destroys the query and
// the connection handle before the connection's name is removed; Qt warns that the connection is
// still in use otherwise.
std::vector<std::string> Rows(const std::string& database, const std::string& sql) {
    std::vector<std::string> out;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "stored-rows");
        db.setDatabaseName(QString::fromStdString(database));
        EXPECT_TRUE(db.open());
        QSqlQuery q(db);
        // A failed query is reported with its SQL and leaves nothing to step through, so the
        // result is then empty.
        EXPECT_TRUE(q.exec(QString::fromStdString(sql))) << sql << " " << q.lastError().text().toStdString();
        while (q.next()) {
            std::string row;
            for (int i = 0; i < q.record().count(); ++i)
                row += (i ? "|" : "") + q.value(i).toString().toStdString();
            out.push_back(row);
        }
    }
    QSqlDatabase::removeDatabase("stored-rows");
    return out;
}

class StoredRowsTest : public LayoutTest {
protected:
    // Types into the text box of that field and row.
    void Type(const std::string& field, int row, const std::string& value) {
        for (auto& e : doc.Page().PageControls().TextBoxes())
            if (common::ToAnsi(e->vbControl->FieldName()) == field && e->vbControl->RowNumber() == row) {
                e->vbControl->SetText(QString::fromStdString(value));
                doc.Page().SetIsDirty(true);
                return;
            }
        // This does not stop the test, so every missing field of a row is named in one run.
        ADD_FAILURE() << "no field " << field << "(" << row << ")";
    }
};

TEST_F(StoredRowsTest, EachRowOnThePageBecomesOneChildRow) {
    const std::string footer =
        Footer("Items", ItemField(1, "Qty", 40, 40) + ItemField(2, "Item", 200, 40) + ItemField(3, "Price", 360, 40));
    Open(TextBox(1, "Name", "T", 20, 40, 20, 1) + ItemField(2, "Qty", 40, 200) + ItemField(3, "Item", 200, 200) +
             ItemField(4, "Price", 360, 200) + Label(1, "More", 300),
         footer);
    // The page starts with one row: two inserts make three, the removal leaves two and the last
    // insert makes three again. The typing loop then needs row numbers 1 to 3 without a gap.
    layout.ControlGroupInsert(kInsert);
    layout.ControlGroupInsert(kInsert);
    layout.ControlGroupRemove(kRemove);
    layout.ControlGroupInsert(kInsert);
    Type("Name", 0, "Ada");
    // Each value carries its row number, so row 2 holds 20, "thing 2" and "2.50", and a value that
    // lands in another row's record shows up.
    for (int row = 1; row <= 3; ++row) {
        Type("Qty", row, std::to_string(row * 10));
        Type("Item", row, "thing " + std::to_string(row));
        Type("Price", row, std::to_string(row) + ".50");
    }
    SaveAndReopen();
    const std::string saved = folder.str() + "/Filled.kwf";

    processor::PasswordList passwords(folder.str() + "/");
    processor::ReturnedDocument returned;
    returned.file = "Filled.kwf";
    processor::ReadReturnedDocument(returned, saved, passwords);
    ASSERT_EQ(returned.status, processor::StatusProcessed);
    {
        // The block ends the writer before the test opens the same database on a connection of its
        // own.
        processor::DatabaseWriter writer(folder.str() + "/");
        writer.WriteFormData(returned);
        writer.Close();
    }
    const std::string db = folder.str() + "/ReturnedData.db";
    const std::string table = returned.configurationName + "_Items";
    // The quantities 10, 20 and 30 sort alike as text and as numbers, so the order holds whichever
    // type the column has.
    EXPECT_EQ(Rows(db, "SELECT Qty, Item, Price, sw_Name_of_Returned_Form FROM \"" + table + "\" ORDER BY Qty"),
              (std::vector<std::string>{"10|thing 1|1.50|Filled.kwf", "20|thing 2|2.50|Filled.kwf",
                                        "30|thing 3|3.50|Filled.kwf"}));
}

} // namespace
