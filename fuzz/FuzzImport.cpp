#include "fuzz/ReaderScratch.h"
#include "reader/return/modImport.h"

namespace fuzz {

namespace {

// The shown page the values go into: one element of each kind that takes an imported value, named as
// the fields of the seed documents are.
constexpr const char* kShownPage = R"(	<PAGE_HEADER>
		<WIDTH>850</WIDTH>
		<HEIGHT>1100</HEIGHT>
		<BACK_COLOR>12632256</BACK_COLOR>
		<IS_ADD_PAGE>False</IS_ADD_PAGE>
	</PAGE_HEADER>
	<CONTROLS>
	<DropDownBox_1>
		<Name>cbo</Name>
		<Height>22</Height>
		<Width>91</Width>
		<Left>200</Left>
		<Top>30</Top>
		<TabIndex>21</TabIndex>
		<Style>1</Style>
		<Text>Blue</Text>
		<TipText>pick 1</TipText>
		<WhichValue>1</WhichValue>
		<SelectValue>33</SelectValue>
		<List>1:=Red|2:=Blue|33:=Green</List>
		<FieldName>COLOUR_1</FieldName>
		<RowNumber>2</RowNumber>
		<TableName>PARTS</TableName>
		<FieldType>D</FieldType>
		<DecimalPlaces>3</DecimalPlaces>
	</DropDownBox_1>
	<CheckBox_1>
		<Name>chk</Name>
		<Height>15</Height>
		<Width>15</Width>
		<Left>300</Left>
		<Top>40</Top>
		<TabIndex>31</TabIndex>
		<Value>-1</Value>
		<FieldName>AGREE_1</FieldName>
		<RowNumber>3</RowNumber>
		<TableName>TERMS</TableName>
	</CheckBox_1>
	<TextBox_1>
		<Name>txt</Name>
		<Height>22</Height>
		<Width>120</Width>
		<Left>10</Left>
		<Top>20</Top>
		<TabIndex>11</TabIndex>
		<Text>line one</Text>
		<TipText>tip 1</TipText>
		<FieldName>AMOUNT_1</FieldName>
		<RowNumber>1</RowNumber>
		<TableName>ORDERS</TableName>
		<FieldType>D-2</FieldType>
		<DecimalPlaces>2</DecimalPlaces>
		<MaxNumOfChars>41</MaxNumOfChars>
	</TextBox_1>
	<GridBox_1>
		<Left>30</Left>
		<Width>200</Width>
		<Top>40</Top>
		<Height>60</Height>
		<NumberOfColumns>2</NumberOfColumns>
		<NumberOfRows>2</NumberOfRows>
		<TabIndex>9</TabIndex>
		<Name>grd</Name>
		<GridName>GRID1</GridName>
		<CellTableNames>|GRID1|GRID1|GRID1|GRID1</CellTableNames>
		<CellFieldNames>|QTY|PRICE|QTY|PRICE</CellFieldNames>
		<CellHeights>|300|300|315|315</CellHeights>
		<CellWidths>|1500|1200|1500|1200</CellWidths>
		<CellLefts>|0|1500|0|1500</CellLefts>
		<CellTops>|0|0|300|300</CellTops>
		<CellValues>|a|b|c|d</CellValues>
		<ColCharWidth>|5|30|5|12</ColCharWidth>
		<CellDataType>|I|D|I|C</CellDataType>
		<CellRowNums>|1|1|2|2</CellRowNums>
		<CellColNums>|1|2|1|2</CellColNums>
	</GridBox_1>
	</CONTROLS>
)";

} // namespace

int FuzzImport(const std::uint8_t* data, std::size_t size) {
    const Sealed in = ReadSealed(data, size);
    QuietDialogs quiet(in.passwordProtected);
    const std::string& folder = ScratchFolder();

    ReaderScratch scratch;
    reader::ActiveDocument& doc = scratch.doc;
    doc.PathOfDocument = folder;
    static const std::string page = kShownPage;
    static const std::string stored = StoredPageBytes(page);
    doc.Pages().Add(1, static_cast<long long>(page.size()), stored);
    doc.GoToPage(1);

    reader::modImport import(doc);
    if (in.secondBit) {
        // A web reply is read as it came: the variant byte is the only thing taken from it.
        import.ImportWebReply(Bytes(data + 1, size - 1));
    } else {
        const std::string path = WriteScratchFile(
            "Import.kwf", SealDocument(in.body, common::ContainerKind::Form, in.passwordProtected));
        import.ExtractFormData(path);
    }
    import.FillPageFromImport();
    // What was filled in must write back.
    doc.Page().PageSave();
    return 0;
}

} // namespace fuzz
