/*
 * Lays out a report design over rows read from a query and paints it page by page, for a preview
 * window or a printer. ReadReportRows copies the query's result into memory, ReportPreview::Load
 * hands it to the window, and both the preview's paint signal and Print send it through
 * RenderReport. Each rendering uses a fresh Renderer, which measures a section, breaks the page
 * where needed and then draws. Positions are in twips from the top of the printed area, and the
 * renderer's current position and page number carry over from one section to the next. A printer
 * has to go through Prepare before it is rendered to, since the scale and page height come from
 * its page layout.
 */
#include "resume/reporter/ReportPreview.h"

#include "resume/reporter/ReporterData.h"

#include "common/dialogs/Dialogs.h"
#include "common/text/Text.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QScreen>
#include <QStyle>
#include <QTextLayout>
#include <QSqlRecord>
#include <QVBoxLayout>
#include <algorithm>
#include <map>
#include <memory>

namespace resume {

namespace {

// Shared by all previews. While it is empty, PreparePrinter leaves the printer's output as it is.
QString g_printTarget;

// The margins of every printed page, in inches.
constexpr double kMargin = 0.5;

// Used for both measuring and drawing; if the two used different fonts, the computed heights would
// no longer fit the text.
QFont FontOf(const ReportControl& c) {
    QFont font("Times New Roman");
    // One painter unit is a twip, twenty to a point.
    font.setPixelSize(static_cast<int>(c.points * 20));
    // The size above is a whole number of twips: 11.25 points give 225, and a finer fraction would
    // be dropped.
    font.setBold(c.bold);
    font.setItalic(c.italic);
    font.setUnderline(c.underline);
    return font;
}

// Serves one run only, as the page count is not reset. It keeps references to the design, rows and
// printer, which must outlive it.
class Renderer {
public:
    Renderer(const ReportDesign& design, const ReportRows& rows, const std::string& title, QPrinter& printer)
        : design_(design), rows_(rows), title_(common::FromAnsi(title)), printer_(printer) {}

    // Returns the number of pages, or 0 when painting on the printer cannot be started.
    int Run() {
        if (!painter_.begin(&printer_))
            return 0;
        const QRectF page = printer_.pageLayout().paintRectPixels(printer_.resolution());
        // A design wider than the paper between its margins is drawn smaller, so that none of it is cut.
        double scale = printer_.resolution() / 1440.0;
        if (design_.width > 0 && design_.width * scale > page.width())
            scale = page.width() / design_.width;
        painter_.scale(scale, scale);
        // A reduced scale fits more twips on a page. With 10 inches of printed height, full size
        // gives 14400; a design of 11415 on a width of 10800 gives about 15220.
        pageHeight_ = page.height() / scale;
        // Must come before the first Section, which judges the room left from the y_ and top_ set
        // here.
        StartPage();
        Section(design_.reportHeader, nullptr);
        if (design_.grouped) {
            // Groups in the order of each name's first row, every row of a name in its group.
            const int nameColumn = rows_.Column("FullName");
            std::vector<QString> order;
            std::map<QString, std::vector<const std::vector<QVariant>*>> groups;
            for (const auto& row : rows_.rows) {
                const QString name = nameColumn >= 0 ? row[static_cast<std::size_t>(nameColumn)].toString() : QString();
                // An empty group means the name is new, so it enters the order once. Without a
                // FullName column all rows share the empty name and form one group.
                auto& group = groups[name];
                if (group.empty())
                    order.push_back(name);
                group.push_back(&row);
            }
            for (const QString& name : order) {
                const auto& group = groups[name];
                Section(design_.groupHeader, group.front());
                for (const auto* row : group)
                    Section(design_.detail, row);
                Section(design_.groupFooter, group.back());
            }
        } else {
            for (const auto& row : rows_.rows)
                Section(design_.detail, &row);
        }
        Section(design_.reportFooter, nullptr);
        EndPage();
        painter_.end();
        return page_;
    }

private:
    // Gives the text as it stands at the moment of the call, with the current page number. A field
    // without a row, as in headers and footers of the page or report, or with an unknown column,
    // is empty.
    QString Value(const ReportControl& c, const std::vector<QVariant>* row) const {
        if (c.kind == ReportControl::Kind::Label) {
            QString text = common::FromAnsi(c.text);
            text.replace("%i", title_);
            text.replace("%p", QString::number(page_));
            return text;
        }
        const int column = rows_.Column(c.text);
        if (!row || column < 0)
            return {};
        return common::FromAnsi(Text((*row)[static_cast<std::size_t>(column)])).replace("\r\n", "\n");
    }

