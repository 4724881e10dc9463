#pragma once
// The small RTF layer for rich text boxes: reads the RTF that page text carries into a QTextDocument
// and writes a document back as RTF. It knows fonts and their character sets, sizes, bold, italic, the
// underline kinds, strike-through, super- and subscript, capitals, text and background colours, hidden
// text (kept, not shown), paragraph alignment, paragraphs, line and page breaks and tables; other groups are skipped. RTF
// is bytes (Windows-1252 unless its fonts say otherwise), like every page text.
#include <QTextDocument>
#include <string>
#include <string_view>

namespace common {

// Replaces the document's content by the RTF's text and formatting. Text that does not start with
// "{\rtf" is taken as plain text. Unbalanced braces end the reading where the text ends.
void RtfToDocument(std::string_view rtf, QTextDocument& document);

// The document as RTF: a font table, a colour table, one \par per paragraph break and a row of cells
// for each table row. Characters outside ASCII and the three characters that would start a tag ("<")
// or an RTF control ("\", "{", "}") are written escaped, so the result never holds "<" and stays one
// byte per character.
std::string DocumentToRtf(const QTextDocument& document);

// The document's text as a person sees it: without the hidden text it keeps for writing back.
QString ShownText(const QTextDocument& document);

} // namespace common
