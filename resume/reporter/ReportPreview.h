#pragma once
// The tool's data reports: each design is a table of sections and controls in twips; the renderer
// draws it with QPainter page by page (one unit a twip), puts the title in place of "%i" and the page
// number in place of "%p", and groups the rows by FullName in the order of their first appearance.
// A report opens in a preview window of its own that prints.
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QSqlDatabase>
#include <QVariant>
#include <QWidget>
#include <string>
#include <vector>

namespace resume {

struct ReportControl {
    enum class Kind { Label, Field, Line };
    Kind kind = Kind::Label;
    std::string text; // the label's text or the field's column
    int left = 0, top = 0, width = 0, height = 285;
    double points = 12;
    bool bold = false, italic = false, underline = false;
    bool grows = false;
    // Without text it takes no room, nor the gap down to the next control: what lies below moves up.
    bool shrinks = false;
    Qt::Alignment align = Qt::AlignLeft;
};

struct ReportSection {
    int height = 0;
    std::vector<ReportControl> controls;
};

struct ReportDesign {
    std::string name;
    std::string caption;
    int width = 0;
    bool grouped = false;
    bool landscape = false;
    ReportSection reportHeader, pageHeader, groupHeader, detail, groupFooter, pageFooter, reportFooter;
};

// The rows a report reads: column names and values.
struct ReportRows {
    std::vector<std::string> columns;
    std::vector<std::vector<QVariant>> rows;
    int Column(const std::string& name) const; // -1 when absent (matched without case)
};

const ReportDesign* FindDesign(const std::string& name);
// Reads the statement front to back; throws DbFailure.
ReportRows ReadReportRows(const QSqlDatabase& db, const std::string& sql);
// Draws the report on the device of the painter (begun); pages through `newPage`. Returns the number
// of pages drawn.
int RenderReport(const ReportDesign& design, const ReportRows& rows, const std::string& title, QPrinter& printer);

// Where the tool's prints go: the chosen printer, or this PDF file when one is set (a machine without
// a printer, and the tests).
void SetPrintTarget(const QString& pdfFile);
void PreparePrinter(QPrinter& printer);

class ReportPreview : public QWidget {
    Q_OBJECT
public:
    explicit ReportPreview(const ReportDesign& design);
    // New rows and title; the preview is drawn again.
    void Load(ReportRows rows, const std::string& title);
    // The print button: the printer dialog, then the report on the chosen printer. False when nothing
    // was printed.
    bool Print();

    const ReportDesign& design() const { return design_; }
    const std::string& title() const { return title_; }
    QPrintPreviewWidget* preview;
    QPushButton* cmdPrint;

private:
    void Prepare(QPrinter& printer) const;
    const ReportDesign& design_;
    ReportRows rows_;
    std::string title_;
    QPrinter previewPrinter_;
};

} // namespace resume
