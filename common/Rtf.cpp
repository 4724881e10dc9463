/*
 * Converts between RTF text and a QTextDocument. Going in, Reader walks the bytes once, gathers
 * text in a pending run and inserts it with the current CharState before that state changes.
 * Groups save and restore the state through a stack, and the font and colour tables met on the way
 * are looked up when a format is built. Going out, the body is written first because it fills the
 * font and colour lists, and the header with the tables is then put before it.
 */
#include "common/Rtf.h"

#include "common/Text.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocumentFragment>
#include <algorithm>
#include <cctype>
#include <map>
#include <vector>

namespace common {
namespace {

// RTF numeric parameters are signed 16-bit (some 32-bit) values; a longer run of digits is clamped rather
// than read past what any word can take.
constexpr long kParamLimit = 2147483647;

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

// The formatting in force at one point of the text. A group starts with a copy of its parent's,
// and the closing brace brings the parent's back, so a change inside a group ends with it. The
// default of 24 half-points makes 12 points.
struct CharState {
    int font = 0;
    int halfPoints = 24;
    bool bold = false, italic = false, underline = false, strike = false;
    int colour = 0;
    int align = 0; // 0 left, 1 right, 2 centre, 3 justify
    int uc = 1;
    bool skip = false; // inside a destination that carries no text
};

// Holds the source only as a view and the document by reference, so both must outlive Run(). The
// tables must stand before the text that uses them, since Format() looks them up at the moment of
// insertion.
class Reader {
public:
    Reader(std::string_view rtf, QTextDocument& doc) : rtf_(rtf), doc_(doc), cursor_(&doc) {}

