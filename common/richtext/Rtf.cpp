#include "common/richtext/Rtf.h"

#include "common/text/Text.h"

#include <QStringDecoder>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocumentFragment>
#include <QTextFrame>
#include <QTextTable>
#include <algorithm>
#include <cctype>
#include <map>
#include <utility>
#include <vector>

namespace common {
namespace {

// RTF numeric parameters are signed 16-bit (some 32-bit) values; a longer run of digits is clamped rather
// than read past what any word can take.
constexpr long kParamLimit = 2147483647;

// More columns than a word processor makes; cells beyond them join the last one, so that a row of many
// cells cannot widen every other row of a long table.
constexpr int kMaxColumns = 63;

// The width given to each written column, in twips (an inch).
constexpr int kCellTwips = 1440;

// Hidden text stays in the document, so that it is written back, as an object of no size and no drawing:
// one replacement character whose format carries the text.
constexpr int kHiddenObject = QTextFormat::UserObject + 17;
constexpr int kHiddenTextProperty = QTextFormat::UserProperty + 17;

// Reads the digits at rtf[i...] as a number clamped to the parameter range; moves i past all of them.
long ReadDigits(std::string_view rtf, std::size_t& i) {
    long value = 0;
    while (i < rtf.size() && std::isdigit(static_cast<unsigned char>(rtf[i]))) {
        if (value <= kParamLimit / 10)
            value = std::min(kParamLimit, value * 10 + (rtf[i] - '0'));
        else
            value = kParamLimit;
        ++i;
    }
    return value;
}

struct ControlWord {
    std::string word;
    bool hasParam = false;
    long param = 0;
};

// Reads the control word whose letters start at rtf[i], its optional signed number and the one space
// that may end it; moves i past all of them.
ControlWord ReadControlWord(std::string_view rtf, std::size_t& i) {
    ControlWord cw;
    const std::size_t start = i;
    while (i < rtf.size() && std::isalpha(static_cast<unsigned char>(rtf[i])))
        ++i;
    cw.word = std::string(rtf.substr(start, i - start));
    bool neg = false;
    if (i < rtf.size() && rtf[i] == '-') {
        neg = true;
        ++i;
    }
    const std::size_t digits = i;
    cw.param = ReadDigits(rtf, i);
    if (i > digits) {
        cw.hasParam = true;
        if (neg)
            cw.param = -cw.param;
    }
    if (i < rtf.size() && rtf[i] == ' ')
        ++i;
    return cw;
}

// The byte of a \'hh escape whose digits start at rtf[i]; moves i past them.
char ReadHexByte(std::string_view rtf, std::size_t& i) {
    const std::string hex(rtf.substr(i, 2));
    i = std::min(rtf.size(), i + 2);
    return static_cast<char>(std::strtol(hex.c_str(), nullptr, 16));
}

// The code page of a font table's character set number; the document's own for the default and symbol
// sets and for those without a code page of their own.
int CodePageOfCharset(int charset, int documentCodePage) {
    static constexpr std::pair<int, int> kCodePages[] = {
        {0, 1252},   {77, 10000}, {128, 932},  {129, 949},  {134, 936},  {136, 950}, {161, 1253}, {162, 1254},
        {163, 1258}, {177, 1255}, {178, 1256}, {186, 1257}, {204, 1251}, {222, 874}, {238, 1250}, {255, 437},
    };
    for (const auto& [set, page] : kCodePages)
        if (set == charset)
            return page;
    return documentCodePage;
}

// Text bytes in a Windows code page as characters. Windows-1252 is the document bytes' own conversion;
// the others go through the decoders Qt carries, one kept per code page.
class CodePages {
public:
    QString Decode(std::string_view bytes, int codePage) {
        if (codePage == 1252 || std::all_of(bytes.begin(), bytes.end(),
                                            [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
            return FromAnsi(bytes);
        auto found = decoders_.find(codePage);
        if (found == decoders_.end())
            found = decoders_.emplace(codePage, MakeDecoder(codePage)).first;
        QStringDecoder& decoder = found->second;
        if (!decoder.isValid())
            return FromAnsi(bytes);
        decoder.resetState();
        return decoder.decode(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
    }

private:
    static QStringDecoder MakeDecoder(int codePage) {
        if (codePage == 10000)
            return QStringDecoder("macintosh");
        const std::string number = std::to_string(codePage);
        for (const std::string& name : {"windows-" + number, "cp" + number, "IBM" + number}) {
            QStringDecoder decoder(name.c_str());
            if (decoder.isValid())
                return decoder;
        }
        return QStringDecoder();
    }

    std::map<int, QStringDecoder> decoders_;
};

using Underline = QTextCharFormat::UnderlineStyle;

struct CharState {
    int font = 0;
    int halfPoints = 24;
    bool bold = false, italic = false, strike = false, hidden = false;
    bool allCaps = false, smallCaps = false;
    Underline underline = Underline::NoUnderline;
    QTextCharFormat::VerticalAlignment vertical = QTextCharFormat::AlignNormal;
    int colour = 0;
    int background = 0;
    // Paragraph properties, which \pard resets.
    int align = 0; // 0 left, 1 right, 2 centre, 3 justify
    bool inTable = false;
    bool pageBefore = false;
    int uc = 1;
    bool skip = false; // inside a destination that carries no text
    bool starred = false; // skipped as an optional destination this reader does not know
};

// Underline words and the nearest style Qt draws: it has no double, thick or words-only line. The first
// word of each style is the one written.
constexpr std::pair<std::string_view, Underline> kUnderlines[] = {
    {"ul", Underline::SingleUnderline},        {"uld", Underline::DotLine},
    {"uldash", Underline::DashUnderline},      {"uldashd", Underline::DashDotLine},
    {"uldashdd", Underline::DashDotDotLine},   {"ulwave", Underline::WaveUnderline},
    {"uldb", Underline::SingleUnderline},      {"ulth", Underline::SingleUnderline},
    {"ulw", Underline::SingleUnderline},       {"ulthd", Underline::DotLine},
    {"ulldash", Underline::DashUnderline},     {"ulthdash", Underline::DashUnderline},
    {"ulthldash", Underline::DashUnderline},   {"ulthdashd", Underline::DashDotLine},
    {"ulthdashdd", Underline::DashDotDotLine}, {"ulhwave", Underline::WaveUnderline},
    {"ululdbwave", Underline::WaveUnderline},  {"ulnone", Underline::NoUnderline},
};

bool UnderlineOf(std::string_view word, Underline& style) {
    if (!word.starts_with("ul"))
        return false;
    for (const auto& [name, kind] : kUnderlines)
        if (name == word) {
            style = kind;
            return true;
        }
    return false;
}

class Reader {
public:
    Reader(std::string_view rtf, QTextDocument& doc) : rtf_(rtf), doc_(doc), cursor_(&doc) {}

    void Run() {
        doc_.clear();
        cursor_ = QTextCursor(&doc_);
        std::vector<CharState>& stack = stack_;
        CharState st;
        std::size_t i = 0;
        int skipChars = 0;
        while (i < rtf_.size()) {
            const char c = rtf_[i];
            if (c == '{') {
                Flush(st);
                Push(st);
                ++i;
                if (static_cast<int>(stack.size()) == uprLevel_ + 1) {
                    // Of the two forms in \upr, the Unicode one, {\*\ud ...}, is read; the ANSI one is not.
                    if (rtf_.substr(i, 5) == "\\*\\ud" && (i + 5 >= rtf_.size() || !std::isalpha(
                                                                       static_cast<unsigned char>(rtf_[i + 5])))) {
                        i += 5;
                        continue;
                    }
                    st.skip = true;
                }
                // A group that begins with \* is an optional destination this reader does not know.
                if (i + 1 < rtf_.size() && rtf_[i] == '\\' && rtf_[i + 1] == '*' && !st.skip)
                    st.skip = st.starred = true;
                continue;
            }
            if (c == '}') {
                Flush(st);
                // A fallback for a \u ends with its group.
                skipChars = 0;
                if (stack.empty())
                    break;
                st = Pop();
                if (static_cast<int>(stack.size()) < uprLevel_)
                    uprLevel_ = -1;
                ++i;
                continue;
            }
            if (c == '\r' || c == '\n') {
                ++i;
                continue;
            }
            if (c != '\\') {
                if (skipChars > 0) {
                    --skipChars;
                } else if (!st.skip)
                    bytes_ += c;
                ++i;
                continue;
            }
            // A control word or symbol.
            ++i;
            if (i >= rtf_.size())
                break;
            const char s = rtf_[i];
            if (s == '\\' || s == '{' || s == '}') {
                if (!st.skip)
                    bytes_ += s;
                ++i;
                continue;
            }
            if (s == '\'') {
                ++i;
                const char byte = ReadHexByte(rtf_, i);
                if (skipChars > 0)
                    --skipChars;
                else if (!st.skip)
                    bytes_ += byte;
                continue;
            }
            if (s == '~' || s == '_') {
                if (!st.skip)
                    Append(st, s == '~' ? u'\u00A0' : u'\u2011');
                ++i;
                continue;
            }
            if (s == '*') {
                if (!st.skip)
                    st.skip = st.starred = true;
                ++i;
                continue;
            }
            if (!std::isalpha(static_cast<unsigned char>(s))) {
                ++i; // \- \| and the like carry nothing here
                continue;
            }
            const ControlWord cw = ReadControlWord(rtf_, i);
            // Compared as a view: a word of another length than the one it is compared with differs at
            // once, where a comparison of strings would measure the other word and compare their bytes.
            const std::string_view word = cw.word;
            const bool hasParam = cw.hasParam;
            const long param = cw.param;

            if (word == "bin") {
                // Binary data, inside a picture as a rule: its bytes are no RTF, whatever they hold.
                const std::size_t count = hasParam && param > 0 ? static_cast<std::size_t>(param) : 0;
                i = std::min(rtf_.size(), i + count);
                continue;
            }
            if (word == "fonttbl") {
                Flush(st);
                i = ReadFontTable(i);
                if (!stack.empty())
                    st = Pop();
                continue;
            }
            if (word == "colortbl") {
                Flush(st);
                i = ReadColourTable(i);
                if (!stack.empty())
                    st = Pop();
                continue;
            }
            if (word == "fldrslt" && st.starred) {
                // A field's result is its text, even inside a destination this reader does not know.
                st.skip = st.starred = false;
                continue;
            }
            if (word == "upr") {
                uprLevel_ = static_cast<int>(stack.size());
                continue;
            }
            if (word == "stylesheet" || word == "info" || word == "pict" || word == "header" ||
                word == "footer" || word == "headerf" || word == "headerl" || word == "headerr" ||
                word == "footerf" || word == "footerl" || word == "footerr" || word == "fldinst" ||
                word == "object" || word == "listtable" || word == "listoverridetable" ||
                word == "generator" || word == "themedata" || word == "colorschememapping" ||
                word == "latentstyles" || word == "datastore" || word == "xmlnstbl" || word == "rsidtbl" ||
                word == "footnote") {
                st.skip = true;
                st.starred = false;
                continue;
            }
            if (st.skip)
                continue;
            const bool on = !hasParam || param != 0;
            Underline underline = Underline::NoUnderline;
            if (word == "par") {
                Flush(st);
                EndParagraph(st);
            } else if (word == "sect") {
                // A new section starts on a new page unless it says it runs on.
                Flush(st);
                EndParagraph(st);
                breakBefore_ = true;
                sectionStart_ = true;
                ApplyBlock(st);
            } else if (word == "sbknone") {
                if (sectionStart_) {
                    breakBefore_ = false;
                    ApplyBlock(st);
                }
            } else if (word == "page" || word == "column") {
                // One column to a page: a column break starts the next page too.
                Flush(st);
                PageBreak(st);
            } else if (word == "cell") {
                Flush(st);
                EndCell(st);
            } else if (word == "row") {
                Flush(st);
                EndRow();
            } else if (word == "trowd") {
                cellDefinitions_ = 0;
                rowEdges_.clear();
            } else if (word == "cellx") {
                ++cellDefinitions_;
                rowEdges_.push_back(hasParam ? param : -1);
            } else if (word == "nestcell") {
                // A table inside a cell: its cells stay apart by a tab, its rows by a paragraph.
                Append(st, u'\t');
            } else if (word == "nestrow") {
                Flush(st);
                EndParagraph(st);
            } else if (word == "intbl") {
                Flush(st);
                st.inTable = true;
            } else if (word == "pagebb") {
                Flush(st);
                st.pageBefore = on;
                ApplyBlock(st);
            } else if (word == "line") {
                Append(st, u'\u2028');
            } else if (word == "tab") {
                Append(st, u'\t');
            } else if (word == "pard") {
                Flush(st);
                st.align = 0;
                st.inTable = false;
                st.pageBefore = false;
                ApplyBlock(st);
            } else if (word == "plain") {
                Flush(st);
                CharState plain;
                plain.font = defaultFont_ < 0 ? 0 : defaultFont_;
                plain.align = st.align;
                plain.inTable = st.inTable;
                plain.pageBefore = st.pageBefore;
                plain.uc = st.uc;
                st = plain;
            } else if (word == "ql" || word == "qr" || word == "qc" || word == "qj") {
                Flush(st);
                st.align = word == "qr" ? 1 : word == "qc" ? 2 : word == "qj" ? 3 : 0;
                ApplyBlock(st);
            } else if (word == "f") {
                Flush(st);
                st.font = static_cast<int>(param);
            } else if (word == "fs") {
                Flush(st);
                // Sizes run from 1 to 1638 points; \fs0, like no size, is the default 12.
                st.halfPoints = hasParam && param > 0 ? static_cast<int>(std::clamp(param, 2L, 3276L)) : 24;
            } else if (word == "b" || word == "i" || word == "strike" || word == "striked" || word == "v" ||
                       word == "caps" || word == "scaps") {
                Flush(st);
                // Qt draws one line through the text: a double strike-through shows as that.
                (word == "b"                            ? st.bold
                 : word == "i"                          ? st.italic
                 : word == "strike" || word == "striked" ? st.strike
                 : word == "v"      ? st.hidden
                 : word == "caps"   ? st.allCaps
                                    : st.smallCaps) = on;
            } else if (UnderlineOf(word, underline)) {
                Flush(st);
                st.underline = on ? underline : Underline::NoUnderline;
            } else if (word == "super" || word == "sub" || word == "nosupersub") {
                Flush(st);
                st.vertical = word == "super" ? QTextCharFormat::AlignSuperScript
                              : word == "sub" ? QTextCharFormat::AlignSubScript
                                              : QTextCharFormat::AlignNormal;
            } else if (word == "up" || word == "dn") {
                // Text raised or lowered by a distance: the nearest Qt has is super- and subscript.
                Flush(st);
                st.vertical = hasParam && param == 0 ? QTextCharFormat::AlignNormal
                              : word == "up"         ? QTextCharFormat::AlignSuperScript
                                                     : QTextCharFormat::AlignSubScript;
            } else if (word == "cf") {
                Flush(st);
                st.colour = static_cast<int>(param);
            } else if (word == "highlight" || word == "cb" || word == "chcbpat") {
                Flush(st);
                st.background = static_cast<int>(param);
            } else if (word == "deff") {
                defaultFont_ = static_cast<int>(std::clamp(param, 0L, kParamLimit));
                st.font = defaultFont_;
            } else if (word == "chftn") {
                // A footnote's mark in the text, numbered in order; the footnote itself is not shown.
                Flush(st);
                Append(st, QString::number(++footnotes_));
            } else if (word == "ansicpg") {
                if (param > 0 && param < 65536)
                    documentCodePage_ = static_cast<int>(param);
            } else if (word == "uc") {
                st.uc = static_cast<int>(std::clamp(param, 0L, 255L));
            } else if (word == "u") {
                const long code = param < 0 ? param + 65536 : param;
                // A private-use character means a symbol font's glyph, which no other font draws: its
                // fallback, a bullet or the like, stands for it.
                // A symbol font's bullet whose fallback is only a question mark is the bullet itself.
                const bool questionMark = rtf_.substr(i, 1) == "?" || rtf_.substr(i, 4) == "\\'3f";
                if (code == 0xF0B7 && questionMark) {
                    Append(st, u'\u2022');
                    skipChars = st.uc;
                } else if (code >= 0xE000 && code <= 0xF8FF && st.uc > 0) {
                    skipChars = 0;
                } else {
                    Append(st, static_cast<char16_t>(code));
                    skipChars = st.uc;
                }
            } else if (word == "emdash") {
                Append(st, u'\u2014');
            } else if (word == "endash") {
                Append(st, u'\u2013');
            } else if (word == "bullet") {
                Append(st, u'\u2022');
            } else if (word == "lquote") {
                Append(st, u'\u2018');
            } else if (word == "rquote") {
                Append(st, u'\u2019');
            } else if (word == "ldblquote") {
                Append(st, u'\u201C');
            } else if (word == "rdblquote") {
                Append(st, u'\u201D');
            }
        }
        Flush(st);
    }

private:
    struct Font {
        QString name;
        int charset = -1; // none given
    };

    int CodePageOf(const CharState& st) const {
        // A font without a character set of its own takes the default font's, when the document names one.
        int pageOfDefault = documentCodePage_;
        if (const auto standard = fonts_.find(defaultFont_); standard != fonts_.end() && standard->second.charset >= 0)
            pageOfDefault = CodePageOfCharset(standard->second.charset, documentCodePage_);
        const auto font = fonts_.find(st.font);
        if (font == fonts_.end() || font->second.charset < 0)
            return pageOfDefault;
        return CodePageOfCharset(font->second.charset, documentCodePage_);
    }

    // A character that no code page byte stands for; it joins the run after the bytes before it.
    void Append(const CharState& st, char16_t unit) {
        Append(st, QString(QChar(unit)));
    }

    void Append(const CharState& st, const QString& characters) {
        text_ += codePages_.Decode(bytes_, CodePageOf(st));
        bytes_.clear();
        text_ += characters;
    }

    // Puts the pending run into the document in the format of st.
    void Flush(const CharState& st) {
        if (bytes_.empty() && text_.isEmpty())
            return;
        text_ += codePages_.Decode(bytes_, CodePageOf(st));
        bytes_.clear();
        Prepare(st);
        if (st.hidden) {
            QTextCharFormat hidden = Format(st);
            hidden.setObjectType(kHiddenObject);
            hidden.setProperty(kHiddenTextProperty, text_);
            cursor_.insertText(QString(QChar::ObjectReplacementCharacter), hidden);
        } else {
            sectionStart_ = false;
            cursor_.insertText(text_, Format(st));
        }
        text_.clear();
    }

    // A group around the text holds paragraphs in a table: some writers reset the paragraph inside each
    // cell's group. Text after a cell with no such group around it leaves a row that was never ended.
    bool GroupInTable() const {
        return tableGroups_ > 0;
    }

    void Push(const CharState& st) {
        stack_.push_back(st);
        tableGroups_ += st.inTable ? 1 : 0;
    }

    CharState Pop() {
        const CharState st = stack_.back();
        stack_.pop_back();
        tableGroups_ -= st.inTable ? 1 : 0;
        return st;
    }

    // Moves into or out of a table as the paragraph's properties say, before anything goes into it.
    void Prepare(const CharState& st, bool cellMark = false) {
        if (st.inTable || cellMark || (rowOpen_ && (cellOpen_ || GroupInTable())))
            EnterCell(st);
        else if (table_)
            LeaveTable(st);
        if (firstBlock_) {
            ApplyBlock(st);
            firstBlock_ = false;
        }
    }

    void EndParagraph(const CharState& st) {
        Prepare(st);
        cursor_.insertBlock();
        breakBefore_ = false;
        sectionStart_ = false;
        ApplyBlock(st);
    }

    void PageBreak(const CharState& st) {
        if (st.inTable || rowOpen_)
            return; // a cell holds no page break
        Prepare(st);
        if (cursor_.block().length() > 1)
            cursor_.insertBlock();
        breakBefore_ = true;
        ApplyBlock(st);
    }

    void StartTable() {
        // The paragraph mark before a table ends that paragraph: the empty one it opened is where the
        // table goes, not a paragraph of its own above it.
        const QTextBlock block = cursor_.block();
        const QTextBlock previous = block.previous();
        if (block.length() == 1 && previous.isValid() &&
            QTextCursor(previous).currentFrame() == cursor_.currentFrame())
            cursor_.deletePreviousChar();
        QTextTableFormat format;
        format.setBorder(1);
        format.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
        format.setBorderCollapse(true);
        format.setCellSpacing(0);
        format.setCellPadding(2);
        edges_.clear();
        if (EdgesUsable())
            edges_ = rowEdges_;
        const int columns = edges_.empty() ? std::clamp(cellDefinitions_, 1, kMaxColumns)
                                           : static_cast<int>(edges_.size());
        table_ = cursor_.insertTable(1, columns, format);
        row_ = 0;
        column_ = 0;
        lastColumn_ = -1;
        cellOpen_ = false;
    }

    // The row's cell edges place its cells: they rise from left to right and fit the columns there can be.
    bool EdgesUsable() const {
        if (rowEdges_.empty() || rowEdges_.size() > static_cast<std::size_t>(kMaxColumns) || rowEdges_[0] < 0)
            return false;
        for (std::size_t k = 1; k < rowEdges_.size(); ++k)
            if (rowEdges_[k] <= rowEdges_[k - 1])
                return false;
        return true;
    }

    // Makes a column for each edge of the new row that the table has not got: the cells of the rows above
    // that the new edge cuts span both halves.
    void AddRowEdges() {
        if (edges_.empty() || !EdgesUsable())
            return;
        for (const long edge : rowEdges_) {
            const auto at = std::lower_bound(edges_.begin(), edges_.end(), edge);
            if (at != edges_.end() && *at == edge)
                continue;
            if (edges_.size() >= static_cast<std::size_t>(kMaxColumns))
                return;
            const int p = static_cast<int>(at - edges_.begin());
            const bool inside = at != edges_.end();
            edges_.insert(at, edge);
            if (!inside) {
                table_->appendColumns(1);
                continue;
            }
            // The column p splits in two: the new one, its right part, joins the cell on its left in every
            // row above (that cell holds the text, so the merge moves none).
            table_->insertColumns(p + 1, 1);
            for (int r = 0; r < table_->rows(); ++r) {
                const QTextTableCell fresh = table_->cellAt(r, p + 1);
                if (fresh.column() != p + 1 || fresh.columnSpan() != 1)
                    continue; // a spanning cell the column went into
                const QTextTableCell left = table_->cellAt(r, p);
                table_->mergeCells(r, left.column(), 1, left.columnSpan() + 1);
            }
        }
    }

    // The columns the row's cell number `index` covers, by its edges; false where its row has no usable edges
    // or fewer definitions.
    bool ColumnsOfCell(int index, int& first, int& last) const {
        if (edges_.empty() || !EdgesUsable() || index >= static_cast<int>(rowEdges_.size()))
            return false;
        const auto right = std::lower_bound(edges_.begin(), edges_.end(), rowEdges_[index]);
        last = std::min(static_cast<int>(right - edges_.begin()), static_cast<int>(edges_.size()) - 1);
        if (index == 0) {
            first = 0;
        } else {
            const auto left = std::upper_bound(edges_.begin(), edges_.end(), rowEdges_[index - 1]);
            first = std::min(static_cast<int>(left - edges_.begin()), last);
        }
        return true;
    }

    void EnterCell(const CharState& st) {
        if (!table_) {
            StartTable();
        } else if (!rowOpen_) {
            AddRowEdges();
            table_->appendRows(1);
            ++row_;
            column_ = 0;
            lastColumn_ = -1;
            cellOpen_ = false;
        }
        rowOpen_ = true;
        if (cellOpen_)
            return;
        int first = 0, last = 0;
        if (ColumnsOfCell(column_, first, last) && first > lastColumn_) {
            if (last > first)
                table_->mergeCells(row_, first, 1, last - first + 1);
        } else {
            // Past its definitions a row's cells take the next columns, and join the last one beyond the most
            // a table has.
            first = last = std::max(lastColumn_ + 1, column_);
        }
        const int column = std::min(first, kMaxColumns - 1);
        if (column >= table_->columns())
            table_->appendColumns(column + 1 - table_->columns());
        if (!edges_.empty() && static_cast<int>(edges_.size()) < table_->columns())
            edges_.clear(); // columns of no edge: the count places the cells from here on
        const QTextTableCell cell = table_->cellAt(row_, column);
        cursor_ = column < first || cell.column() < column ? cell.lastCursorPosition() : cell.firstCursorPosition();
        lastColumn_ = std::max(last, column);
        cellOpen_ = true;
        breakBefore_ = false;
        ApplyBlock(st);
    }

    void EndCell(const CharState& st) {
        Prepare(st, true);
        // Writers that end each paragraph of a cell with a paragraph mark leave no empty paragraph behind.
        const QTextTableCell cell = table_->cellAt(cursor_);
        if (cursor_.block().length() == 1 && cursor_.block() != cell.firstCursorPosition().block())
            cursor_.deletePreviousChar();
        ++column_;
        cellOpen_ = false;
    }

    void EndRow() {
        if (!table_ || !rowOpen_)
            return;
        rowOpen_ = false;
        cellOpen_ = false;
        column_ = 0;
    }

    void LeaveTable(const CharState& st) {
        cursor_.setPosition(table_->lastPosition() + 1);
        table_ = nullptr;
        rowOpen_ = false;
        cellOpen_ = false;
        breakBefore_ = false;
        ApplyBlock(st);
    }

    // Reads the entries of a font table; returns the position after the table's closing brace. Only the
    // text at an entry's own level is its name: nested groups hold other names (\falt) and font data.
    std::size_t ReadFontTable(std::size_t i) {
        int depth = 1;
        int entryDepth = -1; // the group level of the entry being read; none before its \f
        int current = 0;
        Font font;
        std::string bytes;
        int fallback = 0; // characters after a \u that stand in for it
        auto take = [&](char byte) {
            if (depth != entryDepth)
                return;
            if (fallback > 0)
                --fallback;
            else
                bytes += byte;
        };
        auto finish = [&] {
            if (entryDepth < 0)
                return;
            font.name += codePages_.Decode(bytes, CodePageOfCharset(font.charset, documentCodePage_));
            font.name = font.name.trimmed();
            fonts_[current] = font;
            entryDepth = -1;
        };
        while (i < rtf_.size() && depth > 0) {
            const char c = rtf_[i];
            if (c == '{') {
                ++depth;
                ++i;
                continue;
            }
            if (c == '}') {
                if (depth == entryDepth)
                    finish();
                --depth;
                ++i;
                continue;
            }
            if (c == '\\') {
                ++i;
                if (i >= rtf_.size())
                    break;
                const char s = rtf_[i];
                if (s == '\'') {
                    ++i;
                    take(ReadHexByte(rtf_, i));
                    continue;
                }
                if (!std::isalpha(static_cast<unsigned char>(s))) {
                    if (s == '\\' || s == '{' || s == '}')
                        take(s);
                    ++i; // a symbol such as \*
                    continue;
                }
                const ControlWord cw = ReadControlWord(rtf_, i);
                if (cw.word == "f" && cw.hasParam) {
                    finish();
                    current = static_cast<int>(cw.param);
                    entryDepth = depth;
                    font = Font{};
                    bytes.clear();
                    fallback = 0;
                } else if (depth == entryDepth && cw.word == "fcharset") {
                    font.charset = static_cast<int>(cw.param);
                } else if (depth == entryDepth && cw.word == "u") {
                    font.name += codePages_.Decode(bytes, CodePageOfCharset(font.charset, documentCodePage_));
                    bytes.clear();
                    font.name += QChar(static_cast<char16_t>(cw.param < 0 ? cw.param + 65536 : cw.param));
                    fallback = 1;
                }
                continue;
            }
            if (c == ';') {
                if (depth == entryDepth)
                    finish();
                ++i;
                continue;
            }
            if (c != '\r' && c != '\n')
                take(c);
            ++i;
        }
        return i;
    }

    std::size_t ReadColourTable(std::size_t i) {
        int r = 0, g = 0, b = 0;
        bool any = false;
        while (i < rtf_.size()) {
            const char c = rtf_[i];
            if (c == '}') {
                ++i;
                break;
            }
            if (c == ';') {
                colours_.push_back(any ? QColor(r, g, b) : QColor());
                r = g = b = 0;
                any = false;
                ++i;
                continue;
            }
            if (c == '\\') {
                ++i;
                const ControlWord cw = ReadControlWord(rtf_, i);
                // A colour component is 0 to 255.
                const int v = static_cast<int>(std::clamp(cw.param, 0L, 255L));
                if (cw.word == "red")
                    r = v, any = true;
                else if (cw.word == "green")
                    g = v, any = true;
                else if (cw.word == "blue")
                    b = v, any = true;
                continue;
            }
            ++i;
        }
        return i;
    }

    QColor Colour(int index) const {
        if (index > 0 && index < static_cast<int>(colours_.size()))
            return colours_[index];
        return {};
    }

    QTextCharFormat Format(const CharState& st) const {
        QTextCharFormat f;
        auto font = fonts_.find(st.font);
        if (font != fonts_.end())
            f.setFontFamilies({font->second.name});
        f.setFontPointSize(st.halfPoints / 2.0);
        f.setFontWeight(st.bold ? QFont::Bold : QFont::Normal);
        f.setFontItalic(st.italic);
        f.setUnderlineStyle(st.underline);
        f.setFontStrikeOut(st.strike);
        if (st.vertical != QTextCharFormat::AlignNormal)
            f.setVerticalAlignment(st.vertical);
        // Capitals are a way of showing the text, which keeps the letters as they were typed.
        if (st.allCaps)
            f.setFontCapitalization(QFont::AllUppercase);
        else if (st.smallCaps)
            f.setFontCapitalization(QFont::SmallCaps);
        if (const QColor c = Colour(st.colour); c.isValid())
            f.setForeground(c);
        if (const QColor c = Colour(st.background); c.isValid())
            f.setBackground(c);
        return f;
    }

    void ApplyBlock(const CharState& st) {
        // Properties of a paragraph in a cell not yet entered, or after a table not yet left, wait for
        // the move there: the cursor still stands in the paragraph before.
        if (table_ && (!(st.inTable || rowOpen_) || !cellOpen_))
            return;
        QTextBlockFormat bf = cursor_.blockFormat();
        bf.setAlignment(st.align == 1   ? Qt::AlignRight
                        : st.align == 2 ? Qt::AlignHCenter
                        : st.align == 3 ? Qt::AlignJustify
                                        : Qt::AlignLeft);
        if (st.pageBefore || breakBefore_)
            bf.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
        else
            bf.clearProperty(QTextFormat::PageBreakPolicy);
        cursor_.setBlockFormat(bf);
    }

    std::string_view rtf_;
    QTextDocument& doc_;
    std::vector<CharState> stack_; // the states of the groups around the one being read
    int tableGroups_ = 0;          // how many of them hold paragraphs in a table
    QTextCursor cursor_;
    std::map<int, Font> fonts_;
    std::vector<QColor> colours_;
    CodePages codePages_;
    int documentCodePage_ = 1252;
    int defaultFont_ = -1;    // \deff, where the document gives one
    int uprLevel_ = -1;       // the group level of a \upr being read
    int footnotes_ = 0;       // footnote marks so far
    // The run not yet in the document: its bytes, and the characters before them.
    std::string bytes_;
    QString text_;
    bool firstBlock_ = true;
    bool breakBefore_ = false;  // the current paragraph starts on a new page
    bool sectionStart_ = false; // nothing written since a section break
    // The table being read: the cell the cursor is in, and whether its row and cell have begun.
    QTextTable* table_ = nullptr;
    int row_ = 0, column_ = 0;
    bool rowOpen_ = false, cellOpen_ = false;
    int cellDefinitions_ = 0; // \cellx since the row's \trowd
    std::vector<long> rowEdges_; // their right edges, -1 for one without
    std::vector<long> edges_;    // the right edges of the table's columns, where the rows give them
    int lastColumn_ = -1;        // the last column the row's cells have taken
};

// Escapes one run of text for RTF.
void AppendEscaped(std::string& out, const QString& text) {
    for (QChar qc : text) {
        const char16_t u = qc.unicode();
        if (u == '\\' || u == '{' || u == '}') {
            out += '\\';
            out += static_cast<char>(u);
        } else if (u == '\t') {
            out += "\\tab ";
        } else if (u == 0x2028 || u == '\n') {
            out += "\\line ";
        } else if (u == 0x2011) {
            out += "\\_";
        } else if (u >= 0x20 && u < 0x7F && u != '<') {
            out += static_cast<char>(u);
        } else {
            const std::string ansi = ToAnsi(QString(qc));
            const unsigned char byte = ansi.empty() ? '?' : static_cast<unsigned char>(ansi[0]);
            if (byte == '?' && u != '?' && u >= 0xE000 && u <= 0xF8FF) {
                // A private-use character goes without a fallback, which the reading would show in its
                // place.
                out += "{\\uc0\\u" + std::to_string(static_cast<short>(u)) + "}";
            } else if (byte == '?' && u != '?') {
                out += "\\u" + std::to_string(static_cast<short>(u)) + "?";
            } else {
                static const char* hex = "0123456789abcdef";
                out += "\\'";
                out += hex[byte >> 4];
                out += hex[byte & 15];
            }
        }
    }
}

class Writer {
public:
    explicit Writer(const QTextDocument& document)
        : document_(document), defaultFamily_(document.defaultFont().family()) {
        FontIndex(defaultFamily_);
    }

    std::string Run() {
        Frame(document_.rootFrame());
        std::string out = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl";
        for (std::size_t i = 0; i < fonts_.size(); ++i) {
            out += "{\\f" + std::to_string(i) + "\\fnil ";
            AppendEscaped(out, fonts_[i]);
            out += ";}";
        }
        out += "}\r\n{\\colortbl ;";
        for (const QColor& c : colours_)
            out += "\\red" + std::to_string(c.red()) + "\\green" + std::to_string(c.green()) + "\\blue" +
                   std::to_string(c.blue()) + ";";
        out += "}\r\n";
        out += body_;
        out += "}\r\n";
        return out;
    }

private:
    void Frame(const QTextFrame* frame) {
        for (auto it = frame->begin(); !it.atEnd(); ++it) {
            if (const QTextFrame* child = it.currentFrame()) {
                if (const auto* table = qobject_cast<const QTextTable*>(child))
                    Table(*table);
                else
                    Frame(child);
                continue;
            }
            const QTextBlock block = it.currentBlock();
            Paragraph(block, false);
            if (block.next().isValid())
                body_ += "\\par\r\n";
        }
    }

    void Table(const QTextTable& table) {
        for (int r = 0; r < table.rows(); ++r) {
            // A cell that spans columns is one cell as wide as they are.
            body_ += "\\trowd";
            for (int c = 0; c < table.columns(); ++c) {
                const QTextTableCell cell = table.cellAt(r, c);
                if (cell.column() == c)
                    body_ += "\\cellx" + std::to_string((c + cell.columnSpan()) * kCellTwips);
            }
            body_ += "\r\n";
            for (int c = 0; c < table.columns(); ++c) {
                const QTextTableCell cell = table.cellAt(r, c);
                if (cell.column() != c)
                    continue;
                if (cell.row() != r) {
                    body_ += "\\pard\\intbl \\cell\r\n"; // covered by a spanning cell
                    continue;
                }
                const QTextBlock first = cell.firstCursorPosition().block();
                const QTextBlock last = cell.lastCursorPosition().block();
                for (QTextBlock b = first; b.isValid(); b = b.next()) {
                    Paragraph(b, true);
                    if (b == last) {
                        // The reader drops one empty paragraph at a cell's end: an empty last one is kept
                        // by a mark of its own.
                        if (b != first && b.length() == 1)
                            body_ += "\\par ";
                        break;
                    }
                    body_ += "\\par\r\n";
                }
                body_ += "\\cell\r\n";
            }
            body_ += "\\row\r\n";
        }
    }

    void Paragraph(const QTextBlock& block, bool inCell) {
        const QTextBlockFormat bf = block.blockFormat();
        const Qt::Alignment a = bf.alignment();
        body_ += "\\pard";
        if (inCell)
            body_ += "\\intbl";
        if (bf.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore)
            body_ += "\\pagebb";
        if (a & Qt::AlignRight)
            body_ += "\\qr";
        else if (a & Qt::AlignHCenter)
            body_ += "\\qc";
        else if (a & Qt::AlignJustify)
            body_ += "\\qj";
        body_ += ' ';
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment frag = it.fragment();
            if (frag.isValid())
                Fragment(frag);
        }
    }

    void Fragment(const QTextFragment& frag) {
        const QTextCharFormat f = frag.charFormat();
        const QStringList families = f.fontFamilies().toStringList();
        const QString family = families.isEmpty() ? defaultFamily_ : families.first();
        double points = f.fontPointSize();
        if (points <= 0)
            points = document_.defaultFont().pointSizeF() > 0 ? document_.defaultFont().pointSizeF() : 12;
        body_ += "{\\f" + std::to_string(FontIndex(family));
        body_ += "\\fs" + std::to_string(static_cast<int>(points * 2 + 0.5));
        if (f.fontWeight() >= QFont::Bold)
            body_ += "\\b";
        if (f.fontItalic())
            body_ += "\\i";
        body_ += UnderlineWord(f);
        if (f.fontStrikeOut())
            body_ += "\\strike";
        if (f.verticalAlignment() == QTextCharFormat::AlignSuperScript)
            body_ += "\\super";
        else if (f.verticalAlignment() == QTextCharFormat::AlignSubScript)
            body_ += "\\sub";
        if (f.fontCapitalization() == QFont::AllUppercase)
            body_ += "\\caps";
        else if (f.fontCapitalization() == QFont::SmallCaps)
            body_ += "\\scaps";
        if (f.hasProperty(QTextFormat::ForegroundBrush))
            body_ += "\\cf" + std::to_string(ColourIndex(f.foreground().color()));
        if (f.hasProperty(QTextFormat::BackgroundBrush) && f.background().style() != Qt::NoBrush)
            body_ += "\\highlight" + std::to_string(ColourIndex(f.background().color()));
        if (f.objectType() == kHiddenObject) {
            body_ += "\\v ";
            const QString hidden = f.property(kHiddenTextProperty).toString();
            for (qsizetype k = 0; k < frag.text().size(); ++k)
                AppendEscaped(body_, hidden);
        } else {
            body_ += ' ';
            AppendEscaped(body_, frag.text());
        }
        body_ += '}';
    }

    static std::string UnderlineWord(const QTextCharFormat& f) {
        Underline style = f.underlineStyle();
        if (style == Underline::SpellCheckUnderline)
            style = Underline::WaveUnderline;
        else if (style == Underline::NoUnderline && f.fontUnderline())
            style = Underline::SingleUnderline;
        if (style != Underline::NoUnderline)
            for (const auto& [name, kind] : kUnderlines)
                if (kind == style)
                    return "\\" + std::string(name);
        return {};
    }

    int FontIndex(const QString& family) {
        for (std::size_t i = 0; i < fonts_.size(); ++i)
            if (fonts_[i] == family)
                return static_cast<int>(i);
        fonts_.push_back(family);
        return static_cast<int>(fonts_.size() - 1);
    }

    int ColourIndex(const QColor& c) {
        for (std::size_t i = 0; i < colours_.size(); ++i)
            if (colours_[i] == c)
                return static_cast<int>(i + 1);
        colours_.push_back(c);
        return static_cast<int>(colours_.size());
    }

    const QTextDocument& document_;
    const QString defaultFamily_;
    std::vector<QString> fonts_;
    std::vector<QColor> colours_;
    std::string body_;
};

} // namespace

void RtfToDocument(std::string_view rtf, QTextDocument& document) {
    std::size_t start = rtf.find_first_not_of(" \r\n\t");
    if (start == std::string_view::npos || rtf.substr(start, 5) != "{\\rtf") {
        document.setPlainText(FromAnsi(rtf));
        return;
    }
    Reader(rtf.substr(start), document).Run();
}

std::string DocumentToRtf(const QTextDocument& document) {
    return Writer(document).Run();
}

QString ShownText(const QTextDocument& document) {
    return document.toPlainText().remove(QChar::ObjectReplacementCharacter);
}

} // namespace common
