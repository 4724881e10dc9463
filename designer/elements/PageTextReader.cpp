// Rebuilding a page from page text: the header, then the elements kind by kind. The text is cut into
// its tags once; every look-up afterwards reads the first occurrence, as a search from the start would.
#include "designer/elements/ActivePage.h"
#include "common/page/TagIndex.h"

#include "common/FileWrite.h"
#include "common/TagText.h"
#include "common/Text.h"
#include "common/ValueRules.h"
#include "common/WorkingFolder.h"

#include <QFile>

namespace designer {
namespace {

using common::page::TagIndex;

// One element entry and the conversions of its property values. A value that must be a number and is
// missing or is not one throws, which ends the rebuild.
class Entry {
public:
    explicit Entry(std::string_view text) : index_(text) {}
    std::string Text(const char* tag) const { return std::string(index_.Value(tag)); }
    std::string_view View(const char* tag) const { return index_.Value(tag); }
    float Leading(const char* tag) const { return static_cast<float>(common::Val(View(tag))); }
    float Single(const char* tag) const { return common::StrictSingle(View(tag)); }
    int Int16(const char* tag) const { return common::StrictInt16(View(tag)); }
    long Int32(const char* tag) const { return common::StrictInt32(View(tag)); }
    int Boolean(const char* tag) const { return common::StrictBoolean(View(tag)) ? -1 : 0; }
    int Rounded(const char* tag) const { return common::RoundedInt16(View(tag)); }
    long LeadingLong(const char* tag) const {
        return static_cast<long>(common::RoundEven(common::Val(View(tag))));
    }
    bool Flag(const char* tag) const { return common::ParseBoolean(View(tag)); }
    const TagIndex& Index() const { return index_; }

private:
    TagIndex index_;
};

} // namespace

void ActivePage::Retrieve(int iPage, const std::string& strXML, const std::string& strPaste) {
    std::string source;
    if (strXML.empty()) {
        surface_.hide();
        const std::string text = document_.Pages().Item(iPage).PageText();
        ControlData = text;
        SetWidth(common::StrictInt32(common::GetValue("WIDTH", text)));
        SetHeight(common::StrictInt32(common::GetValue("HEIGHT", text)));
        SetBackColor(common::StrictInt32(common::GetValue("BACK_COLOR", text)));
        BackImage = common::GetValue("BACK_IMAGE", text);
        Sec508Refs = common::GetValue("SEC_508_REFS", text);
        PageTitle = common::GetValue("PAGE_TITLE", text);
        const std::string addPage = common::GetValue("IS_ADD_PAGE", text);
        if (!addPage.empty())
            isAddPage_ = common::StrictBoolean(addPage);
        if (!BackImage.empty()) {
            const std::string path = common::WorkingFolder() + "PageBackImage.bmp";
            common::TryWriteFileAtomically(path, BackImage + "\r\n");
            surface_.LoadPicture(path);
        }
        PageNumber = iPage;
        source = common::GetValue("CONTROLS", text);
    } else {
        source = common::GetFileData(strXML);
        if (!common::GetValue("WIDTH", source).empty()) {
            SetWidth(common::StrictInt32(common::GetValue("WIDTH", source)));
            SetHeight(common::StrictInt32(common::GetValue("HEIGHT", source)));
            SetBackColor(common::StrictInt32(common::GetValue("BACK_COLOR", source)));
            BackImage = common::GetValue("BACK_IMAGE", source);
            if (!BackImage.empty()) {
                const std::string path = common::WorkingFolder() + "PageBackImage.bmp";
                common::TryWriteFileAtomically(path, BackImage + "\r\n");
                surface_.LoadPicture(path);
            }
        }
    }
    ControlData = source;
    const bool paste = !strPaste.empty();
    if (paste)
        ShiftDown = true;
    ReadEntries(ControlData, paste);
    surface_.show();
    Progress(100);
}

void ActivePage::ReadEntries(const std::string& source, bool paste) {
    const TagIndex page(source);
    designer::PageControls& pc = *controls_;
    frmDesign& s = surface_;
    auto select = [&](const char* kind, int index) {
        if (paste && session_.selectPasted)
            session_.selectPasted(kind, index);
    };
    auto tabLine = [&](int tab, const char* array, int index) {
        tabList_ += std::to_string(tab) + "|" + array + "|" + std::to_string(index) + "\r\n";
    };
    // Calls `make` for entries kind_1, kind_2, ... up to the first that is missing or empty.
    auto each = [&](const char* kind, int progress, auto make) {
        Progress(progress);
        for (int n = 1;; ++n) {
            const std::string_view text = page.Value(std::string(kind) + "_" + std::to_string(n));
            if (text.empty())
                return;
            make(n, Entry(text));
        }
    };

    each("StraightLine", 10, [&](int n, const Entry& e) {
        StraightLineValues v;
        v.X1 = e.Leading("X1");
        v.X2 = e.Leading("X2");
        v.Y1 = e.Leading("Y1");
        v.Y2 = e.Leading("Y2");
        v.BorderWidth = e.Int16("BorderWidth");
        v.BorderStyle = e.Int16("BorderStyle");
        v.BorderColor = e.Text("BorderColor");
        v.IsVisible = e.Flag("IsVisible");
        v.Orientation = e.Rounded("Orientation");
        StraightLine* made = pc.StraightLines().Add(n, v);
        if (paste) {
            e.Single("X1");
            e.Single("Y1");
            if (made)
                select("StraightLine", made->vbIndex());
        }
    });
    each("ArtShape", 20, [&](int n, const Entry& e) {
        ArtShapeValues v;
        v.Left = e.Leading("Left");
        v.Width = e.Leading("Width");
        v.Top = e.Leading("Top");
        v.Height = e.Leading("Height");
        v.BackColor = e.Int32("BackColor");
        v.BackStyle = e.Int16("BackStyle");
        v.BorderColor = e.Int32("BorderColor");
        v.BorderStyle = e.Int16("BorderStyle");
        v.BorderWidth = e.Int16("BorderWidth");
        v.FillColor = e.Int32("FillColor");
        v.FillStyle = e.Int16("FillStyle");
        v.IsVisible = e.Flag("IsVisible");
        v.Shape = static_cast<short>(e.Int32("Shape"));
        ArtShape* made = pc.ArtShapes().Add(n, v);
        if (paste) {
            e.Single("Left");
            e.Single("Top");
            select("ArtShape", made->vbIndex());
        }
    });
    each("Bitmap", 30, [&](int n, const Entry& e) {
        BitmapValues v;
        v.objLeft = e.Leading("Left");
        v.objWidth = e.Leading("Width");
        v.objTop = e.Leading("Top");
        v.objHeight = e.Leading("Height");
        v.Appearance = e.Int16("Appearance");
        v.BorderStyle = e.Int16("BorderStyle");
        v.PictureName = e.Text("ImageFile");
        v.Caption = e.Text("Caption");
        v.IsVisible = e.Flag("IsVisible");
        v.Data = e.Text("Data");
        Bitmap* made = pc.Bitmaps().Add(n, v);
        select("Bitmap", made ? made->vbIndex() : s.pic().UBound());
    });
    each("DropDownBox", 40, [&](int n, const Entry& e) {
        DropDownBoxValues v;
        v.Left = e.Leading("Left");
        v.Top = e.Leading("Top");
        v.Width = e.Leading("Width");
        v.Height = e.Leading("Height");
        v.BackColor = e.Int32("BackColor");
        v.Appearance = e.Int16("Appearance");
        v.FontName = e.Text("FontName");
        v.FontSize = e.Rounded("FontSize");
        v.FontBold = e.Boolean("FontBold");
        v.FontItalic = e.Boolean("FontItalic");
        v.FontStrikethrough = e.Boolean("FontStrikethrough");
        v.FontUnderline = e.Boolean("FontUnderline");
        v.Text = e.Text("Text");
        v.IsMandatory = e.Boolean("IsMandatory");
        v.List = e.Text("List");
        v.FieldName = e.Text("FieldName");
        v.IsRepeatingField = e.Int16("IsRepeatingField");
        v.RowNumber = e.Int16("RowNumber");
        v.FieldType = e.Text("FieldType");
        v.TableName = e.Text("TableName");
        v.TabIndex = e.Int16("TabIndex");
        v.Style = e.Rounded("Style");
        v.PrintBorder = e.Rounded("PrintBorder");
        v.DecimalPlaces = e.Rounded("DecimalPlaces");
        v.WhichValue = e.Rounded("WhichValue");
        v.SelectValue = e.Rounded("SelectValue");
        v.TipText = e.Text("TipText");
        v.FontColor = e.LeadingLong("FontColor");
        v.PressButton = e.Text("PressButton");
        v.Sec508Refs = e.Text("Sec508Refs");
        v.IsVisible = e.Flag("IsVisible");
        DropDownBox* made = pc.DropDownBoxes().Add(n, v);
        const int index = made ? made->vbIndex() : s.cbo().UBound();
        tabLine(v.TabIndex, "cbo", index);
        select("DropDownBox", index);
    });
    each("AudioSignBox", 45, [&](int n, const Entry& e) {
        AudioSignBoxValues v;
        v.Left = e.Leading("Left");
        v.Top = e.Leading("Top");
        v.Width = e.Leading("Width");
        v.Height = e.Leading("Height");
        v.BackColor = e.Int32("BackColor");
        v.IsSigned = e.Boolean("IsSigned");
        v.FontName = e.Text("FontName");
        v.FontSize = e.Rounded("FontSize");
        v.FontBold = e.Boolean("FontBold");
        v.FontItalic = e.Boolean("FontItalic");
        v.FontStrikethrough = e.Boolean("FontStrikethrough");
        v.FontUnderline = e.Boolean("FontUnderline");
        v.AudioSignature = e.Text("AudioSignature");
        v.IsMandatory = e.Boolean("IsMandatory");
        v.MessageToBeRead = e.Text("MessageToBeRead");
        v.FieldName = e.Text("FieldName");
        v.LockFields = e.Int16("LockFields");
        v.TabIndex = e.Int16("TabIndex");
        v.IsSaved = e.Boolean("IsSaved");
        v.WhichReturn = e.Rounded("WhichReturn");
        v.Text = e.Text("Text");
        v.Sec508Refs = e.Text("Sec508Refs");
        v.IsVisible = e.Flag("IsVisible");
        AudioSignBox* made = pc.AudioSignBoxes().Add(n, v);
        const int index = made ? made->vbIndex() : s.sgn().UBound();
        tabLine(v.TabIndex, "sgn", index);
        select("AudioSignBox", index);
    });
    each("LabelBox", 50, [&](int n, const Entry& e) {
        LabelBoxValues v;
        v.Left = e.Leading("Left");
        v.Top = e.Leading("Top");
        v.Width = e.Leading("Width");
        v.Height = e.Leading("Height");
        v.BorderStyle = e.Int16("BorderStyle");
        v.BackColor = e.Int32("BackColor");
        v.Alignment = e.Int16("Alignment");
        v.Appearance = e.Int16("Appearance");
        v.FontName = e.Text("FontName");
        v.FontSize = e.Rounded("FontSize");
        v.FontBold = e.Boolean("FontBold");
        v.FontItalic = e.Boolean("FontItalic");
        v.FontStrikethrough = e.Boolean("FontStrikethrough");
        v.FontUnderline = e.Boolean("FontUnderline");
        v.Text = e.Text("Text");
        v.FontColor = e.Int32("FontColor");
        v.IsVisible = e.Flag("IsVisible");
        LabelBox* made = pc.LabelBoxes().Add(n, v);
        select("LabelBox", made ? made->vbIndex() : s.lab().UBound());
    });
    each("GridBox", 55, [&](int n, const Entry& e) {
        GridBoxValues v;
        v.Left = e.Leading("Left");
        v.Top = e.Leading("Top");
        v.Width = e.Leading("Width");
        v.Height = e.Leading("Height");
        v.GridNumberOfColumns = e.Rounded("NumberOfColumns");
        v.GridNumberOfRows = e.Rounded("NumberOfRows");
        v.GridFontName = e.Text("GridFontNames");
        v.GridFontSize = e.Text("GridFontSizes");
        v.GridFontBold = e.Text("GridFontBolds");
        v.GridFontItalic = e.Text("GridFontItalics");
        v.GridName = e.Text("GridName");
        v.GridTabIndex = e.Rounded("TabIndex");
        v.CellFieldNames = e.Text("CellFieldNames");
        v.CellDataTypes = e.Text("CellDataType");
        v.CellCharLimits = e.Text("ColCharWidth");
        v.CellWidths = e.Text("CellWidths");
        v.CellLefts = e.Text("CellLefts");
        v.CellHeights = e.Text("CellHeights");
        v.CellValues = e.Text("CellValues");
        v.CellTops = e.Text("CellTops");
        v.CellAlignments = e.Text("CellAlignments");
        v.CellsAreMandatory = e.Text("CellsAreMandatory");
        v.CellBackColors = e.Text("CellBackColors");
        v.CellsAreLocked = e.Text("CellsAreLocked");
        v.CellsAreExcluded = e.Text("CellsAreExcluded");
        v.CellTips = e.Text("CellTip");
        v.CellTags = e.Text("CellTag");
        v.GridSec508Refs = e.Text("GridSec508Refs");
        v.IsVisible = e.Flag("IsVisible");
        GridBox* made = pc.GridBoxes().Add(n, v);
        select("GridBox", made ? made->vbIndex() : s.grd().UBound());
    });
    each("PushButton", 60, [&](int n, const Entry& e) {
        PushButtonValues v;
        v.Left = e.Leading("Left");
        v.Top = e.Leading("Top");
        v.Width = e.Leading("Width");
        v.Height = e.Leading("Height");
        v.Purpose = e.Text("Purpose");
        v.BackColor = e.Int32("BackColor");
        v.Appearance = e.Int16("Appearance");
        v.FontName = e.Text("FontName");
        v.FontSize = e.Rounded("FontSize");
        v.FontBold = e.Boolean("FontBold");
        v.FontItalic = e.Boolean("FontItalic");
        v.FontStrikethrough = e.Boolean("FontStrikethrough");
        v.FontUnderline = e.Boolean("FontUnderline");
        v.Text = e.Text("Text");
        v.Formula = e.Text("Formula");
        v.TabIndex = e.Int16("TabIndex");
        v.FixedPosition = e.Rounded("FixedPosition");
        v.ShouldHide = e.Rounded("ShouldHide");
        v.IsVisible = e.Flag("IsVisible");
        PushButton* made = pc.PushButtons().Add(n, v);
        const int index = made ? made->vbIndex() : s.cmd().UBound();
        tabLine(v.TabIndex, "cmd", index);
        select("PushButton", index);
    });
    each("CheckBox", 70, [&](int n, const Entry& e) {
        CheckBoxValues v;
        v.Appearance = e.Int16("Appearance");
        v.BackColor = e.Int32("BackColor");
        v.Left = e.Leading("Left");
        v.Top = e.Leading("Top");
        v.Width = e.Leading("Width");
        v.Height = e.Leading("Height");
        v.Value = e.Int16("Value");
        v.IsMandatory = e.Boolean("IsMandatory");
        v.FieldName = e.Text("FieldName");
        v.TabIndex = e.Int16("TabIndex");
        v.OptionGroup = e.Text("OptionGroup");
        v.IsRepeatingField = e.Int16("IsRepeatingField");
        v.TableName = e.Text("TableName");
        v.RowNumber = e.Int16("RowNumber");
        v.Sec508Refs = e.Text("Sec508Refs");
        v.IsVisible = e.Flag("IsVisible");
        CheckBox* made = pc.CheckBoxes().Add(n, v);
        const int index = made ? made->vbIndex() : s.chk().UBound();
        tabLine(v.TabIndex, "chk", index);
        select("CheckBox", index);
    });
    each("TextBox", 80, [&](int n, const Entry& e) {
        TextBoxValues v;
        v.Left = e.Leading("Left");
        v.Top = e.Leading("Top");
        v.Width = e.Leading("Width");
        v.Height = e.Leading("Height");
        v.BorderStyle = e.Int16("BorderStyle");
        v.BackColor = e.Int32("BackColor");
        v.Alignment = e.Int16("Alignment");
        v.Appearance = e.Int16("Appearance");
        v.FontName = e.Text("FontName");
        v.FontSize = e.Rounded("FontSize");
        v.FontBold = e.Boolean("FontBold");
        v.FontItalic = e.Boolean("FontItalic");
        v.FontStrikethrough = e.Boolean("FontStrikethrough");
        v.FontUnderline = e.Boolean("FontUnderline");
        v.Text = e.Text("Text");
        v.IsRepeatingField = e.Int16("IsRepeatingField");
        v.RowNumber = e.Int16("RowNumber");
        v.FieldType = e.Text("FieldType");
        v.TableName = e.Text("TableName");
        v.IsMandatory = e.Boolean("IsMandatory");
        v.FieldName = e.Text("FieldName");
        v.TabIndex = e.Int16("TabIndex");
        v.IsReadOnly = e.Rounded("IsReadOnly");
        v.FontColor = e.LeadingLong("FontColor");
        v.CanStretch = e.Rounded("CanStretch");
        v.DecimalPlaces = e.Rounded("DecimalPlaces");
        v.MaxNumOfChars = e.Rounded("MaxNumOfChars");
        v.PrintBorder = e.Rounded("PrintBorder");
        v.TipText = e.Text("TipText");
        v.ConcealChar = e.Text("ConcealChar");
        v.Sec508Refs = e.Text("Sec508Refs");
        v.IsVisible = e.Flag("IsVisible");
        TextBox* made = pc.TextBoxes().Add(n, v);
        const int index = made ? made->vbIndex() : s.txt().UBound();
        tabLine(v.TabIndex, "txt", index);
        if (paste) {
            e.Single("Left");
            e.Single("Top");
        }
        select("TextBox", index);
    });
    each("RichTextBox", 90, [&](int n, const Entry& e) {
        RichTextBoxValues v;
        v.Left = e.Leading("Left");
        v.Top = e.Leading("Top");
        v.Width = e.Leading("Width");
        v.Height = e.Leading("Height");
        v.BorderStyle = e.Int16("BorderStyle");
        v.BackColor = e.Text("BackColor");
        v.PlainText = e.Text("PlainText");
        v.TextRTF = e.Text("TextRTF");
        v.IsVisible = e.Flag("IsVisible");
        RichTextBox* made = pc.RichTextBoxes().Add(n, v);
        select("RichTextBox", made ? made->vbIndex() : s.rtb().UBound());
    });
    each("FreeLine", 95, [&](int, const Entry& e) {
        const int first = e.Int16("FirstSegment");
        const int last = e.Int16("LastSegment");
        const long color = e.Int32("Color");
        const int thickness = e.Int16("Thickness");
        const int next = s.fln().UBound() + 1;
        FreeLine* made = pc.FreeLines().Add(next, next + last - first, color, thickness);
        made->KeepColorAndThickness(color, thickness);
        LoadFreeLineSegments(first, last, e.Index().Text());
    });
}

void ActivePage::LoadFreeLineSegments(int first, int last, std::string_view entry) {
    const TagIndex sections(entry);
    for (int k = first; k <= last; ++k) {
        int index = 0;
        LineControl* c = surface_.fln().LoadFrom(surface_.fln().UBound() + 1, index);
        const Entry seg(sections.Value("Segment_" + std::to_string(k)));
        c->X1 = seg.Single("X1");
        c->X2 = seg.Single("X2");
        c->Y1 = seg.Single("Y1");
        c->Y2 = seg.Single("Y2");
        c->BorderColor = seg.Int32("BorderColor");
        c->BorderWidth = seg.Int16("BorderWidth");
        c->BorderStyle = seg.Int16("BorderStyle");
        c->Visible = true;
    }
    surface_.update();
}

} // namespace designer
