#pragma once
// Printing the shown page: the renderer draws the page surface's controls (their live values) on a
// target in twips, kind after kind; the page loop prints a range of pages at 100 % zoom.
#include "reader/printing/PrintTarget.h"

#include <QStringList>
#include <string>

class QWidget;

namespace reader {
class frmDesign;
class LabelControl;
class AXTextBox;
class AXCombo;
class AXCheckBox;
class AXGridBox;
class AudioSign;
class RichTextControl;
} // namespace reader

namespace reader::printing {

// What printing needs of the reader's main window.
class PrintHost {
public:
    virtual ~PrintHost() = default;
    // The window whose commands are disabled while a page renders; they are found by object name.
    virtual QWidget* MainWindow() = 0;
    virtual frmDesign& Surface() = 0;
    // The shown page's background picture, one character per byte.
    virtual std::string BackImage() = 0;
    virtual void EnableDocumentTools(bool enabled) = 0;
    virtual int CurrentPageNumber() = 0;
    virtual int PageCount() = 0;
    // Shows a page and returns once it has loaded.
    virtual void PageNavigate(int page) = 0;
    virtual double Zoom() = 0; // 1.0 = 100 %
    virtual void SetZoom(double zoom) = 0;
    // Tells the person the outcome of a print in the window's status line.
    virtual void ShowStatus(const QString& /*text*/) {}
};

namespace modPrint {

// The choice of the print options dialog, kept for the whole run.
short StartPage();
void SetStartPage(short page);
short EndPage();
void SetEndPage(short page);
QString PrinterName();
void SetPrinterName(const QString& name);

// The name of the entry that prints into a PDF file, always offered after the system's printers.
QString PdfFileEntry();

inline constexpr long long DefaultFieldBackColor = 0xC4FFFF;
inline constexpr double TwipsPerPixel = 15.0; // a page pixel is 1/96 inch

// Page pixels to twips; the pixel value is rounded first, halves to the even neighbour.
double PixelsToTwipsX(double pixels);
double PixelsToTwipsY(double pixels);

// The commands of the main window that rendering disables, in their order.
const QStringList& DisabledCommands();
void PreparePrinter(PrintHost& host, PrintTarget& target, bool printer);
void RestoreUI(PrintHost& host);

// Draws the shown page. On a printer ends the document when `lastPage`; False when the printer failed
// (the job is then cancelled and the commands enabled again).
bool RenderPage(PrintHost& host, PrintTarget& target, bool printer, bool lastPage, double scale = 1.0);

// Prints pages `first` to `last` (none when first > last): each shown at 100 %, print mode on, then the
// page and zoom shown before come back. False when the printer failed.
bool PrintPages(PrintHost& host, PrintTarget& target, int first, int last);

// The lines a text wraps into in `font` at `widthPixels`: every character kept except the blank or
// line break at which a line ends.
QStringList WrapLines(const QString& text, const QFont& font, double widthPixels);
// A text box's or drop-down's value without a placeholder still standing in it.
QString StripTipText(const QString& text, const QString& tipText);

void PrintLabel(const LabelControl& label, PrintTarget& target);
void PrintTextBox(const AXTextBox& box, PrintTarget& target);
void PrintRichText(const RichTextControl& box, PrintTarget& target);
void PrintDropDownBox(const AXCombo& box, PrintTarget& target, double scale);
void PrintCheckBox(const AXCheckBox& box, PrintTarget& target);
void PrintGridBox(const AXGridBox& grid, PrintTarget& target);
void PrintAudioSignBox(const AudioSign& box, PrintTarget& target, double scale);

} // namespace modPrint
} // namespace reader::printing