    struct Placed {
        const ReportControl* control;
        double top, height;
        double pushed = 0; // by the growth of what lies above
    };

    // Growing fields push what lies below them down by what they grew; an empty shrinking one gives up
    // its room and the gap below it, and what lies below moves up.
    std::vector<Placed> Layout(const ReportSection& s, const std::vector<QVariant>* row, double* sectionHeight) const {
        std::vector<const ReportControl*> order;
        for (const ReportControl& c : s.controls)
            order.push_back(&c);
        // The loops below rely on this order: whatever can push a control down has been placed
        // before it. Controls with equal tops keep the order of the design.
        std::stable_sort(order.begin(), order.end(),
                         [](const ReportControl* a, const ReportControl* b) { return a->top < b->top; });
        // The room each top given up frees: down to the next control's top, or the section's end.
        std::map<int, double> freed;
        for (std::size_t i = 0; i < order.size(); ++i) {
            const ReportControl* c = order[i];
            if (!c->shrinks || c->kind == ReportControl::Kind::Line || !Value(*c, row).trimmed().isEmpty())
                continue;
            // With no lower control, the freed room runs to the end of the section. In RptResume
            // an empty heading frees 432 and its empty text 576, together the full 1008 of that
            // part.
            int next = std::max(s.height, c->top + c->height);
            for (std::size_t j = i + 1; j < order.size(); ++j)
                if (order[j]->top > c->top) {
                    next = order[j]->top;
                    break;
                }
            freed[c->top] = std::max(freed[c->top], static_cast<double>(next - c->top));
        }
        const auto freedAbove = [&freed](int top) {
            double sum = 0;
            for (const auto& [at, room] : freed)
                if (at < top)
                    sum += room;
            return sum;
        };
        const auto freedBelow = [&freed](int top) {
            double sum = 0;
            for (const auto& [at, room] : freed)
                if (at > top)
                    sum += room;
            return sum;
        };
        std::vector<Placed> placed;
        // Starts from the height that remains if nothing grows. All tops are 0 or more, so -1
        // takes in all the freed room.
        double bottom = s.height - freedBelow(-1);
        for (const ReportControl* c : order) {
            double shift = 0;
            // Only controls that end at or above this one's top push it; neighbours in the same
            // row do not. The largest push is taken, not the sum, because `pushed` already
            // contains what came from higher up.
            for (const Placed& p : placed)
                if (p.control->top + p.control->height <= c->top)
                    shift = std::max(shift, p.pushed + p.height - p.control->height);
            double height = c->height;
            const bool gone = freed.count(c->top) && c->shrinks && Value(*c, row).trimmed().isEmpty();
            if (gone)
                height = 0;
            else if (c->grows && c->kind != ReportControl::Kind::Line) {
                const QFontMetricsF metrics(FontOf(*c));
                // The huge height lets the wrapped text take as much as it needs at the control's
                // width. The result can raise the declared height but never lower it.
                const QRectF needed = metrics.boundingRect(QRectF(0, 0, c->width, 1e9),
                                                           static_cast<int>(c->align) | Qt::TextWordWrap,
                                                           Value(*c, row));
                height = std::max<double>(height, needed.height());
            }
            const double top = c->top + shift - freedAbove(c->top);
            // For a control that is gone, its declared height is added to `pushed` to cancel the
            // subtraction in the loop above. It then passes on just the push it received, and its
            // freed room is counted only through `freed`.
            placed.push_back({c, top, height, shift + (gone ? c->height : 0)});
            // Keeps the gap the design leaves under the control, less any room freed further down.
            if (!gone)
                bottom = std::max(bottom, top + height +
                                              std::max(0.0, s.height - c->top - c->height - freedBelow(c->top)));
        }
        *sectionHeight = bottom;
        return placed;
    }

