#include "fuzz/Harnesses.h"

#include "common/richtext/Rtf.h"

#include <QTextDocument>

namespace fuzz {

namespace {

// A document kept for the process: making and destroying two text documents for every input costs the
// harness a tenth of its inputs a second. The reader clears the document before it reads into it, and
// the document records no undo steps, so that nothing of one input is left for the next.
QTextDocument& KeptDocument(int which) {
    static QTextDocument* documents[2] = {};
    QTextDocument*& document = documents[which];
    if (!document) {
        document = new QTextDocument;
        document->setUndoRedoEnabled(false);
    }
    return *document;
}

} // namespace

int FuzzRtf(const std::uint8_t* data, std::size_t size) {
    QuietDialogs quiet;
    if (size == 0)
        return 0;
    // With the first byte's lowest bit set the rest goes inside an RTF group, so that mutations that
    // lose the "{\rtf" header still reach the reader.
    const std::string rest = Bytes(data + 1, size - 1);
    QTextDocument& read = KeptDocument(0);
    common::RtfToDocument((data[0] & 1) != 0 ? "{\\rtf1 " + rest + "}" : rest, read);
    const std::string written = common::DocumentToRtf(read);
    if (written.find('<') != std::string::npos)
        throw HarnessFailure("the RTF written holds \"<\", which would start a tag in page text");
    QTextDocument& again = KeptDocument(1);
    common::RtfToDocument(written, again);
    if (again.toPlainText() != read.toPlainText())
        throw HarnessFailure("the text of the RTF written reads back otherwise");
    return 0;
}

} // namespace fuzz
