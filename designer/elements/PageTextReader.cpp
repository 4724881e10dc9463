// Rebuilding a page from page text: the header, then the elements kind by kind. The text is cut into
// its tags once; every look-up afterwards reads the first occurrence, as a search from the start would.
#include "common/page/Engine.h"
#include "designer/elements/ActivePage.h"

#include "common/FileWrite.h"
#include "common/TagText.h"
#include "common/Text.h"
#include "common/ValueRules.h"
#include "common/WorkingFolder.h"

#include <QFile>

namespace designer {
namespace {

namespace pg = common::page;
using common::page::TagIndex;

int Truth(bool v) {
    return v ? -1 : 0;
}

template <class V> void Place(V& v, const pg::Box& r) {
    v.Left = r.Left;
    v.Top = r.Top;
    v.Width = r.Width;
    v.Height = r.Height;
}

template <class V> void TakeFont(V& v, const pg::Font& r) {
    v.FontName = r.FontName;
    v.FontSize = static_cast<int>(r.FontSize);
    v.FontBold = Truth(r.FontBold);
    v.FontItalic = Truth(r.FontItalic);
    v.FontStrikethrough = Truth(r.FontStrikethrough);
    v.FontUnderline = Truth(r.FontUnderline);
}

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
    auto tabLine = [&](long long tab, const char* array, int index) {
        tabList_ += std::to_string(tab) + "|" + array + "|" + std::to_string(index) + "\r\n";
    };
    // Reads entries kind_1, kind_2, ... up to the first that is missing or empty, and calls `make` with
    // each one's values and its tags. A value that does not convert ends the rebuild.
    auto each = [&](pg::Kind kind, int progress, auto make) {
        Progress(progress);
        const std::string block(pg::Facts(kind).block);
        for (int n = 1;; ++n) {
            const std::string_view text = page.Value(block + "_" + std::to_string(n));
            if (text.empty())
                return;
            const pg::ReadOutcome read = pg::ReadEntry(kind, text);
            if (read.problem)
                throw common::ValueError(read.problem->message);
            std::visit(
                [&](const auto& values) {
                    if constexpr (std::is_invocable_v<decltype(make)&, int, decltype(values),
                                                      const TagIndex&>)
                        make(n, values, TagIndex(text));
                },
                read.values);
        }
    };
    // A pasted element's place must be a number through and through.
    auto placeOfPaste = [&](const TagIndex& e, const char* x, const char* y) {
        if (paste) {
            common::StrictSingle(e.Value(x));
            common::StrictSingle(e.Value(y));
        }
    };