    void Run() {
        doc_.clear();
        cursor_ = QTextCursor(&doc_);
        std::vector<CharState> stack;
        CharState st;
        bool firstBlock = true;
        std::size_t i = 0;
        std::string pending; // text bytes of the current run
        // Inserts the gathered bytes with the state they were read under, so it must run before st
        // changes: in "a\b c" the "a" goes in at \b, while bold is still off. The first insertion
        // also gives the document's initial block its alignment, as no \par has opened that one.
        auto flush = [&] {
            if (pending.empty())
                return;
            if (firstBlock) {
                ApplyBlock(st);
                firstBlock = false;
            }
            cursor_.insertText(FromAnsi(pending), Format(st));
            pending.clear();
        };
        int skipChars = 0;
        while (i < rtf_.size()) {
            const char c = rtf_[i];
            if (c == '{') {
                flush();
                stack.push_back(st);
                ++i;
                // A group that begins with \* is an optional destination this reader does not know.
                if (i + 1 < rtf_.size() && rtf_[i] == '\\' && rtf_[i + 1] == '*')
                    st.skip = true;
                continue;
            }
            if (c == '}') {
                flush();
                // A closing brace without an opening one ends the reading; the text before it is
                // kept.
                if (stack.empty())
                    break;
                st = stack.back();
                stack.pop_back();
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
                    pending += c;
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
                    pending += s;
                ++i;
                continue;
            }
            if (s == '\'') {
                // Both hex digits must be there: \'e9 gives the byte 0xE9. When the input stops
                // short, no byte is added and the step of three ends the loop.
                if (i + 2 < rtf_.size()) {
                    const std::string hex(rtf_.substr(i + 1, 2));
                    const char byte = static_cast<char>(std::strtol(hex.c_str(), nullptr, 16));
                    if (skipChars > 0)
                        --skipChars;
                    else if (!st.skip)
                        pending += byte;
                }
                i += 3;
                continue;
            }
            if (s == '~') {
                if (!st.skip)
                    pending += '\xA0';
                ++i;
                continue;
            }
            if (s == '*') {
                st.skip = true;
                ++i;
                continue;
            }
            if (!std::isalpha(static_cast<unsigned char>(s))) {
                ++i; // \- \_ \| and the like carry nothing here
                continue;
            }
            std::size_t start = i;
            while (i < rtf_.size() && std::isalpha(static_cast<unsigned char>(rtf_[i])))
                ++i;
            const std::string word(rtf_.substr(start, i - start));
            bool hasParam = false;
            long param = 0;
            bool neg = false;
            if (i < rtf_.size() && rtf_[i] == '-') {
                neg = true;
                ++i;
            }
            std::size_t digits = i;
            param = ReadDigits(rtf_, i);
            if (i > digits) {
                hasParam = true;
                if (neg)
                    param = -param;
            }
            // One blank merely ends the control word and is not text; a second one would be.
            if (i < rtf_.size() && rtf_[i] == ' ')
                ++i;

            // The table readers take the closing brace themselves, so this loop never sees it. The
            // state pushed at the opening brace is therefore restored and popped here; otherwise
            // the stack would stay one level too deep for the rest of the text.
            if (word == "fonttbl") {
                flush();
                i = ReadFontTable(i);
                st = stack.empty() ? st : stack.back();
                if (!stack.empty())
                    stack.pop_back();
                continue;
            }
            if (word == "colortbl") {
                flush();
                i = ReadColourTable(i);
                st = stack.empty() ? st : stack.back();
                if (!stack.empty())
                    stack.pop_back();
                continue;
            }
            if (word == "stylesheet" || word == "info" || word == "pict" || word == "header" ||
                word == "footer" || word == "object" || word == "listtable" || word == "listoverridetable" ||
                word == "generator" || word == "themedata" || word == "colorschememapping" ||
                word == "latentstyles" || word == "datastore" || word == "xmlnstbl" || word == "rsidtbl") {
                // These groups hold data, not text. The mark lasts until the brace that closes the
                // group restores the outer state.
                st.skip = true;
                continue;
            }
            // The table words are tested above this line, so a font or colour table is read even
            // inside a skipped group; the formatting words below have no effect there.
            if (st.skip)
                continue;
            if (word == "par" || word == "line") {
                flush();
                if (firstBlock) {
                    ApplyBlock(st);
                    firstBlock = false;
                }
                cursor_.insertBlock();
                ApplyBlock(st);
            } else if (word == "tab") {
                pending += '\t';
            } else if (word == "pard") {
                flush();
                st.align = 0;
                ApplyBlock(st);
            } else if (word == "plain") {
                flush();
                const int keepAlign = st.align, keepUc = st.uc;
                st = CharState{};
                st.align = keepAlign;
                st.uc = keepUc;
            } else if (word == "ql" || word == "qr" || word == "qc" || word == "qj") {
                // Alignment belongs to the whole block, so it takes effect at once on the
                // paragraph the cursor is in, text already inserted included.
                flush();
                st.align = word == "qr" ? 1 : word == "qc" ? 2 : word == "qj" ? 3 : 0;
                ApplyBlock(st);
            } else if (word == "f") {
                flush();
                st.font = static_cast<int>(param);
            } else if (word == "fs") {
                flush();
                // Sizes run from 1 to 1638 points.
                st.halfPoints = hasParam ? static_cast<int>(std::clamp(param, 2L, 3276L)) : 24;
            } else if (word == "b" || word == "i" || word == "strike") {
                flush();
                // Without a number the format is turned on, as it is by a number other than 0; \b0
                // turns bold off.
                const bool on = !hasParam || param != 0;
                (word == "b" ? st.bold : word == "i" ? st.italic : st.strike) = on;
            } else if (word == "ul") {
                flush();
                st.underline = !hasParam || param != 0;
            } else if (word == "ulnone") {
                flush();
                st.underline = false;
            } else if (word == "cf") {
                flush();
                st.colour = static_cast<int>(param);
            } else if (word == "uc") {
                st.uc = static_cast<int>(std::clamp(param, 0L, 255L));
            } else if (word == "u") {
                flush();
                // Codes above 32767 may come as negative 16-bit numbers: -10179 + 65536 = 55357.
                long code = param < 0 ? param + 65536 : param;
                if (firstBlock) {
                    ApplyBlock(st);
                    firstBlock = false;
                }
                cursor_.insertText(QString(QChar(static_cast<char16_t>(code))), Format(st));
                skipChars = st.uc;
            } else if (word == "emdash") {
                pending += '\x97';
            } else if (word == "endash") {
                pending += '\x96';
            } else if (word == "bullet") {
                pending += '\x95';
            } else if (word == "lquote") {
                pending += '\x91';
            } else if (word == "rquote") {
                pending += '\x92';
            } else if (word == "ldblquote") {
                pending += '\x93';
            } else if (word == "rdblquote") {
                pending += '\x94';
            }
        }
        flush();
    }

private:
    // Reads the entries of a font table; returns the position after the table's closing brace.
    std::size_t ReadFontTable(std::size_t i) {
        // The loop in Run() has taken the table's own opening brace, hence the start at 1; the
        // table ends when the depth comes to 0 or the input runs out.
        int depth = 1;
        int current = -1;
        std::string name;
        bool inName = false;
        while (i < rtf_.size() && depth > 0) {
            const char c = rtf_[i];
            if (c == '{') {
                ++depth;
                ++i;
                continue;
            }
            if (c == '}') {
                if (current >= 0 && inName)
                    fonts_[current] = Trim(name);
                inName = false;
                --depth;
                ++i;
                continue;
            }
            if (c == '\\') {
                ++i;
                std::size_t start = i;
                while (i < rtf_.size() && std::isalpha(static_cast<unsigned char>(rtf_[i])))
                    ++i;
                const std::string word(rtf_.substr(start, i - start));
                const bool neg = i < rtf_.size() && rtf_[i] == '-';
                if (neg)
                    ++i;
                std::size_t digits = i;
                const long number = ReadDigits(rtf_, i);
                // An \f with a number opens an entry. In {\f0\fnil Arial;} it sets current to 0,
                // \fnil changes nothing, the bytes of Arial are gathered and the semicolon stores
                // them as font 0.
                if (word == "f" && i > digits) {
                    current = static_cast<int>(neg ? -number : number);
                    name.clear();
                    inName = true;
                } else if (word.empty() && i < rtf_.size()) {
                    ++i; // a symbol such as \*
                }
                if (i < rtf_.size() && rtf_[i] == ' ')
                    ++i;
                continue;
            }
            if (c == ';') {
                if (current >= 0 && inName)
                    fonts_[current] = Trim(name);
                inName = false;
                ++i;
                continue;
            }
            if (inName && c != '\r' && c != '\n')
                name += c;
            ++i;
        }
        return i;
    }