    // Draws without checking for room, which is why page headers and footers use it: going through
    // Section could start a page from within a page change.
    void Draw(const ReportSection& s, const std::vector<QVariant>* row) {
        double height = 0;
        const std::vector<Placed> placed = Layout(s, row, &height);
        Draw(placed, row, height);
    }

    void Draw(const std::vector<Placed>& placed, const std::vector<QVariant>* row, double height) {
        DrawAt(placed, row, y_);
        y_ += height;
    }

    void DrawAt(const std::vector<Placed>& placed, const std::vector<QVariant>* row, double origin) {
        for (const Placed& p : placed) {
            const ReportControl& c = *p.control;
            if (c.kind == ReportControl::Kind::Line) {
                painter_.drawLine(QPointF(c.left, origin + p.top), QPointF(c.left + c.width, origin + p.top));
                continue;
            }
            painter_.setFont(FontOf(c));
            // Drawing is confined to this rectangle, so text that does not fit in a control that
            // cannot grow is cut off.
            painter_.drawText(QRectF(c.left, origin + p.top, c.width, p.height),
                              static_cast<int>(c.align) | Qt::TextWordWrap | Qt::AlignTop, Value(c, row));
        }
    }

    // The footer has to be drawn before newPage, while the painter is still on the page being
    // left.
    void NextPage() {
        EndPage();
        printer_.newPage();
        StartPage();
    }

    double Bottom() const { return pageHeight_ - design_.pageFooter.height; }

    // Draws a section in one piece where it can, on the next page if this one is too full. With
    // 13125 twips between header and footer, a section of 13000 moves to a new page, while one of
    // 20000 starts where it is and is sliced.
    void Section(const ReportSection& s, const std::vector<QVariant>* row) {
        if (s.height == 0 && s.controls.empty())
            return;
        double height = 0;
        const std::vector<Placed> placed = Layout(s, row, &height);
        const bool fitsAPage = height <= Bottom() - top_;
        // The last condition avoids leaving a page that has nothing below its header.
        if (fitsAPage && y_ + height > Bottom() && y_ > top_)
            NextPage();
        // If header and footer leave no room at all, slicing would never advance, so the section
        // is drawn as it is.
        if (fitsAPage || Bottom() - top_ <= 0) {
            Draw(placed, row, height);
            return;
        }
        // Taller than a whole page (a long resume text): the section goes on over as many pages as it
        // needs, each page showing the next slice of it, cut between two lines of text.
        std::vector<std::unique_ptr<QTextLayout>> layouts;
        // Keeps layouts[i] matched to placed[i], which the slicing functions depend on.
        for (const Placed& p : placed)
            layouts.push_back(LaidOut(p, row));
        double offset = 0;
        for (;;) {
            // The point in the section that falls on the page's bottom. With 13125 free, a section
            // of 20000 is cut at 13125 or slightly above, and the rest follows on the next page.
            const double limit = offset + (Bottom() - y_);
            const double cut = limit >= height ? height : CutBefore(placed, layouts, offset, limit);
            DrawSlice(placed, layouts, offset, cut);
            y_ += cut - offset;
            if (cut >= height)
                return;
            offset = cut;
            NextPage();
        }
    }