    each(pg::Kind::StraightLine, 10, [&](int n, const pg::StraightLineValues& r, const TagIndex& e) {
        StraightLineValues v;
        v.X1 = r.X1;
        v.X2 = r.X2;
        v.Y1 = r.Y1;
        v.Y2 = r.Y2;
        v.BorderWidth = r.BorderWidth;
        v.BorderStyle = r.BorderStyle;
        v.BorderColor = e.Value("BorderColor"); // as written: a colour that is no number gives no element
        v.IsVisible = r.IsVisible;
        v.Orientation = r.Orientation;
        StraightLine* made = pc.StraightLines().Add(n, v);
        placeOfPaste(e, "X1", "Y1");
        if (paste && made)
            select("StraightLine", made->vbIndex());
    });
    each(pg::Kind::ArtShape, 20, [&](int n, const pg::ArtShapeValues& r, const TagIndex& e) {
        ArtShapeValues v;
        Place(v, r);
        v.BackColor = r.BackColor;
        v.BackStyle = r.BackStyle;
        v.BorderColor = r.BorderColor;
        v.BorderStyle = r.BorderStyle;
        v.BorderWidth = r.BorderWidth;
        v.FillColor = r.FillColor;
        v.FillStyle = r.FillStyle;
        v.IsVisible = r.IsVisible;
        v.Shape = static_cast<short>(r.Shape);
        ArtShape* made = pc.ArtShapes().Add(n, v);
        placeOfPaste(e, "Left", "Top");
        if (paste)
            select("ArtShape", made->vbIndex());
    });
    each(pg::Kind::Bitmap, 30, [&](int n, const pg::BitmapValues& r, const TagIndex&) {
        BitmapValues v;
        v.objLeft = r.Left;
        v.objWidth = r.Width;
        v.objTop = r.Top;
        v.objHeight = r.Height;
        v.Appearance = r.Appearance;
        v.BorderStyle = r.BorderStyle;
        v.PictureName = r.ImageFile;
        v.Caption = r.Caption;
        v.IsVisible = r.IsVisible;
        v.Data = r.Data;
        Bitmap* made = pc.Bitmaps().Add(n, v);
        select("Bitmap", made ? made->vbIndex() : s.pic().UBound());
    });
    each(pg::Kind::DropDownBox, 40, [&](int n, const pg::DropDownBoxValues& r, const TagIndex&) {
        DropDownBoxValues v;
        Place(v, r);
        v.BackColor = r.BackColor;
        v.Appearance = r.Appearance;
        TakeFont(v, r);
        v.Text = r.Text;
        v.IsMandatory = r.IsMandatory;
        v.List = r.List;
        v.FieldName = r.FieldName;
        v.IsRepeatingField = r.IsRepeatingField;
        v.RowNumber = r.RowNumber;
        v.FieldType = r.FieldType;
        v.TableName = r.TableName;
        v.TabIndex = r.TabIndex;
        v.Style = r.Style;
        v.PrintBorder = r.PrintBorder;
        v.DecimalPlaces = r.DecimalPlaces;
        v.WhichValue = r.WhichValue;
        v.SelectValue = common::RoundedInt16(r.SelectValue);
        v.TipText = r.TipText;
        v.FontColor = r.FontColor;
        v.PressButton = r.PressButton;
        v.Sec508Refs = r.Sec508Refs;
        v.IsVisible = r.IsVisible;
        DropDownBox* made = pc.DropDownBoxes().Add(n, v);
        const int index = made ? made->vbIndex() : s.cbo().UBound();
        tabLine(v.TabIndex, "cbo", index);
        select("DropDownBox", index);
    });
    each(pg::Kind::AudioSignBox, 45, [&](int n, const pg::AudioSignBoxValues& r, const TagIndex&) {
        AudioSignBoxValues v;
        Place(v, r);
        v.BackColor = r.BackColor;
        v.IsSigned = Truth(r.IsSigned);
        TakeFont(v, r);
        v.AudioSignature = r.AudioSignature;
        v.IsMandatory = r.IsMandatory;
        v.MessageToBeRead = r.MessageToBeRead;
        v.FieldName = r.FieldName;
        v.LockFields = r.LockFields;
        v.TabIndex = r.TabIndex;
        v.IsSaved = Truth(r.IsSaved);
        v.WhichReturn = r.WhichReturn;
        v.Text = r.Text;
        v.Sec508Refs = r.Sec508Refs;
        v.IsVisible = r.IsVisible;
        AudioSignBox* made = pc.AudioSignBoxes().Add(n, v);
        const int index = made ? made->vbIndex() : s.sgn().UBound();
        tabLine(v.TabIndex, "sgn", index);
        select("AudioSignBox", index);
    });
    each(pg::Kind::LabelBox, 50, [&](int n, const pg::LabelBoxValues& r, const TagIndex&) {
        LabelBoxValues v;
        Place(v, r);
        v.BorderStyle = r.BorderStyle;
        v.BackColor = r.BackColor;
        v.Alignment = r.Alignment;
        v.Appearance = r.Appearance;
        TakeFont(v, r);
        v.Text = r.Text;
        v.FontColor = r.FontColor;
        v.IsVisible = r.IsVisible;
        LabelBox* made = pc.LabelBoxes().Add(n, v);
        select("LabelBox", made ? made->vbIndex() : s.lab().UBound());
    });
    each(pg::Kind::GridBox, 55, [&](int n, const pg::GridBoxValues& r, const TagIndex&) {
        GridBoxValues v;
        Place(v, r);
        v.GridNumberOfColumns = r.NumberOfColumns;
        v.GridNumberOfRows = r.NumberOfRows;
        v.GridFontName = r.GridFontNames;
        v.GridFontSize = r.GridFontSizes;
        v.GridFontBold = r.GridFontBolds;
        v.GridFontItalic = r.GridFontItalics;
        v.GridName = r.GridName;
        v.GridTabIndex = r.TabIndex;
        v.CellFieldNames = r.CellFieldNames;
        v.CellDataTypes = r.CellDataType;
        v.CellCharLimits = r.ColCharWidth;
        v.CellWidths = r.CellWidths;
        v.CellLefts = r.CellLefts;
        v.CellHeights = r.CellHeights;
        v.CellValues = r.CellValues;
        v.CellTops = r.CellTops;
        v.CellAlignments = r.CellAlignments;
        v.CellsAreMandatory = r.CellsAreMandatory;
        v.CellBackColors = r.CellBackColors;
        v.CellsAreLocked = r.CellsAreLocked;
        v.CellsAreExcluded = r.CellsAreExcluded;
        v.CellTips = r.CellTip;
        v.CellTags = r.CellTag;
        v.GridSec508Refs = r.GridSec508Refs;
        v.IsVisible = r.IsVisible;
        GridBox* made = pc.GridBoxes().Add(n, v);
        select("GridBox", made ? made->vbIndex() : s.grd().UBound());
    });
    each(pg::Kind::PushButton, 60, [&](int n, const pg::PushButtonValues& r, const TagIndex&) {
        PushButtonValues v;
        Place(v, r);
        v.Purpose = r.Purpose;
        v.BackColor = r.BackColor;
        v.Appearance = r.Appearance;
        TakeFont(v, r);
        v.Text = r.Text;
        v.Formula = r.Formula;
        v.TabIndex = r.TabIndex;
        v.FixedPosition = r.FixedPosition;
        v.ShouldHide = r.ShouldHide;
        v.IsVisible = r.IsVisible;
        PushButton* made = pc.PushButtons().Add(n, v);
        const int index = made ? made->vbIndex() : s.cmd().UBound();
        tabLine(v.TabIndex, "cmd", index);
        select("PushButton", index);
    });
    each(pg::Kind::CheckBox, 70, [&](int n, const pg::CheckBoxValues& r, const TagIndex&) {
        CheckBoxValues v;
        v.Appearance = r.Appearance;
        v.BackColor = r.BackColor;
        Place(v, r);
        v.Value = r.Value;
        v.IsMandatory = r.IsMandatory;
        v.FieldName = r.FieldName;
        v.TabIndex = r.TabIndex;
        v.OptionGroup = r.OptionGroup;
        v.IsRepeatingField = r.IsRepeatingField;
        v.TableName = r.TableName;
        v.RowNumber = r.RowNumber;
        v.Sec508Refs = r.Sec508Refs;
        v.IsVisible = r.IsVisible;
        CheckBox* made = pc.CheckBoxes().Add(n, v);
        const int index = made ? made->vbIndex() : s.chk().UBound();
        tabLine(v.TabIndex, "chk", index);
        select("CheckBox", index);
    });
    each(pg::Kind::TextBox, 80, [&](int n, const pg::TextBoxValues& r, const TagIndex& e) {
        TextBoxValues v;
        Place(v, r);
        v.BorderStyle = r.BorderStyle;
        v.BackColor = r.BackColor;
        v.Alignment = r.Alignment;
        v.Appearance = r.Appearance;
        TakeFont(v, r);
        v.Text = r.Text;
        v.IsRepeatingField = r.IsRepeatingField;
        v.RowNumber = r.RowNumber;
        v.FieldType = r.FieldType;
        v.TableName = r.TableName;
        v.IsMandatory = r.IsMandatory;
        v.FieldName = r.FieldName;
        v.TabIndex = r.TabIndex;
        v.IsReadOnly = r.IsReadOnly;
        v.FontColor = r.FontColor;
        v.CanStretch = r.CanStretch;
        v.DecimalPlaces = r.DecimalPlaces;
        v.MaxNumOfChars = r.MaxNumOfChars;
        v.PrintBorder = r.PrintBorder;
        v.TipText = r.TipText;
        v.ConcealChar = r.ConcealChar;
        v.Sec508Refs = r.Sec508Refs;
        v.IsVisible = r.IsVisible;
        TextBox* made = pc.TextBoxes().Add(n, v);
        const int index = made ? made->vbIndex() : s.txt().UBound();
        tabLine(v.TabIndex, "txt", index);
        placeOfPaste(e, "Left", "Top");
        select("TextBox", index);
    });
    each(pg::Kind::RichTextBox, 90, [&](int n, const pg::RichTextBoxValues& r, const TagIndex& e) {
        RichTextBoxValues v;
        Place(v, r);
        v.BorderStyle = r.BorderStyle;
        v.BackColor = e.Value("BackColor"); // as written: a colour that is no number ends the rebuild
        v.PlainText = r.PlainText;
        v.TextRTF = r.TextRTF;
        v.IsVisible = r.IsVisible;
        RichTextBox* made = pc.RichTextBoxes().Add(n, v);
        select("RichTextBox", made ? made->vbIndex() : s.rtb().UBound());
    });
    each(pg::Kind::FreeLine, 95, [&](int, const pg::FreeLineValues& r, const TagIndex&) {
        const int next = s.fln().UBound() + 1;
        FreeLine* made = pc.FreeLines().Add(next, next + static_cast<int>(r.LastSegment - r.FirstSegment),
                                            r.Color, static_cast<int>(r.Thickness));
        made->KeepColorAndThickness(r.Color, static_cast<int>(r.Thickness));
        LoadFreeLineSegments(r.Segments);
    });
}

void ActivePage::LoadFreeLineSegments(const std::vector<common::page::SegmentValues>& segments) {
    for (const common::page::SegmentValues& segment : segments) {
        int index = 0;
        LineControl* c = surface_.fln().LoadFrom(surface_.fln().UBound() + 1, index);
        c->X1 = segment.X1;
        c->X2 = segment.X2;
        c->Y1 = segment.Y1;
        c->Y2 = segment.Y2;
        c->BorderColor = segment.BorderColor;
        c->BorderWidth = static_cast<int>(segment.BorderWidth);
        c->BorderStyle = static_cast<int>(segment.BorderStyle);
        c->Visible = true;
    }
    surface_.update();
}

} // namespace designer