    // Returns the position after the table's closing brace. Each semicolon ends one entry, so the
    // place in the list is the \cf number. An entry without components, like the first in
    // {\colortbl ;\red255\green0\blue0;}, becomes an invalid QColor that stands for the default
    // colour; \cf1 is then red.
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
                std::size_t start = i;
                while (i < rtf_.size() && std::isalpha(static_cast<unsigned char>(rtf_[i])))
                    ++i;
                const std::string word(rtf_.substr(start, i - start));
                // A colour component is 0 to 255.
                const int v = static_cast<int>(std::min(255L, ReadDigits(rtf_, i)));
                if (word == "red")
                    r = v, any = true;
                else if (word == "green")
                    g = v, any = true;
                else if (word == "blue")
                    b = v, any = true;
                if (i < rtf_.size() && rtf_[i] == ' ')
                    ++i;
                continue;
            }
            ++i;
        }
        return i;
    }

    static std::string Trim(const std::string& s) {
        const auto a = s.find_first_not_of(' ');
        if (a == std::string::npos)
            return {};
        return s.substr(a, s.find_last_not_of(' ') - a + 1);
    }

    // Builds the format from nothing, so what the state does not settle is left to the document's
    // defaults: an unknown font number sets no family, and colour 0, a number past the table or an
    // invalid entry sets no foreground. Sizes are halved, so 21 gives 10.5 points.
    QTextCharFormat Format(const CharState& st) const {
        QTextCharFormat f;
        auto font = fonts_.find(st.font);
        if (font != fonts_.end())
            f.setFontFamilies({FromAnsi(font->second)});
        f.setFontPointSize(st.halfPoints / 2.0);
        f.setFontWeight(st.bold ? QFont::Bold : QFont::Normal);
        f.setFontItalic(st.italic);
        f.setFontUnderline(st.underline);
        f.setFontStrikeOut(st.strike);
        if (st.colour > 0 && st.colour < static_cast<int>(colours_.size()) && colours_[st.colour].isValid())
            f.setForeground(colours_[st.colour]);
        return f;
    }

    void ApplyBlock(const CharState& st) {
        // Starting from the block's present format leaves everything but the alignment as it is.
        QTextBlockFormat bf = cursor_.blockFormat();
        bf.setAlignment(st.align == 1   ? Qt::AlignRight
                        : st.align == 2 ? Qt::AlignHCenter
                        : st.align == 3 ? Qt::AlignJustify
                                        : Qt::AlignLeft);
        cursor_.setBlockFormat(bf);
    }

    std::string_view rtf_;
    QTextDocument& doc_;
    QTextCursor cursor_;
    std::map<int, std::string> fonts_;
    std::vector<QColor> colours_;
};