    // A text control's lines as they stand in its section, each line's position relative to the
    // control's top; null for a line control.
    std::unique_ptr<QTextLayout> LaidOut(const Placed& p, const std::vector<QVariant>* row) const {
        const ReportControl& c = *p.control;
        if (c.kind == ReportControl::Kind::Line)
            return nullptr;
        // QTextLayout handles a single paragraph, so line breaks must be line separators to start
        // a new line.
        auto layout = std::make_unique<QTextLayout>(Value(c, row).replace('\n', QChar::LineSeparator), FontOf(c));
        QTextOption option(c.align);
        option.setWrapMode(QTextOption::WordWrap);
        layout->setTextOption(option);
        layout->beginLayout();
        double y = 0;
        for (QTextLine line = layout->createLine(); line.isValid(); line = layout->createLine()) {
            line.setLineWidth(c.width);
            line.setPosition(QPointF(0, y));
            y += line.height();
        }
        layout->endLayout();
        return layout;
    }

    // Where to cut a slice that may end at `limit`: above every text line that would cross it, so that
    // no line is shown half on one page and half on the next. A line taller than the page is cut.
    static double CutBefore(const std::vector<Placed>& placed, const std::vector<std::unique_ptr<QTextLayout>>& layouts,
                            double offset, double limit) {
        double cut = limit;
        // Raising the cut can make it cross a line in a control already checked, so the search
        // repeats until nothing moves. With a limit of 1000, a line from 990 to 1010 moves the cut
        // to 990; an earlier control's line from 980 to 995 then moves it to 980.
        for (bool moved = true; moved;) {
            moved = false;
            for (std::size_t i = 0; i < placed.size(); ++i) {
                if (!layouts[i])
                    continue;
                for (int k = 0; k < layouts[i]->lineCount(); ++k) {
                    const QTextLine line = layouts[i]->lineAt(k);
                    const double top = placed[i].top + line.y();
                    // Lines starting at `offset` are passed over, so the cut stays below it and
                    // each new page makes progress.
                    if (top > offset && top < cut && top + line.height() > cut) {
                        cut = top;
                        moved = true;
                    }
                }
            }
        }
        return cut;
    }

    // Draws the part of a section between `offset` and `cut` at the page's current position: the text
    // lines that start in it, and the lines whose place lies in it.
    void DrawSlice(const std::vector<Placed>& placed, const std::vector<std::unique_ptr<QTextLayout>>& layouts,
                   double offset, double cut) {
        const double shift = y_ - offset;
        for (std::size_t i = 0; i < placed.size(); ++i) {
            const ReportControl& c = *placed[i].control;
            const double top = placed[i].top;
            if (!layouts[i]) {
                // The start is included and the end is not, so an item lying exactly on the cut is
                // drawn once, on the next page.
                if (top >= offset && top < cut)
                    painter_.drawLine(QPointF(c.left, top + shift), QPointF(c.left + c.width, top + shift));
                continue;
            }
            painter_.setFont(FontOf(c));
            for (int k = 0; k < layouts[i]->lineCount(); ++k) {
                const QTextLine line = layouts[i]->lineAt(k);
                const double lineTop = top + line.y();
                // The text line adds its own position within the layout, so the control's top is
                // passed here, not lineTop.
                if (lineTop >= offset && lineTop < cut)
                    line.draw(&painter_, QPointF(c.left, top + shift));
            }
        }
    }

    // The page is counted before its header is drawn, so that "%p" there is right. top_ then marks
    // where the room for sections begins.
    void StartPage() {
        ++page_;
        y_ = 0;
        Draw(design_.pageHeader, nullptr);
        top_ = y_;
    }

    // Moves y_ to the footer's place at the foot of the page; it is of no use for sections until
    // StartPage resets it.
    void EndPage() {
        y_ = pageHeight_ - design_.pageFooter.height;
        Draw(design_.pageFooter, nullptr);
    }

