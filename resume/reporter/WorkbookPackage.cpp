/*
 * Unpacks a spreadsheet file into a list of named parts, adds sheets and date formats by rewriting
 * XML, and packs the list again in memory; the file on disk is opened for reading only. Changes to
 * XML go through Walk, which streams one part token by token from reader to writer and lets an
 * Edit insert or alter something on the way. DateStyle and AddSheet build on the names, ids and
 * parts that the constructor has collected. Bytes packs what the parts hold when it is called, so
 * sheets and formats have to be added before it.
 */
#include "resume/reporter/WorkbookPackage.h"

#include "resume/reporter/ReporterData.h"

#include "common/text/Text.h"

#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <functional>
#include <memory>
#include <set>
#include <zip.h>

namespace resume {

namespace {

// Elements are matched by these URIs and not by prefix, so a part may write x:sheet or plain sheet
// and is read alike.
const char* const kMainNs = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
const char* const kRelationsNs = "http://schemas.openxmlformats.org/package/2006/relationships";
const char* const kTypesNs = "http://schemas.openxmlformats.org/package/2006/content-types";
const char* const kOfficeRelationsNs = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
const char* const kPropertiesNs = "http://schemas.openxmlformats.org/officeDocument/2006/extended-properties";
const char* const kVariantNs = "http://schemas.openxmlformats.org/officeDocument/2006/docPropsVTypes";
const char* const kWorksheetType = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet";
const char* const kWorksheetContent = "application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml";

const char* const kContentTypesPart = "[Content_Types].xml";
const char* const kWorkbookPart = "xl/workbook.xml";
const char* const kRelationsPart = "xl/_rels/workbook.xml.rels";
const char* const kPropertiesPart = "docProps/app.xml";
const char* const kStylesPart = "xl/styles.xml";

// A workbook is a few parts of some kilobytes; these bounds keep a file that only claims to be one
// from taking the memory.
constexpr zip_int64_t kMaxParts = 10000;
// The limit is on the sum of the unpacked parts, 64 * 1,048,576 = 67,108,864 bytes, not on one
// part.
constexpr std::size_t kMaxBytes = 64u << 20;

struct ZipDiscard {
    void operator()(zip_t* zip) const { zip_discard(zip); }
};

std::string ZipErrorText(int code) {
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    std::string text = zip_error_strerror(&error);
    zip_error_fini(&error);
    return text;
}

// Called at each token of a part before it is copied: it may write more first, or write the token
// itself in a changed form and return true.
using Edit = std::function<bool(const QXmlStreamReader&, QXmlStreamWriter&)>;

// Copies the start tag where the reader stands, its namespace declarations as they are written; the
// attribute `name` (when given) takes a new value.
void CopyStartWith(const QXmlStreamReader& r, QXmlStreamWriter& w, const QString& name, const QString& value) {
    // Names go out as plain qualified strings and declarations as ordinary attributes, so the
    // writer makes up no prefixes of its own. The reader keeps declarations apart from
    // attributes(), hence the two loops.
    w.writeStartElement(r.qualifiedName().toString());
    for (const QXmlStreamNamespaceDeclaration& d : r.namespaceDeclarations())
        w.writeAttribute(d.prefix().isEmpty() ? QStringLiteral("xmlns") : "xmlns:" + d.prefix().toString(),
                         d.namespaceUri().toString());
    for (const QXmlStreamAttribute& a : r.attributes())
        w.writeAttribute(a.qualifiedName().toString(),
                         !name.isEmpty() && a.qualifiedName() == name ? value : a.value().toString());
}

// Copies the token where the reader stands with its prefixes and namespace declarations as they are
// written, so that a part that names prefixes in its attributes (mc:Ignorable) still reads the same.
void CopyToken(const QXmlStreamReader& r, QXmlStreamWriter& w) {
    switch (r.tokenType()) {
    case QXmlStreamReader::StartDocument:
        if (!r.documentVersion().isEmpty()) {
            if (r.isStandaloneDocument())
                w.writeStartDocument(r.documentVersion().toString(), true);
            else
                w.writeStartDocument(r.documentVersion().toString());
        }
        break;
    case QXmlStreamReader::StartElement:
        CopyStartWith(r, w, {}, {});
        break;
    case QXmlStreamReader::EndElement:
        w.writeEndElement();
        break;
    case QXmlStreamReader::Characters:
        if (r.isCDATA())
            w.writeCDATA(r.text().toString());
        else
            w.writeCharacters(r.text().toString());
        break;
    case QXmlStreamReader::Comment:
        w.writeComment(r.text().toString());
        break;
    case QXmlStreamReader::ProcessingInstruction:
        w.writeProcessingInstruction(r.processingInstructionTarget().toString(),
                                     r.processingInstructionData().toString());
        break;
    case QXmlStreamReader::DTD:
        w.writeDTD(r.text().toString());
        break;
    case QXmlStreamReader::EntityReference:
        w.writeEntityReference(r.name().toString());
        break;
    case QXmlStreamReader::EndDocument:
        w.writeEndDocument();
        break;
    default:
        break;
    }
}

DbFailure Unreadable(const std::string& path, const std::string& reason) {
    return DbFailure(3274, "The workbook " + path + " cannot be read: " + reason + ".");
}

// The part `name` of the workbook at `path` read through, `edit` called at each token, and copied
// with the edits; throws when the part is not well-formed.
std::string Walk(const std::string& path, const std::string& name, const std::string& xml, const Edit& edit) {
    // The reader works on the bytes of `xml` without a copy, so the string must not change or go
    // away until the walk ends. Callers store a result only after Walk has returned.
    QXmlStreamReader r(QByteArray::fromRawData(xml.data(), static_cast<qsizetype>(xml.size())));
    QByteArray bytes;
    QXmlStreamWriter w(&bytes);
    while (!r.atEnd()) {
        r.readNext();
        if (r.hasError())
            break;
        // The edit runs before the copy, so what it writes lands in front of the current token; at
        // an end tag that makes a new last child. An edit that returns true must have written the
        // token itself, or the result lacks it.
        if (!edit(r, w))
            CopyToken(r, w);
    }
    if (r.hasError()) {
        // Unreadable adds a full stop of its own, so one at the end of the reader's message is
        // taken off.
        QString reason = r.errorString();
        if (reason.endsWith('.'))
            reason.chop(1);
        throw Unreadable(path, name + ": " + reason.toStdString() + " (line " + std::to_string(r.lineNumber()) + ")");
    }
    return bytes.toStdString();
}

bool Named(const QXmlStreamReader& r, const char* ns, const char* local) {
    return r.namespaceUri() == QLatin1String(ns) && r.name() == QLatin1String(local);
}
bool IsStart(const QXmlStreamReader& r, const char* ns, const char* local) {
    return r.isStartElement() && Named(r, ns, local);
}
bool IsEnd(const QXmlStreamReader& r, const char* ns, const char* local) {
    return r.isEndElement() && Named(r, ns, local);
}

// Starts an element in the namespace, and with the prefix, of the element the reader stands at.
void StartLike(const QXmlStreamReader& r, QXmlStreamWriter& w, const QString& local) {
    // At the end tag x:sheets the local name "sheet" becomes x:sheet; the prefix is still in scope
    // because the new element lies inside that parent.
    w.writeStartElement(r.prefix().isEmpty() ? local : r.prefix().toString() + ":" + local);
}


QString Attribute(const QXmlStreamReader& r, const char* name) {
    return r.attributes().value(QLatin1String(name)).toString();
}

// The document properties name the sheets twice: a count in the "Worksheets" group of the heading
// pairs, and each sheet's title among the titles of the parts, whose groups follow one another in
// the order of the heading pairs. Without such a group the properties stay as they are.
Edit SheetTitleAdded(const QString& title) {
    // `sheets` stays -1 until the "Worksheets" group is met, `before` sums the counts of the
    // groups ahead of it, and `seen` counts the titles passed. The state is shared because copies
    // of a std::function must go on with the same counts; it serves one walk, so another walk
    // needs a new Edit.
    struct State {
        bool inHeadings = false, inTitles = false, inCount = false, inName = false, inserted = false;
        QString group;
        long long before = 0, sheets = -1, seen = 0;
    };
    auto s = std::make_shared<State>();
    return [s, title](const QXmlStreamReader& r, QXmlStreamWriter& w) {
        const auto addTitle = [&] {
            StartLike(r, w, "lpstr");
            w.writeCharacters(title);
            w.writeEndElement();
            s->inserted = true;
        };
        if (IsStart(r, kPropertiesNs, "HeadingPairs") || IsEnd(r, kPropertiesNs, "HeadingPairs")) {
            s->inHeadings = r.isStartElement();
        } else if (IsStart(r, kPropertiesNs, "TitlesOfParts") || IsEnd(r, kPropertiesNs, "TitlesOfParts")) {
            // Titles are touched only when the headings, read earlier in the same walk, gave a
            // count of sheets.
            s->inTitles = r.isStartElement() && s->sheets >= 0;
        } else if (s->inHeadings) {
            if (IsStart(r, kVariantNs, "lpstr")) {
                s->inName = true;
                s->group.clear();
            } else if (IsEnd(r, kVariantNs, "lpstr")) {
                s->inName = false;
            } else if (IsStart(r, kVariantNs, "i4") || IsEnd(r, kVariantNs, "i4")) {
                s->inCount = r.isStartElement();
            } else if (r.isCharacters() && s->inName) {
                s->group += r.text();
            } else if (r.isCharacters() && s->inCount) {
                const long long count = r.text().trimmed().toLongLong();
                if (s->group == QLatin1String("Worksheets") && s->sheets < 0) {
                    s->sheets = count;
                    // Returning true keeps the old count from being copied behind the new one. The
                    // vector of heading pairs keeps its size, since no pair is added.
                    w.writeCharacters(QString::number(count + 1));
                    return true;
                }
                if (s->sheets < 0)
                    s->before += count;
            }
        } else if (s->inTitles) {
            if (IsStart(r, kVariantNs, "vector")) {
                CopyStartWith(r, w, "size", QString::number(Attribute(r, "size").toLongLong() + 1));
                return true;
            }
            // With "Worksheets" 3 and "Named Ranges" 2, before is 0 and sheets is 3: titles 0 to 2
            // pass, the new one goes in before title 3, the first range, and size goes from 5 to
            // 6. When the sheets are the last group no such title follows, and the end of the
            // vector takes the new one.
            if (IsStart(r, kVariantNs, "lpstr") && !s->inserted && s->seen++ == s->before + s->sheets)
                addTitle();
            else if (IsEnd(r, kVariantNs, "vector") && !s->inserted)
                addTitle();
        }
        return false;
    };
}

} // namespace

// Everything is read here, so the archive is closed when the constructor ends, by a throw as well,
// and the other methods work on memory alone.
WorkbookPackage::WorkbookPackage(std::string path) : path_(std::move(path)) {
    int code = 0;
    zip_t* zip = zip_open(path_.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
    if (!zip)
        Damaged(ZipErrorText(code));
    const std::unique_ptr<zip_t, ZipDiscard> open(zip);
    const zip_int64_t count = zip_get_num_entries(zip, 0);
    if (count < 0 || count > kMaxParts)
        Damaged("it holds " + std::to_string(count) + " parts");
    std::size_t total = 0;
    for (zip_int64_t i = 0; i < count; ++i) {
        const char* entry = zip_get_name(zip, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_GUESS);
        if (!entry)
            Damaged(zip_strerror(zip));
        std::string name = entry;
        if (name.empty() || name.back() == '/')
            continue; // a folder entry is no part
        zip_file_t* file = zip_fopen_index(zip, static_cast<zip_uint64_t>(i), 0);
        if (!file)
            Damaged(name + ": " + zip_strerror(zip));
        std::string bytes;
        char buffer[16384];
        zip_int64_t got = 0;
        // The loop ends at the end of the part, at a read error (got below 0) or when the sum
        // passes the limit. The block that passes it is counted but not appended, so what is
        // stored stays within kMaxBytes.
        while ((got = zip_fread(file, buffer, sizeof buffer)) > 0 && (total += static_cast<std::size_t>(got)) <= kMaxBytes)
            bytes.append(buffer, static_cast<std::size_t>(got));
        // The error text belongs to the open file and has to be copied before zip_fclose.
        const std::string failed = got < 0 ? zip_error_strerror(zip_file_get_error(file)) : "";
        zip_fclose(file);
        if (got < 0)
            Damaged(name + ": " + failed);
        if (total > kMaxBytes)
            Damaged("its parts unpack to more than " + std::to_string(kMaxBytes >> 20) + " MB");
        parts_.push_back({std::move(name), std::move(bytes)});
    }
    // Called for the exception that PartBytes throws when a part is absent. Styles are asked for
    // later, by DateStyle, and the document properties may be missing altogether.
    for (const char* required : {kContentTypesPart, kWorkbookPart, kRelationsPart})
        PartBytes(required);

    bool listed = false;
    // This walk only collects, and its copy of the part is dropped. A sheets element in another
    // namespace leaves `listed` false, and the workbook is refused.
    const Edit scan = [&](const QXmlStreamReader& r, QXmlStreamWriter&) {
        if (IsStart(r, kMainNs, "sheets")) {
            listed = true;
        } else if (IsStart(r, kMainNs, "sheet")) {
            sheetNames_.push_back(Attribute(r, "name"));
            // Ids need not follow the order of the sheets: 1, 7, 3 gives 7, and the next sheet
            // gets 8.
            lastSheetId_ = std::max(lastSheetId_, Attribute(r, "sheetId").toLongLong());
        } else if (IsStart(r, kMainNs, "workbookPr")) {
            const QString dates = Attribute(r, "date1904");
            dates1904_ = dates == QLatin1String("1") || dates == QLatin1String("true");
        }
        return false;
    };
    Walk(path_, kWorkbookPart, PartBytes(kWorkbookPart), scan);
    if (!listed)
        Damaged(std::string(kWorkbookPart) + " lists no sheets");
}

// Names are compared exactly, and the first part of that name wins. The reference points into
// parts_, so it must not be kept across a push_back.
std::string& WorkbookPackage::PartBytes(const std::string& name) {
    for (Part& part : parts_)
        if (part.name == name)
            return part.bytes;
    Damaged("it holds no " + name);
}

void WorkbookPackage::Damaged(const std::string& reason) const {
    throw Unreadable(path_, reason);
}

// Cells name a format by its position in cellXfs, so the result is that position, counted from 0.
// Answers kept in dateStyles_ stay right because new formats go behind the others.
int WorkbookPackage::DateStyle(CellKind kind) {
    if (const auto known = dateStyles_.find(kind); known != dateStyles_.end())
        return known->second;
    // The built-in number formats of every spreadsheet program: a short date, date and time, a time.
    const QString format = kind == CellKind::Date ? "14" : kind == CellKind::DateTime ? "22" : "21";
    // A format matches only with font, fill and border 0 or absent, so that a date does not take
    // over the looks of some other cell.
    const auto zero = [](const QString& v) { return v.isEmpty() || v == QLatin1String("0"); };
    bool inFormats = false, listed = false;
    int count = 0, found = -1;
    const Edit scan = [&](const QXmlStreamReader& r, QXmlStreamWriter&) {
        if (IsStart(r, kMainNs, "cellXfs") || IsEnd(r, kMainNs, "cellXfs")) {
            // Elements named xf also occur in cellStyleXfs; counting those would shift the index.
            inFormats = r.isStartElement();
            listed = true;
        } else if (inFormats && IsStart(r, kMainNs, "xf")) {
            if (found < 0 && Attribute(r, "numFmtId") == format && zero(Attribute(r, "fontId")) &&
                zero(Attribute(r, "fillId")) && zero(Attribute(r, "borderId")))
                found = count;
            ++count;
        }
        return false;
    };
    std::string& styles = PartBytes(kStylesPart);
    Walk(path_, kStylesPart, styles, scan);
    if (!listed)
        Damaged(std::string(kStylesPart) + " lists no cell formats");
    if (found < 0) {
        const Edit add = [&](const QXmlStreamReader& r, QXmlStreamWriter& w) {
            if (IsStart(r, kMainNs, "cellXfs") && !Attribute(r, "count").isEmpty()) {
                CopyStartWith(r, w, "count", QString::number(count + 1));
                return true;
            }
            // The existing positions must not move: with 5 formats numbered 0 to 4, the new one
            // becomes number 5 and the count 6.
            if (IsEnd(r, kMainNs, "cellXfs")) {
                StartLike(r, w, "xf");
                w.writeAttribute("numFmtId", format);
                for (const char* attribute : {"fontId", "fillId", "borderId", "xfId"})
                    w.writeAttribute(attribute, "0");
                w.writeAttribute("applyNumberFormat", "1");
                w.writeEndElement();
            }
            return false;
        };
        // The part is replaced only once the walk has succeeded; if it throws, the styles stay as
        // they were.
        styles = Walk(path_, kStylesPart, styles, add);
        found = count;
    }
    dateStyles_[kind] = found;
    return found;
}

// Works in three steps: gather the names and ids in use, write the changed parts aside, then put
// them in place. The sheet's XML goes in as given, without being parsed.
void WorkbookPackage::AddSheet(const QString& name, std::string sheetXml) {
    // The part takes a name that no part, relation or content type uses yet, and the relation an id
    // of its own.
    std::set<std::string> taken;
    // Part names in a package are equal regardless of case, so they are compared in lower case.
    for (const Part& part : parts_)
        taken.insert(common::Lower(part.name));
    std::set<QString> ids;
    const Edit relations = [&](const QXmlStreamReader& r, QXmlStreamWriter&) {
        if (IsStart(r, kRelationsNs, "Relationship")) {
            ids.insert(Attribute(r, "Id"));
            // A target is relative to the xl folder unless it starts with a slash:
            // "worksheets/Sheet2.xml" and "/xl/worksheets/sheet2.xml" both become
            // "xl/worksheets/sheet2.xml". External targets lie outside the package and use up no
            // part name.
            const QString target = Attribute(r, "Target");
            if (Attribute(r, "TargetMode") != QLatin1String("External"))
                taken.insert(common::Lower(target.startsWith('/') ? target.mid(1).toStdString()
                                                                  : "xl/" + target.toStdString()));
        }
        return false;
    };
    const Edit types = [&](const QXmlStreamReader& r, QXmlStreamWriter&) {
        if (IsStart(r, kTypesNs, "Override"))
            taken.insert(common::Lower(Attribute(r, "PartName").mid(1).toStdString()));
        return false;
    };
    Walk(path_, kRelationsPart, PartBytes(kRelationsPart), relations);
    Walk(path_, kContentTypesPart, PartBytes(kContentTypesPart), types);
    int number = 1;
    // The lowest free number is taken: with sheet1 and sheet3 in use the file is sheet2.xml. The
    // place of the sheet comes from its entry in the workbook, not from this number.
    while (taken.count("xl/worksheets/sheet" + std::to_string(number) + ".xml"))
        ++number;
    const QString file = "worksheets/sheet" + QString::number(number) + ".xml";
    int idNumber = 1;
    while (ids.count("rId" + QString::number(idNumber)))
        ++idNumber;
    const QString id = "rId" + QString::number(idNumber);

    const auto element = [](const QXmlStreamReader& r, QXmlStreamWriter& w, const char* local,
                            std::initializer_list<std::pair<QString, QString>> attributes) {
        StartLike(r, w, local);
        for (const auto& [attribute, value] : attributes)
            w.writeAttribute(attribute, value);
        w.writeEndElement();
    };
    std::vector<std::pair<std::string, std::string>> changed;
    // Results wait in `changed` while parts_ still holds the old text, so an exception in a later
    // walk leaves no half-added sheet behind.
    const auto change = [&](const char* part, const Edit& edit) {
        changed.emplace_back(part, Walk(path_, part, PartBytes(part), edit));
    };
    change(kWorkbookPart, [&](const QXmlStreamReader& r, QXmlStreamWriter& w) {
        // The prefix r is declared on the new element itself, so r:id holds whether or not the
        // workbook declares it. The id leads to the relation, whose target is the new part.
        if (IsEnd(r, kMainNs, "sheets"))
            element(r, w, "sheet",
                    {{"xmlns:r", kOfficeRelationsNs},
                     {"name", name},
                     {"sheetId", QString::number(lastSheetId_ + 1)},
                     {"r:id", id}});
        return false;
    });
    change(kRelationsPart, [&](const QXmlStreamReader& r, QXmlStreamWriter& w) {
        if (IsEnd(r, kRelationsNs, "Relationships"))
            element(r, w, "Relationship", {{"Id", id}, {"Type", kWorksheetType}, {"Target", file}});
        return false;
    });
    change(kContentTypesPart, [&](const QXmlStreamReader& r, QXmlStreamWriter& w) {
        if (IsEnd(r, kTypesNs, "Types"))
            element(r, w, "Override", {{"PartName", "/xl/" + file}, {"ContentType", kWorksheetContent}});
        return false;
    });
    // The properties are optional and PartBytes would throw without them, so the list is searched
    // instead.
    for (const Part& part : parts_)
        if (part.name == kPropertiesPart)
            change(kPropertiesPart, SheetTitleAdded(name));

    for (auto& [part, bytes] : changed)
        PartBytes(part) = std::move(bytes);
    parts_.push_back({"xl/" + file.toStdString(), std::move(sheetXml)});
    // Names and the highest id follow along, so another AddSheet can go on without reading the
    // workbook part again.
    sheetNames_.push_back(name);
    ++lastSheetId_;
}

std::string WorkbookPackage::Bytes() const {
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
    zip_t* zip = buffer ? zip_open_from_source(buffer, ZIP_CREATE | ZIP_TRUNCATE, &error) : nullptr;
    const auto fail = [&](const std::string& reason) {
        zip_error_fini(&error);
        throw DbFailure(75, "The workbook made from " + path_ + " cannot be packed: " + reason + ".");
    };
    if (!zip) {
        // A failed open leaves the buffer with the caller; a successful one hands it to the
        // archive.
        if (buffer)
            zip_source_free(buffer);
        fail(zip_error_strerror(&error));
    }
    // The buffer outlives the archive: the packed bytes are read from it once it is closed.
    zip_source_keep(buffer);
    const std::unique_ptr<zip_source_t, decltype(&zip_source_free)> keep(buffer, zip_source_free);
    for (const Part& part : parts_) {
        // With 0 as the last argument libzip does not take over the bytes. It reads them at
        // zip_close, so parts_ has to stay untouched until then.
        zip_source_t* bytes = zip_source_buffer(zip, part.bytes.data(), part.bytes.size(), 0);
        // zip_file_add takes over the source when it succeeds; after a failure it is still ours to
        // free.
        if (!bytes || zip_file_add(zip, part.name.c_str(), bytes, ZIP_FL_ENC_UTF_8) < 0) {
            if (bytes)
                zip_source_free(bytes);
            const std::string reason = zip_strerror(zip);
            zip_discard(zip);
            fail(reason);
        }
    }
    // The packing happens here. When it fails the archive is still open and has to be discarded,
    // after its error text is copied.
    if (zip_close(zip) != 0) {
        const std::string reason = zip_strerror(zip);
        zip_discard(zip);
        fail(reason);
    }
    zip_stat_t stat;
    std::string out;
    if (zip_source_stat(buffer, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE) || zip_source_open(buffer) != 0)
        fail(zip_error_strerror(zip_source_error(buffer)));
    out.resize(stat.size);
    const zip_int64_t got = zip_source_read(buffer, out.data(), out.size());
    zip_source_close(buffer);
    // A short read is a failure too, since the rest of `out` would be zero bytes.
    if (got < 0 || static_cast<zip_uint64_t>(got) != stat.size)
        fail("the packed bytes cannot be read back");
    zip_error_fini(&error);
    return out;
}

} // namespace resume