// Escapes one run of text for RTF.
void AppendEscaped(std::string& out, const QString& text) {
    for (QChar qc : text) {
        const char16_t u = qc.unicode();
        if (u == '\\' || u == '{' || u == '}') {
            out += '\\';
            out += static_cast<char>(u);
        } else if (u == '\t') {
            // The blank ends the control word; without it a following letter would be read as part
            // of the word.
            out += "\\tab ";
        } else if (u == 0x2028 || u == '\n') {
            out += "\\line ";
        } else if (u >= 0x20 && u < 0x7F && u != '<') {
            out += static_cast<char>(u);
        } else {
            const std::string ansi = ToAnsi(QString(qc));
            const unsigned char byte = ansi.empty() ? '?' : static_cast<unsigned char>(ansi[0]);
            if (byte == '?' && u != '?') {
                // The number is a signed 16-bit one: unit 55357 becomes -10179, which Reader turns
                // back. The "?" after it is the single fallback character that Reader drops with
                // its default count of 1.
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

} // namespace

// Blanks, tabs and line ends may stand before the {\rtf mark. Input without the mark, an empty
// string too, is not parsed but set as plain text, leading blanks included.
void RtfToDocument(std::string_view rtf, QTextDocument& document) {
    std::size_t start = rtf.find_first_not_of(" \r\n\t");
    if (start == std::string_view::npos || rtf.substr(start, 5) != "{\\rtf") {
        document.setPlainText(FromAnsi(rtf));
        return;
    }
    Reader(rtf.substr(start), document).Run();
}

std::string DocumentToRtf(const QTextDocument& document) {
    std::vector<QString> fonts;
    std::vector<QColor> colours;
    // Returns the family's number, adding it when it is new, so the number used in the body is its
    // place in the table written later.
    auto fontIndex = [&](const QString& family) {
        for (std::size_t i = 0; i < fonts.size(); ++i)
            if (fonts[i] == family)
                return static_cast<int>(i);
        fonts.push_back(family);
        return static_cast<int>(fonts.size() - 1);
    };
    // Numbers start at 1, because the table written below opens with an empty entry for the
    // default colour.
    auto colourIndex = [&](const QColor& c) {
        for (std::size_t i = 0; i < colours.size(); ++i)
            if (colours[i] == c)
                return static_cast<int>(i + 1);
        colours.push_back(c);
        return static_cast<int>(colours.size());
    };
    const QString defaultFamily = document.defaultFont().family();
    // Reserves number 0 for the default family, to which \deff0 points.
    fontIndex(defaultFamily);

    std::string body;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const Qt::Alignment a = block.blockFormat().alignment();
        // Resets the paragraph first, since the alignment would otherwise carry over from the
        // block before.
        body += "\\pard";
        if (a & Qt::AlignRight)
            body += "\\qr";
        else if (a & Qt::AlignHCenter)
            body += "\\qc";
        else if (a & Qt::AlignJustify)
            body += "\\qj";
        body += ' ';
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment frag = it.fragment();
            if (!frag.isValid())
                continue;
            const QTextCharFormat f = frag.charFormat();
            const QStringList families = f.fontFamilies().toStringList();
            const QString family = families.isEmpty() ? defaultFamily : families.first();
            double points = f.fontPointSize();
            // Text with no size of its own takes the default font's. That is not positive when the
            // font is sized in pixels, and then 12 is used.
            if (points <= 0)
                points = document.defaultFont().pointSizeF() > 0 ? document.defaultFont().pointSizeF() : 12;
            // Each fragment is a group of its own, so its bold, colour and size end at the brace
            // and need no switching off.
            body += "{\\f" + std::to_string(fontIndex(family));
            // Half-points, rounded: 10.5 points give 21 and 11.25 give 23.
            body += "\\fs" + std::to_string(static_cast<int>(points * 2 + 0.5));
            if (f.fontWeight() >= QFont::Bold)
                body += "\\b";
            if (f.fontItalic())
                body += "\\i";
            if (f.fontUnderline())
                body += "\\ul";
            if (f.fontStrikeOut())
                body += "\\strike";
            if (f.hasProperty(QTextFormat::ForegroundBrush))
                body += "\\cf" + std::to_string(colourIndex(f.foreground().color()));
            body += ' ';
            AppendEscaped(body, frag.text());
            body += '}';
        }
        // A \par after the last block would come back as an extra empty paragraph.
        if (block.next().isValid())
            body += "\\par\r\n";
    }

    std::string out = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl";
    for (std::size_t i = 0; i < fonts.size(); ++i) {
        out += "{\\f" + std::to_string(i) + "\\fnil ";
        AppendEscaped(out, fonts[i]);
        out += ";}";
    }
    out += "}\r\n{\\colortbl ;";
    for (const QColor& c : colours)
        out += "\\red" + std::to_string(c.red()) + "\\green" + std::to_string(c.green()) + "\\blue" +
               std::to_string(c.blue()) + ";";
    out += "}\r\n";
    out += body;
    out += "}\r\n";
    return out;
}

} // namespace common
