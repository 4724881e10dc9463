#include "fuzz/ReaderScratch.h"
#include "reader/elements/AXCheckBox.h"
#include "reader/elements/AXCombo.h"
#include "reader/elements/AXTextBox.h"
#include "reader/grid/AXGridBox.h"
#include "reader/return/modImport.h"

#include <string_view>
#include <utility>
#include <vector>

namespace fuzz {

namespace {

// The shown page the values go into: one element of each kind that takes an imported value, named as
// the fields of the seed documents are, each with every value the reader needs to build it (one it
// lacks leaves the element out of the page, and nothing could be filled into it).
constexpr const char* kShownPage = R"(	<PAGE_HEADER>
		<WIDTH>850</WIDTH>
		<HEIGHT>1100</HEIGHT>
		<BACK_COLOR>12632256</BACK_COLOR>
		<BACK_IMAGE></BACK_IMAGE>
		<HEADER_TEXT></HEADER_TEXT>
		<IS_ADD_PAGE>False</IS_ADD_PAGE>
		<SEC_508_REFS></SEC_508_REFS>
		<PAGE_TITLE></PAGE_TITLE>
	</PAGE_HEADER>
	<CONTROLS>
	<DropDownBox_1>
		<Name>cbo</Name>
		<Height>22</Height>
		<Width>91</Width>
		<Left>200</Left>
		<Top>30</Top>
		<BlockName></BlockName>
		<BlockNum>0</BlockNum>
		<TabIndex>21</TabIndex>
		<BackColor>65280</BackColor>
		<Style>1</Style>
		<Appearance>1</Appearance>
		<Text>Blue</Text>
		<TipText>pick 1</TipText>
		<WhichValue>1</WhichValue>
		<SelectValue>33</SelectValue>
		<PressButton>Red=Stop|Green=Go</PressButton>
		<List>1:=Red|2:=Blue|33:=Green</List>
		<FontSize>9</FontSize>
		<FontColor>128</FontColor>
		<FontName>Times New Roman</FontName>
		<FontBold>True</FontBold>
		<FontItalic>False</FontItalic>
		<FontUnderline>True</FontUnderline>
		<FontStrikethrough>True</FontStrikethrough>
		<IsMandatory>-1</IsMandatory>
		<FieldName>COLOUR_1</FieldName>
		<IsRepeatingField>-1</IsRepeatingField>
		<PrintBorder>-1</PrintBorder>
		<RowNumber>2</RowNumber>
		<Sec508Refs></Sec508Refs>
		<TableName>PARTS</TableName>
		<FieldType>D</FieldType>
		<DecimalPlaces>3</DecimalPlaces>
		<IsVisible>False</IsVisible>
	</DropDownBox_1>
	<CheckBox_1>
		<Name>chk</Name>
		<Appearance>1</Appearance>
		<Height>15</Height>
		<Width>15</Width>
		<Left>300</Left>
		<Top>40</Top>
		<BlockName></BlockName>
		<BlockNum>0</BlockNum>
		<TabIndex>31</TabIndex>
		<BackColor>33023</BackColor>
		<Value>-1</Value>
		<IsMandatory>-1</IsMandatory>
		<FieldName>AGREE_1</FieldName>
		<OptionGroup>G1</OptionGroup>
		<IsRepeatingField>-1</IsRepeatingField>
		<RowNumber>3</RowNumber>
		<Sec508Refs></Sec508Refs>
		<TableName>TERMS</TableName>
		<IsVisible>False</IsVisible>
	</CheckBox_1>
	<TextBox_1>
		<Name>txt</Name>
		<Height>22</Height>
		<Width>120</Width>
		<Left>10</Left>
		<Top>20</Top>
		<BlockName></BlockName>
		<BlockNum>0</BlockNum>
		<TabIndex>11</TabIndex>
		<BackColor>12910592</BackColor>
		<Appearance>1</Appearance>
		<Text>line one
line 1</Text>
		<TipText>tip 1</TipText>
		<FontSize>12</FontSize>
		<FontColor>255</FontColor>
		<FontName>Courier New</FontName>
		<FontBold>True</FontBold>
		<FontItalic>True</FontItalic>
		<FontUnderline>True</FontUnderline>
		<FontStrikethrough>True</FontStrikethrough>
		<Alignment>2</Alignment>
		<BorderStyle>1</BorderStyle>
		<IsMandatory>-1</IsMandatory>
		<IsReadOnly>-1</IsReadOnly>
		<CanStretch>-1</CanStretch>
		<ConcealChar>*</ConcealChar>
		<PrintBorder>-1</PrintBorder>
		<FieldName>AMOUNT_1</FieldName>
		<IsRepeatingField>-1</IsRepeatingField>
		<RowNumber>1</RowNumber>
		<TableName>ORDERS</TableName>
		<FieldType>D-2</FieldType>
		<DecimalPlaces>2</DecimalPlaces>
		<MaxNumOfChars>41</MaxNumOfChars>
		<Sec508Refs></Sec508Refs>
		<TipText>tip 1</TipText>
		<IsVisible>False</IsVisible>
	</TextBox_1>
	<GridBox_1>
		<Left>30</Left>
		<Width>200</Width>
		<Top>40</Top>
		<Height>60</Height>
		<NumberOfColumns>2</NumberOfColumns>
		<NumberOfRows>2</NumberOfRows>
		<TabIndex>9</TabIndex>
		<BlockName></BlockName>
		<BlockNum>0</BlockNum>
		<IsVisible>False</IsVisible>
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
		<CellAlignments>|0|1|2|0</CellAlignments>
		<CellBackColors>|12910591|-2147483633|255|0</CellBackColors>
		<GridFontSizes>|8|10|8|12</GridFontSizes>
		<GridFontNames>|Arial|Arial|Courier New|Arial</GridFontNames>
		<GridFontBolds>|True|False|False|True</GridFontBolds>
		<GridFontItalics>|False|True|False|False</GridFontItalics>
		<CellsAreMandatory>|0|-1|0|0</CellsAreMandatory>
		<CellsAreLocked>|-1|0|0|0</CellsAreLocked>
		<CellsAreExcluded>|0|0|-1|0</CellsAreExcluded>
		<CellRowNums>|1|1|2|2</CellRowNums>
		<CellColNums>|1|2|1|2</CellColNums>
		<CellTip>|Row1,Col1|Row1,Col2|Row2,Col1|Row2,Col2</CellTip>
		<CellTag>|1~1|1~2|2~1|2~2</CellTag>
		<GridSec508Refs></GridSec508Refs>
	</GridBox_1>
	</CONTROLS>
)";

// The shown page that every input is imported into. Building it and closing it again was three
// quarters of the harness's time, so it is built once, on a surface of its own, and after each input
// every value an import can change is given back as the page was built: the text and colour of each
// field, each tick and each cell, the changed marks and the stored page. A page that then differs
// from the one built is a fault of this reset, reported as one, so that no input is ever tried on what
// an earlier one imported.
class ShownPage {
public:
    // Kept to the end of the process, as the application is.
    static ShownPage& Shared() {
        static ShownPage* shared = new ShownPage;
        return *shared;
    }

