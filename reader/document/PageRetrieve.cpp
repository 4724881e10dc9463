// Building a page from page text: the page header, then every element block of each kind, read by
// number from 1 until the first missing one.
#include "reader/document/ActiveDocument.h"
#include "reader/document/ActivePage.h"
#include "reader/document/Conversions.h"
#include "reader/elements/Session.h"

#include "common/PageCompression.h"
#include "common/TagText.h"
#include "common/Text.h"

#include <QApplication>

namespace reader {

namespace {

using namespace convert;

struct Block {
    std::string text;
    std::string operator()(std::string_view tag) const { return common::GetValue(tag, text); }
};

Font ReadFont(const Block& b) {
    Font f;
    f.Name = b("FontName");
    f.Size = Whole(b("FontSize"), "FontSize");
    f.Bold = StrictTruth(b("FontBold"), "FontBold");
    f.Italic = StrictTruth(b("FontItalic"), "FontItalic");
    f.Strikethrough = StrictTruth(b("FontStrikethrough"), "FontStrikethrough");
    f.Underline = StrictTruth(b("FontUnderline"), "FontUnderline");
    return f;
}

} // namespace

void ActivePage::Retrieve(int page, const std::string& text) {
    Log("acPage_retrieve begins");
    const float f = document_.Context().session().SizeFactor;
    auto step = [this](const std::function<void()>& body) {
        try {
            body();
        } catch (const std::exception& e) {
            Log(std::string("acPage_retrieve error trap number 5: ") + e.what());
        }
    };
    if (text.empty()) {
        step([&] {
            const StoredPage& stored = document_.Pages().Item(page);
            ControlData = stored.CompressedText;
            ControlData = common::DecompressPage(stored.CompressedText, stored.DecompressedSize);
        });
        surface_.hide();
        step([&] { SetWidth(StrictLong(common::GetValue("WIDTH", ControlData), "WIDTH")); });
        step([&] { SetHeight(StrictLong(common::GetValue("HEIGHT", ControlData), "HEIGHT")); });
        step([&] { SetBackColor(StrictLong(common::GetValue("BACK_COLOR", ControlData), "BACK_COLOR")); });
        BackImage = common::GetValue("BACK_IMAGE", ControlData);
        Sec508Refs = common::GetValue("SEC_508_REFS", ControlData);
        PageTitle = common::GetValue("PAGE_TITLE", ControlData);
        step([&] {
            const std::string addPage = common::GetValue("IS_ADD_PAGE", ControlData);
            IsAddPage = addPage.empty() ? false : StrictTruth(addPage, "IS_ADD_PAGE");
        });
        if (!BackImage.empty()) {
            // The background is shown from memory; it is kept byte for byte for the next save.
            QPixmap pm;
            const std::string head = BackImage.substr(0, 50);
            if ((head.find("EMF") != std::string::npos || BackImage.rfind("BM", 0) == 0) &&
                pm.loadFromData(reinterpret_cast<const uchar*>(BackImage.data()),
                                static_cast<uint>(BackImage.size()))) {
                surface_.img->setScaledContents(true);
                surface_.img->setGeometry(0, 0, static_cast<int>(width_ * f), static_cast<int>(height_ * f));
                surface_.img->setPixmap(pm);
                surface_.img->show();
                surface_.img->lower();
            }
        }
        PageNumber = page;
        Log("acPage_retrieve 5%");
        if (f != 1.0f)
            surface_.resize(static_cast<int>(width_ * f), static_cast<int>(height_ * f));
        ControlData = common::GetValue("CONTROLS", ControlData);
        BuildElements();
        surface_.show();
    } else {
        ControlData = text;
        BuildElements();
    }
    Log("acPage_retrieve ends");
}

void ActivePage::BuildElements() {
    Log("acPage_retrieve 10%");
    const std::string& work = ControlData;
    auto each = [&](const char* kind, const std::function<void(int, const Block&)>& build) {
        // Blocks of a kind usually follow one another, so each is first sought after the one before;
        // a page without that order is still read, from its start.
        std::size_t hint = 0;
        for (int i = 1;; ++i) {
            const std::string name = std::string(kind) + "_" + std::to_string(i);
            const std::string open = "<" + name + ">", close = "</" + name + ">";
            std::size_t at = work.find(open, hint);
            if (at == std::string::npos && hint > 0)
                at = work.find(open);
            const std::size_t end = at == std::string::npos ? at : work.find(close, at + open.size());
            if (end == std::string::npos)
                break;
            Block b{work.substr(at + open.size(), end - at - open.size())};
            hint = end + close.size();
            if (b.text.empty())
                break;
            try {
                build(i, b);
            } catch (const std::exception& e) {
                Log(std::string("acPage_retrieve error trap number 13: ") + e.what());
            }
        }
    };
    // The tab list gets a line for every field and push button, built or not.
    auto tabLine = [&](const Block& b, const std::string& tabText, const char* array, int ubound) {
        tabList_ += tabText + "|" + array + "|" + std::to_string(ubound) + "\r\n";
        (void)b;
    };
    auto strictTab = [&](const Block& b, const char* array, int ubound) {
        try {
            tabLine(b, std::to_string(StrictWhole(b("TabIndex"), "TabIndex")), array, ubound);
        } catch (const std::exception& e) {
            Log(std::string("acPage_retrieve error trap number 13: ") + e.what());
        }
    };

    each("StraightLine", [&](int i, const Block& b) {
        StraightLineProps p;
        p.X1 = Single(b("X1"));
        p.X2 = Single(b("X2"));
        p.Y1 = Single(b("Y1"));
        p.Y2 = Single(b("Y2"));
        p.BorderWidth = StrictWhole(b("BorderWidth"), "BorderWidth");
        p.BorderStyle = StrictWhole(b("BorderStyle"), "BorderStyle");
        p.BorderColor = static_cast<long long>(Number(b("BorderColor")));
        p.IsVisible = Flag(b("IsVisible"));
        p.BlockName = b("BlockName");
        p.BlockNum = Number(b("BlockNum"));
        controls_.StraightLines().Add(i, p);
    });
    Log("acPage_retrieve 20%");
    each("ArtShape", [&](int i, const Block& b) {
        ArtShapeProps p;
        p.Left = Single(b("Left"));
        p.Width = Single(b("Width"));
        p.Top = Single(b("Top"));
        p.Height = Single(b("Height"));
        p.BackColor = StrictLong(b("BackColor"), "BackColor");
        p.BackStyle = StrictWhole(b("BackStyle"), "BackStyle");
        p.BorderColor = StrictLong(b("BorderColor"), "BorderColor");
        p.BorderStyle = StrictWhole(b("BorderStyle"), "BorderStyle");
        p.BorderWidth = StrictWhole(b("BorderWidth"), "BorderWidth");
        p.FillColor = StrictLong(b("FillColor"), "FillColor");
        p.FillStyle = StrictWhole(b("FillStyle"), "FillStyle");
        p.IsVisible = Flag(b("IsVisible"));
        p.Shape = StrictWhole(b("Shape"), "Shape");
        p.BlockName = b("BlockName");
        p.BlockNum = Number(b("BlockNum"));
        controls_.ArtShapes().Add(i, p);
    });
    Log("acPage_retrieve 30%");
    each("Bitmap", [&](int i, const Block& b) {
        BitmapProps p;
        p.Left = Single(b("Left"));
        p.Width = Single(b("Width"));
        p.Top = Single(b("Top"));
        p.Height = Single(b("Height"));
        p.Appearance = StrictWhole(b("Appearance"), "Appearance");
        p.BorderStyle = StrictWhole(b("BorderStyle"), "BorderStyle");
        p.PictureFile = b("ImageFile");
        p.Caption = b("Caption");
        p.IsVisible = Flag(b("IsVisible"));
        p.Data = b("Data");
        p.BlockName = b("BlockName");
        p.BlockNum = Number(b("BlockNum"));
        controls_.Bitmaps().Add(i, p);
    });
    Log("acPage_retrieve 40%");
    each("DropDownBox", [&](int i, const Block& b) {
        try {
            DropDownBoxProps p;
            p.Left = Single(b("Left"));
            p.Top = Single(b("Top"));
            p.Width = Single(b("Width"));
            p.Height = Single(b("Height"));
            p.BackColor = StrictLong(b("BackColor"), "BackColor");
            p.Appearance = StrictWhole(b("Appearance"), "Appearance");
            p.font = ReadFont(b);
            p.Text = b("Text");
            p.IsMandatory = StrictTruth(b("IsMandatory"), "IsMandatory") ? -1 : 0;
            p.List = b("List");
            p.FieldName = b("FieldName");
            p.IsRepeatingField = StrictWhole(b("IsRepeatingField"), "IsRepeatingField");
            p.RowNumber = StrictWhole(b("RowNumber"), "RowNumber");
            p.FieldType = b("FieldType");
            p.TableName = b("TableName");
            p.TabIndex = StrictWhole(b("TabIndex"), "TabIndex");
            p.Style = Whole(b("Style"), "Style");
            p.PrintBorder = Whole(b("PrintBorder"), "PrintBorder");
            p.WhichValue = Whole(b("WhichValue"), "WhichValue");
            p.DecimalPlaces = Whole(b("DecimalPlaces"), "DecimalPlaces");
            // SelectValue is the chosen entry, code and ":=" included; it is kept as it stands.
            p.SelectValue = b("SelectValue");
            p.TipText = b("TipText");
            p.FontColor = Long(b("FontColor"), "FontColor");
            p.PressButton = b("PressButton");
            p.Sec508Refs = b("Sec508Refs");
            p.IsVisible = Flag(b("IsVisible"));
            p.BlockName = b("BlockName");
            p.BlockNum = Number(b("BlockNum"));
            controls_.DropDownBoxes().Add(i, p);
        } catch (const std::exception& e) {
            Log(std::string("acPage_retrieve error trap number 13: ") + e.what());
        }
        strictTab(b, "cbo", surface_.cbo.UBound());
    });
    Log("acPage_retrieve 45%");
    each("AudioSignBox", [&](int i, const Block& b) {
        try {
            AudioSignBoxProps p;
            p.Left = Single(b("Left"));
            p.Top = Single(b("Top"));
            p.Width = Single(b("Width"));
            p.Height = Single(b("Height"));
            p.BackColor = StrictLong(b("BackColor"), "BackColor");
            p.IsSigned = StrictTruth(b("IsSigned"), "IsSigned");
            p.font = ReadFont(b);
            p.AudioSignature = b("AudioSignature");
            p.IsMandatory = StrictTruth(b("IsMandatory"), "IsMandatory") ? -1 : 0;
            p.MessageToBeRead = b("MessageToBeRead");
            p.FieldName = b("FieldName");
            p.LockFields = b("LockFields");
            p.TabIndex = Whole(b("TabIndex"), "TabIndex");
            p.IsSaved = StrictTruth(b("IsSaved"), "IsSaved");
            p.WhichReturn = std::to_string(Whole(NumberAsText(b("WhichReturn")), "WhichReturn"));
            p.Text = b("Text");
            p.Sec508Refs = b("Sec508Refs");
            p.IsVisible = Flag(b("IsVisible"));
            p.BlockName = b("BlockName");
            p.BlockNum = Number(b("BlockNum"));
            controls_.AudioSignBoxes().Add(i, p);
        } catch (const std::exception& e) {
            Log(std::string("acPage_retrieve error trap number 13: ") + e.what());
        }
        tabLine(b, NumberAsText(b("TabIndex")), "sgn", surface_.sgn.UBound());
    });
    Log("acPage_retrieve 50%");
    each("LabelBox", [&](int i, const Block& b) {
        LabelBoxProps p;
        p.Left = Single(b("Left"));
        p.Top = Single(b("Top"));
        p.Width = Single(b("Width"));
        p.Height = Single(b("Height"));
        p.BorderStyle = StrictWhole(b("BorderStyle"), "BorderStyle");
        p.BackColor = StrictLong(b("BackColor"), "BackColor");
        p.Alignment = StrictWhole(b("Alignment"), "Alignment");
        p.Appearance = Whole(b("Appearance"), "Appearance");
        p.font = ReadFont(b);
        p.Text = b("Text");
        p.IsVisible = Flag(b("IsVisible"));
        p.FontColor = StrictLong(b("FontColor"), "FontColor");
        p.BlockName = b("BlockName");
        p.BlockNum = Number(b("BlockNum"));
        p.AnchorPos = b("AnchorPos");
        controls_.LabelBoxes().Add(i, p);
    });
    Log("acPage_retrieve 55%");
    each("GridBox", [&](int i, const Block& b) {
        try {
            GridBoxProps p;
            p.Left = Single(b("Left"));
            p.Top = Single(b("Top"));
            p.Width = Single(b("Width"));
            p.Height = Single(b("Height"));
            p.NumberOfColumns = Whole(b("NumberOfColumns"), "NumberOfColumns");
            p.NumberOfRows = Whole(b("NumberOfRows"), "NumberOfRows");
            GridLists& c = p.cells;
            c.FontNames = b("GridFontNames");
            c.FontSizes = b("GridFontSizes");
            c.FontBolds = b("GridFontBolds");
            c.FontItalics = b("GridFontItalics");
            p.GridName = b("GridName");
            p.TabIndex = Whole(b("TabIndex"), "TabIndex");
            c.FieldNames = b("CellFieldNames");
            c.DataTypes = b("CellDataType");
            c.CharWidths = b("ColCharWidth");
            c.Widths = b("CellWidths");
            c.Lefts = b("CellLefts");
            c.Heights = b("CellHeights");
            c.Values = b("CellValues");
            c.Tops = b("CellTops");
            c.Alignments = b("CellAlignments");
            c.Mandatory = b("CellsAreMandatory");
            c.BackColors = b("CellBackColors");
            c.Locked = b("CellsAreLocked");
            c.Excluded = b("CellsAreExcluded");
            c.Tips = b("CellTip");
            c.Tags = b("CellTag");
            p.GridSec508Refs = b("GridSec508Refs");
            p.IsVisible = Flag(b("IsVisible"));
            p.BlockName = b("BlockName");
            p.BlockNum = Number(b("BlockNum"));
            controls_.GridBoxes().Add(i, p);
        } catch (const std::exception& e) {
            Log(std::string("acPage_retrieve error trap number 13: ") + e.what());
        }
        try {
            tabLine(b, std::to_string(Whole(b("TabIndex"), "TabIndex")), "grd", surface_.grd.UBound());
        } catch (const std::exception&) {
        }
    });
    Log("acPage_retrieve 60%");
    each("PushButton", [&](int i, const Block& b) {
        try {
            PushButtonProps p;
            p.Left = Single(b("Left"));
            p.Top = Single(b("Top"));
            p.Width = Single(b("Width"));
            p.Height = Single(b("Height"));
            p.Purpose = b("Purpose");
            p.BackColor = StrictLong(b("BackColor"), "BackColor");
            p.Appearance = StrictWhole(b("Appearance"), "Appearance");
            p.font = ReadFont(b);
            p.Text = b("Text");
            p.Formula = b("Formula");
            p.TabIndex = StrictWhole(b("TabIndex"), "TabIndex");
            p.FixedPosition = Whole(b("FixedPosition"), "FixedPosition");
            p.ShouldHide = Whole(b("ShouldHide"), "ShouldHide");
            p.IsVisible = Flag(b("IsVisible"));
            p.BlockName = b("BlockName");
            p.BlockNum = Number(b("BlockNum"));
            controls_.PushButtons().Add(i, p);
        } catch (const std::exception& e) {
            Log(std::string("acPage_retrieve error trap number 13: ") + e.what());
        }
        strictTab(b, "cmd", surface_.cmd.UBound());
    });
    Log("acPage_retrieve 70%");
    each("CheckBox", [&](int i, const Block& b) {
        try {
            CheckBoxProps p;
            p.Appearance = StrictWhole(b("Appearance"), "Appearance");
            p.BackColor = StrictLong(b("BackColor"), "BackColor");
            p.Left = Single(b("Left"));
            p.Top = Single(b("Top"));
            p.Width = Single(b("Width"));
            p.Height = Single(b("Height"));
            p.Value = StrictWhole(b("Value"), "Value");
            p.IsMandatory = StrictTruth(b("IsMandatory"), "IsMandatory") ? -1 : 0;
            p.FieldName = b("FieldName");
            p.TabIndex = StrictWhole(b("TabIndex"), "TabIndex");
            p.OptionGroup = b("OptionGroup");
            p.IsRepeatingField = StrictWhole(b("IsRepeatingField"), "IsRepeatingField");
            p.TableName = b("TableName");
            p.RowNumber = StrictWhole(b("RowNumber"), "RowNumber");
            p.Sec508Refs = b("Sec508Refs");
            p.IsVisible = Flag(b("IsVisible"));
            p.BlockName = b("BlockName");
            p.BlockNum = Number(b("BlockNum"));
            controls_.CheckBoxes().Add(i, p);
        } catch (const std::exception& e) {
            Log(std::string("acPage_retrieve error trap number 13: ") + e.what());
        }
        strictTab(b, "chk", surface_.chk.UBound());
    });
    Log("acPage_retrieve 80%");
    each("TextBox", [&](int i, const Block& b) {
        try {
            TextBoxProps p;
            p.Left = Single(b("Left"));
            p.Top = Single(b("Top"));
            p.Width = Single(b("Width"));
            p.Height = Single(b("Height"));
            p.BorderStyle = StrictWhole(b("BorderStyle"), "BorderStyle");
            p.BackColor = StrictLong(b("BackColor"), "BackColor");
            p.Alignment = StrictWhole(b("Alignment"), "Alignment");
            p.Appearance = StrictWhole(b("Appearance"), "Appearance");
            p.font = ReadFont(b);
            p.Text = b("Text");
            p.IsRepeatingField = StrictWhole(b("IsRepeatingField"), "IsRepeatingField");
            p.RowNumber = StrictWhole(b("RowNumber"), "RowNumber");
            p.FieldType = b("FieldType");
            p.TableName = b("TableName");
            p.IsMandatory = StrictTruth(b("IsMandatory"), "IsMandatory") ? -1 : 0;
            p.FieldName = b("FieldName");
            p.TabIndex = StrictWhole(b("TabIndex"), "TabIndex");
            p.IsReadOnly = Whole(b("IsReadOnly"), "IsReadOnly");
            p.FontColor = static_cast<long long>(Number(b("FontColor")));
            p.CanStretch = Whole(b("CanStretch"), "CanStretch");
            p.DecimalPlaces = Whole(b("DecimalPlaces"), "DecimalPlaces");
            p.MaxNumOfChars = Whole(b("MaxNumOfChars"), "MaxNumOfChars");
            p.PrintBorder = Whole(b("PrintBorder"), "PrintBorder");
            p.TipText = b("TipText");
            p.ConcealChar = b("ConcealChar");
            p.Sec508Refs = b("Sec508Refs");
            p.IsVisible = Flag(b("IsVisible"));
            p.BlockName = b("BlockName");
            p.BlockNum = Number(b("BlockNum"));
            controls_.TextBoxes().Add(i, p);
        } catch (const std::exception& e) {
            Log(std::string("acPage_retrieve error trap number 13: ") + e.what());
        }
        strictTab(b, "txt", surface_.txt.UBound());
        QApplication::processEvents();
    });
    Log("acPage_retrieve 90%");
    each("RichTextBox", [&](int i, const Block& b) {
        RichTextBoxProps p;
        p.Left = Single(b("Left"));
        p.Top = Single(b("Top"));
        p.Width = Single(b("Width"));
        p.Height = Single(b("Height"));
        p.BorderStyle = StrictWhole(b("BorderStyle"), "BorderStyle");
        p.BackColor = static_cast<long long>(Number(b("BackColor")));
        p.PlainText = b("PlainText");
        p.TextRTF = b("TextRTF");
        p.IsVisible = Flag(b("IsVisible"));
        p.BlockName = b("BlockName");
        p.BlockNum = Number(b("BlockNum"));
        controls_.RichTextBoxes().Add(i, p);
    });
    Log("acPage_retrieve 95%");
    each("FreeLine", [&](int, const Block& b) {
        int first = 0, last = 0;
        FreeLines::Ptr line;
        try {
            first = StrictWhole(b("FirstSegment"), "FirstSegment");
            last = StrictWhole(b("LastSegment"), "LastSegment");
            const int at = SegmentPlaces(first, last);
            line = controls_.FreeLines().Add(at, at + (last - first), Whole(b("LayerLevel"), "LayerLevel"),
                                             b("BlockName"), Number(b("BlockNum")));
        } catch (const std::exception& e) {
            Log(std::string("acPage_retrieve error trap number 13: ") + e.what());
            return;
        }
        LoadFreeLineSegments(first, *line, b.text);
    });
    surface_.update();
}

// Segment numbers are the places of the lines in fln, one numbering for the page. The numbers the
// page text gives are kept where those places are free (the designer numbers from where it likes);
// a run that is taken already, as by a pasted control group, or that starts below 1 moves to the
// first free places above every loaded line.
int ActivePage::SegmentPlaces(int first, int last) const {
    const auto& fln = surface_.fln;
    if (last < first)
        return first;
    bool free = first >= 1;
    for (int s = first; free && s <= last; ++s)
        free = !fln.IsLoaded(s);
    if (free)
        return first;
    const int at = fln.UBound() + 1;
    if (at + (last - first) > 32767)
        throw std::out_of_range("No room on the page for the " + std::to_string(last - first + 1) +
                                " segments of a free line");
    return at;
}

// Loads the segments `first`.. of the block at the line's places. A segment that cannot be read ends
// the line there: its place is freed and the line keeps the segments before it, so that the line
// names exactly the lines it has when it is saved or removed.
void ActivePage::LoadFreeLineSegments(int first, FreeLine& line, const std::string& block) {
    for (int at = line.FirstSegment; at <= line.LastSegment; ++at) {
        const int s = first + (at - line.FirstSegment);
        LineControl* seg = surface_.fln.Load(at);
        try {
            const std::string text = common::GetValue("Segment_" + std::to_string(s), block);
            seg->X1 = StrictSingle(common::GetValue("X1", text), "X1");
            seg->X2 = StrictSingle(common::GetValue("X2", text), "X2");
            seg->Y1 = StrictSingle(common::GetValue("Y1", text), "Y1");
            seg->Y2 = StrictSingle(common::GetValue("Y2", text), "Y2");
            seg->BorderColor = StrictLong(common::GetValue("BorderColor", text), "BorderColor");
            seg->BorderWidth = StrictWhole(common::GetValue("BorderWidth", text), "BorderWidth");
            seg->BorderStyle = StrictWhole(common::GetValue("BorderStyle", text), "BorderStyle");
            seg->Visible = true;
        } catch (...) {
            surface_.fln.Unload(at);
            line.LastSegment = at - 1;
            line.NumberOfSegments = line.LastSegment - line.FirstSegment + 1;
            throw;
        }
    }
}

} // namespace reader