    const ReportDesign& design_;
    const ReportRows& rows_;
    QString title_;
    QPrinter& printer_;
    QPainter painter_;
    // All in twips: the printed height, the next free position, and the end of the page header.
    double pageHeight_ = 0, y_ = 0, top_ = 0;
    int page_ = 0;
};

} // namespace

// Ignores case. If two columns share a name the first is found; -1 means there is none, and
// callers must check for it.
int ReportRows::Column(const std::string& name) const {
    const std::string wanted = common::Lower(name);
    for (std::size_t i = 0; i < columns.size(); ++i)
        if (common::Lower(columns[i]) == wanted)
            return static_cast<int>(i);
    return -1;
}

// The column names come from the query's record, so they are there even when no row is. Values are
// stored in the same order, which lets an index from Column serve for any row.
ReportRows ReadReportRows(const QSqlDatabase& db, const std::string& sql) {
    ReportRows out;
    QSqlQuery q = Run(db, sql);
    const QSqlRecord record = q.record();
    for (int c = 0; c < record.count(); ++c)
        out.columns.push_back(common::ToAnsi(record.fieldName(c)));
    while (q.next()) {
        std::vector<QVariant> row;
        row.reserve(out.columns.size());
        for (int c = 0; c < record.count(); ++c)
            row.push_back(q.value(c));
        out.rows.push_back(std::move(row));
    }
    return out;
}

int RenderReport(const ReportDesign& design, const ReportRows& rows, const std::string& title, QPrinter& printer) {
    return Renderer(design, rows, title, printer).Run();
}

// Holds for later prints from any preview until it is changed; an empty string ends it.
void SetPrintTarget(const QString& pdfFile) {
    g_printTarget = pdfFile;
}

void PreparePrinter(QPrinter& printer) {
    if (!g_printTarget.isEmpty()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(g_printTarget);
    }
}

ReportPreview::ReportPreview(const ReportDesign& design)
    : QWidget(nullptr, Qt::Window), design_(design), previewPrinter_(QPrinter::HighResolution) {
    setObjectName(QString::fromStdString(design.name));
    setWindowTitle(common::FromAnsi(design.caption));
    // The preview draws on its own engine; the printer is only its page description.
    previewPrinter_.setOutputFormat(QPrinter::PdfFormat);
    // Needed before the first paint, as the renderer takes its page size from this printer.
    Prepare(previewPrinter_);
    auto* layout = new QVBoxLayout(this);
    cmdPrint = new QPushButton("Print", this);
    cmdPrint->setObjectName("cmdPrint");
    layout->addWidget(cmdPrint);
    // The widget draws with this printer but does not own it, so the printer is a member that
    // lives as long as the window.
    preview = new QPrintPreviewWidget(&previewPrinter_, this);
    preview->setObjectName("preview");
    layout->addWidget(preview);
    // Runs whenever the preview has to be rebuilt, so it reads the current rows and title each
    // time.
    connect(preview, &QPrintPreviewWidget::paintRequested, this,
            [this](QPrinter* printer) { RenderReport(design_, rows_, title_, *printer); });
    connect(cmdPrint, &QPushButton::clicked, this, [this] { Print(); });
    // As tall as the screen leaves room for, frame and panels included, and centred on it.
    const QRect room = screen()->availableGeometry();
    // On a free area of 1920 by 1040 this gives 800 by 884: the width meets its cap, the height is
    // 85 percent of 1040.
    const QSize size(std::min(800, room.width() * 9 / 10), std::min(1000, room.height() * 85 / 100));
    setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size, room));
}

// With full page off, drawing starts at the margins, which matches the paint rectangle the
// renderer measures.
void ReportPreview::Prepare(QPrinter& printer) const {
    printer.setPageOrientation(design_.landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    printer.setFullPage(false);
    printer.setPageMargins(QMarginsF(kMargin, kMargin, kMargin, kMargin), QPageLayout::Inch);
}

// The new rows and title must be in place before the update, which paints from them.
void ReportPreview::Load(ReportRows rows, const std::string& title) {
    rows_ = std::move(rows);
    title_ = title;
    preview->updatePreview();
}

// Returns false when the dialog is cancelled or no page could be painted.
bool ReportPreview::Print() {
    QPrinter printer(QPrinter::HighResolution);
    PreparePrinter(printer);
    if (!common::PrintDialog(&printer, this))
        return false;
    // Comes after the dialog, so the design's orientation and margins replace those chosen there.
    Prepare(printer);
    return RenderReport(design_, rows_, title_, printer) > 0;
}

} // namespace resume