    reader::ActiveDocument& Document() { return doc_; }

    void Reset() {
        for (auto& [box, text, colour] : texts_) {
            box->SetText(text);
            box->SetForeColor(colour);
        }
        for (auto& [box, text, colour] : drops_) {
            box->SetText(text);
            box->SetForeColor(colour);
        }
        for (auto& [box, value] : ticks_)
            box->SetValue(value);
        for (auto& [grid, cells] : grids_)
            for (int k = 1; k <= grid->CellCount(); ++k)
                if (grid->CellGetValue(k) != cells[static_cast<std::size_t>(k - 1)])
                    grid->SetCellValueByTagData(QString("%1~%2").arg(grid->GetRow(k)).arg(grid->GetCol(k)),
                                                cells[static_cast<std::size_t>(k - 1)]);
        doc_.Page().SetIsDirty(false);
        doc_.SetIsDirty(false);
        doc_.Pages().Item(1).SetTextFrom(built_.Item(1));

        if (doc_.Page().BuildPageText() != text_ || doc_.Page().IsDirty() || doc_.IsDirty() ||
            doc_.Pages().Item(1).PlainText() || doc_.Pages().Item(1).CompressedText() != StoredText())
            throw HarnessFailure("the shown page, given back its values, differs from the page built");
    }

private:
    ShownPage() : doc_(shell_, surface_) {
        doc_.PathOfDocument = ScratchFolder();
        built_.Add(1, static_cast<long long>(std::string_view(kShownPage).size()), StoredText());
        doc_.Pages().Add(1, static_cast<long long>(std::string_view(kShownPage).size()), StoredText());
        doc_.GoToPage(1);
        reader::PageControls& controls = doc_.Page().PageControls();
        for (const auto& e : controls.TextBoxes())
            if (reader::AXTextBox* c = e->vbControl)
                texts_.push_back({c, c->Text(), c->ForeColor()});
        for (const auto& e : controls.DropDownBoxes())
            if (reader::AXCombo* c = e->vbControl)
                drops_.push_back({c, c->Text(), c->ForeColor()});
        for (const auto& e : controls.CheckBoxes())
            if (reader::AXCheckBox* c = e->vbControl)
                ticks_.push_back({c, c->Value()});
        for (const auto& e : controls.GridBoxes())
            if (reader::AXGridBox* g = e->vbControl) {
                std::vector<QString> cells;
                for (int k = 1; k <= g->CellCount(); ++k)
                    cells.push_back(g->CellGetValue(k));
                grids_.push_back({g, std::move(cells)});
            }
        text_ = doc_.Page().BuildPageText();
    }

    static const std::string& StoredText() {
        static const std::string stored = StoredPageBytes(kShownPage);
        return stored;
    }

    template <class Control> struct Field {
        Control* box;
        QString text;
        long long colour;
    };

    QuietShell shell_;
    reader::frmDesign surface_;
    reader::ActiveDocument doc_;
    reader::StoredPages built_; // the stored page as it was before any input
    std::string text_;          // the page text of the page as built
    std::vector<Field<reader::AXTextBox>> texts_;
    std::vector<Field<reader::AXCombo>> drops_;
    std::vector<std::pair<reader::AXCheckBox*, int>> ticks_;
    std::vector<std::pair<reader::AXGridBox*, std::vector<QString>>> grids_;
};

} // namespace

int FuzzImport(const std::uint8_t* data, std::size_t size) {
    const Sealed in = ReadSealed(data, size);
    QuietDialogs quiet(in.passwordProtected);
    ShownPage& shown = ShownPage::Shared();
    reader::ActiveDocument& doc = shown.Document();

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
    shown.Reset();
    return 0;
}

} // namespace fuzz
