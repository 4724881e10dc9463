/*
 * Shows the properties of the selection as rows of a name cell and a value cell, and writes an
 * edited value back to the page or its elements. A refresh or a choice in the chooser leads
 * through Populate to FillRows, which has the rows made, and then to FitRows, which sizes the
 * columns. Typing marks a row in ValueKey; leaving the cell runs txtValue_Validate, which sets
 * iIndex and has ColumnUpdate commit that row. txtProp, txtValue and rows_ run in parallel by row
 * number, and row 0 stays for the window's life as the model for the others.
 */
#include "designer/properties/frmCtlProps.h"

#include "common/dialogs/Dialogs.h"
#include "common/Errors.h"
#include "common/text/Names.h"
#include "common/text/TagText.h"
#include "common/text/Text.h"
#include "common/page/Kinds.h"
#include "designer/elements/ActivePage.h"
#include "designer/elements/KindTraits.h"
#include "designer/support/Help.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScreen>
#include <cmath>
#include <optional>
#include <stdexcept>
#include <string_view>

namespace designer {

namespace {

// Design sizes, in pixels (15 twips each).
constexpr int kDesignWidth = 160, kDesignHeight = 251;
// The value column starts at 72 while the name cell covers 0 to 72, so the two borders share one
// pixel.
constexpr int kRowHeight = 21, kNameWidth = 73, kValueLeft = 72, kValueWidth = 64;
constexpr int kEdge = 3; // the 45-twip strip at a window's or a cell's edge
// What the window's width holds besides its rows' frame, and besides the rows themselves (the frame's
// edges and the scroll bar beside the rows).
constexpr int kAroundFrame = 13, kAroundRows = kAroundFrame + 20;

const char* const kFirstNote =
    "Please double-click on any item in the left-hand column for an explanation of that property.";

// The element of a kind at a position of the page; nullptr for no such element.
Element* ElementOf(ActivePage* page, common::page::Kind kind, int position) {
    return page ? page->PageControls().Item(kind, position) : nullptr;
}

// The kind that the active record's word or the chooser's entry names; none for the page, a multiple
// selection or a captured picture.
std::optional<common::page::Kind> KindOfWord(const std::string& word) {
    return common::page::KindOfBlock(word);
}

// Positions count from 1 without gaps: with items 1 and 2 present, the request for 3 fails and the
// answer is 2. No page gives 0.
int Count(ActivePage* page, common::page::Kind kind) {
    int n = 0;
    while (page && page->PageControls().Item(kind, n + 1))
        ++n;
    return n;
}

void PaintName(QLineEdit* cell, bool highlighted) {
    QPalette p = cell->palette();
    p.setColor(QPalette::Base, highlighted ? QColor(0, 0, 128) : QColor(Qt::white));
    p.setColor(QPalette::Text, highlighted ? QColor(Qt::white) : QColor(Qt::black));
    cell->setPalette(p);
}

// The copy lies exactly on its model, hidden and without an event filter; AddPropertyRow moves it,
// installs the filter and shows it.
QLineEdit* CopyCell(const QLineEdit* model, QWidget* parent, bool readOnly) {
    auto* cell = new QLineEdit(parent);
    cell->setGeometry(model->geometry());
    cell->setReadOnly(readOnly);
    cell->setFrame(model->hasFrame());
    cell->setPalette(model->palette());
    return cell;
}

bool IsNumberProperty(const std::string& name) {
    for (const char* n : {"RowNumber", "TabIndex", "Top", "Left", "Width", "Height", "FontSize"})
        if (name == n)
            return true;
    return false;
}

void Fyi(const char* text) {
    common::MsgBox(text, common::MsgButtons::OK, common::MsgIcon::Information, "FYI . . .");
}

// Occurrences of "|name|" in " |" + list, overlapping ones included, plus one: a name that stands once
// in each of n lists gives n + 1.
int NumberOfTimesListed(const std::string& name, const std::string& list) {
    // The added bar gives the first name of the list an opening bar like the others have.
    const std::string text = " |" + list, needle = "|" + name + "|";
    int searches = 1;
    // The search restarts one character on, because neighbouring names share a bar. In "
    // |Left|Top|Top|Width|" the needle "|Top|" stands at 6 and at 10; a step of its full length
    // would start at 11 and miss the second.
    for (std::size_t at = text.find(needle, 1); at != std::string::npos; at = text.find(needle, at + 1))
        ++searches;
    return searches;
}

} // namespace

frmCtlProps::frmCtlProps(PropertiesContext& context, QWidget* owner)
    : QWidget(owner, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      context_(context) {
    setObjectName("frmCtlProps");
    setWindowTitle("Properties");
    resize(kDesignWidth, kDesignHeight);
    setMouseTracking(true);

    cboObjects = new QComboBox(this);
    cboObjects->setObjectName("cboObjects");
    // Editable so that it can show a text that is no entry, such as "Multiple Selection"; NoInsert
    // keeps typed text from becoming an entry.
    cboObjects->setEditable(true);
    cboObjects->setInsertPolicy(QComboBox::NoInsert);

    pctFrame = new QWidget(this);
    pctFrame->setObjectName("pctFrame");
    pctFrame->setMouseTracking(true);
    // The panel holds the rows and can be taller than pctFrame, which clips it; scrolling moves
    // the panel inside the frame.
    pctSubFrame = new QWidget(pctFrame);
    pctSubFrame->setObjectName("pctSubFrame");
    pctSubFrame->setAutoFillBackground(true);
    pctSubFrame->setBackgroundRole(QPalette::Window);

    // Row 0 is built by hand because AddPropertyRow copies its cells for the later rows and
    // RemoveRows leaves it in place.
    auto* name = new QLineEdit(pctSubFrame);
    name->setObjectName("txtProp_0");
    name->setGeometry(0, 0, kNameWidth, kRowHeight);
    name->setReadOnly(true);
    PaintName(name, false);
    auto* value = new QLineEdit(pctSubFrame);
    value->setObjectName("txtValue_0");
    value->setGeometry(kValueLeft, 0, kValueWidth, kRowHeight);
    txtProp.push_back(name);
    txtValue.push_back(value);
    rows_.emplace_back();
    // The cells are plain line edits; their mouse, key and focus events reach the window through
    // eventFilter, which finds the row from the cell's address.
    name->installEventFilter(this);
    value->installEventFilter(this);
    // Without tracking, moves would arrive only while a button is held, and the resize cursor
    // could not appear beforehand.
    name->setMouseTracking(true);

    cboValues = new QComboBox(pctSubFrame);
    cboValues->setObjectName("cboValues");
    cboValues->setGeometry(0, 0, kRowHeight, kRowHeight);
    cboValues->hide();
    bttnValues = new QPushButton(pctSubFrame);
    bttnValues->setObjectName("bttnValues");
    bttnValues->setGeometry(120, 3, 13, 13);
    bttnValues->hide();

    vertScr = new QScrollBar(Qt::Vertical, pctFrame);
    vertScr->setObjectName("vertScr");
    // The range is a share of the hidden part of the panel and not a count of rows, so it stays
    // the same as rows come and go.
    vertScr->setRange(0, 100);
    vertScr->setSingleStep(5);
    vertScr->setPageStep(50);

    pctSplit = new QWidget(pctSubFrame);
    pctSplit->setObjectName("pctSplit");
    pctSplit->setAutoFillBackground(true);
    {
        QPalette p = pctSplit->palette();
        p.setColor(QPalette::Window, Qt::red); // black once it is first drawn
        pctSplit->setPalette(p);
    }
    pctSplit->setGeometry(kValueLeft, kRowHeight, 4, 4);
    pctSplit->hide();

    lblMsg = new QLabel(kFirstNote, this);
    lblMsg->setObjectName("lblMsg");
    lblMsg->setFrameShape(QFrame::Box);
    lblMsg->setWordWrap(true);
    lblMsg->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblMsg->setToolTip("Double-Click for full entry");
    lblMsg->installEventFilter(this);

    TimerLoad = new QTimer(this);
    TimerLoad->setObjectName("TimerLoad");
    TimerLoad->setSingleShot(true);

    // Qt sends activated for a choice by the user and not for setCurrentIndex, so ID_Ctl can move
    // the entry without starting a reload.
    connect(cboObjects, &QComboBox::activated, this, [this] { cboObjects_Click(); });
    connect(TimerLoad, &QTimer::timeout, this, [this] { TimerLoad_Timer(); });
    connect(vertScr, &QScrollBar::valueChanged, this, [this] { vertScr_Change(); });
    connect(cboValues, &QComboBox::activated, this, [this] { cboValues_Click(); });
    connect(bttnValues, &QPushButton::clicked, this, [this] { bttnValues_Click(); });

    // Room for a name and a value a line's usual width each, which the window keeps whatever it shows.
    const int opening = std::max(kDesignWidth, kAroundRows + 2 * name->sizeHint().width());
    resize(opening, height());
    // Flush with the right edge of the screen, a little below the main window's top.
    if (owner) {
        const QWidget* main = owner->window();
        const int height = std::max(main->height() - 133, kDesignHeight);
        const QRect screen = (main->screen() ? main->screen() : QGuiApplication::primaryScreen())->geometry();
        // QRect::right is the last pixel inside, hence the 1: on a screen 1920 wide starting at 0,
        // an opening of 273 puts the window at 1647.
        setGeometry(screen.right() + 1 - opening, main->y() + 73, opening, height);
    }
    // A hidden widget gets its resize event when it is shown, so the first layout is asked for
    // directly.
    LayOut();
    common::Guarded("Form_Load", [this] {
        // The chooser is filled first, because ID_Ctl looks its text up among the entries.
        FillChooser();
        ID_Ctl();
    });
}

// QWidget's destructor deletes the child cells after this class's own vectors are gone, so the
// links back to the handlers are cut here.
frmCtlProps::~frmCtlProps() {
    // Children that lose the focus while they go must not reach the handlers of a window half gone.
    disconnect(cboObjects, nullptr, this, nullptr);
    disconnect(cboValues, nullptr, this, nullptr);
    lblMsg->removeEventFilter(this);
    for (QLineEdit* cell : txtProp)
        cell->removeEventFilter(this);
    for (QLineEdit* cell : txtValue)
        cell->removeEventFilter(this);
}

// --- Layout and scrolling -----------------------------------------------------------------------------

void frmCtlProps::LayOut() {
    const int w = width(), h = height();
    // The fixed offsets leave room for the chooser above and the note below: at a height of 251
    // the frame spans 30 to 174 and the note 178 to 224. The floor of 1 keeps sizes positive in a
    // tiny window.
    pctFrame->setGeometry(kEdge, 30, std::max(w - kAroundFrame, 1), std::max(h - 107, 1));
    const int fw = pctFrame->width(), fh = pctFrame->height();
    vertScr->setGeometry(fw - 20, 0, 16, std::max(fh - 4, 1));
    lblMsg->setGeometry(kEdge, h - 73, std::max(w - kAroundFrame, 1), 46);
    cboObjects->setGeometry(kEdge, 6, std::max(w - kAroundFrame, 1), kRowHeight);
    // The panel ends where the scroll bar starts: a window 160 wide gives a frame of 147, a panel
    // of 127 and the bar at 127.
    const int panelWidth = std::max(fw - (kAroundRows - kAroundFrame), 1);
    pctSubFrame->resize(panelWidth, pctSubFrame->height());
    // Once the rows have been fitted, the name column keeps its part of a wider or narrower window,
    // never so narrow that a name is cut.
    if (nameShare_ > 0) {
        const int name = std::max(nameNeed_, static_cast<int>(std::lround(nameShare_ * panelWidth)));
        // The column moves only if more than a picker button's width is left for the values;
        // otherwise it stays as it was.
        if (name < panelWidth - kRowHeight)
            SetNameColumn(name);
    }
    for (std::size_t i = 0; i < txtValue.size(); ++i) {
        // Whatever the name cell leaves of the panel goes to the value; with a panel of 200 and a
        // name of 80 it is 120. The value list takes the same width.
        const int valueWidth = panelWidth - txtProp[i]->width();
        if (valueWidth <= 0)
            continue; // too narrow: the row keeps its width
        txtValue[i]->resize(valueWidth, txtValue[i]->height());
        cboValues->resize(valueWidth, cboValues->height());
    }
    bttnValues->move(panelWidth - 15, bttnValues->y());
    // The frame's height may have changed, so the panel's offset is worked out again from the
    // unchanged scroll value.
    vertScr_Change();
}

// Moves the border between the columns but leaves the value cells' widths alone; LayOut sets those
// afterwards, so a caller outside it has to run it next, as FitRows does.
void frmCtlProps::SetNameColumn(int width) {
    for (std::size_t i = 0; i < txtProp.size(); ++i) {
        txtProp[i]->resize(width, txtProp[i]->height());
        txtValue[i]->move(width, txtValue[i]->y());
    }
}

// Run after the rows are filled, since the need is measured from the names in the cells.
void frmCtlProps::FitRows() {
    QLineEdit* model = txtProp[0];
    const QFontMetrics names(model->font());
    // What a cell adds around its text: its frame and its margins.
    const int margins =
        std::max(model->sizeHint().width() - names.horizontalAdvance(QLatin1Char('x')) * 17, 2 * kEdge) + 2;
    int name = kNameWidth;
    for (QLineEdit* cell : txtProp)
        name = std::max(name, names.horizontalAdvance(cell->text()) + margins);
    // Kept without the limit applied below, so that LayOut can give the names their full need once
    // the window is wide enough.
    nameNeed_ = name;
    // The window keeps its width and its place: the name column takes what the longest name needs from
    // the rows' panel, short of the room of a value's picker button, and a value longer than its cell
    // scrolls in it.
    const int panel = pctSubFrame->width();
    // The column does not shrink below its present width and stops 22 pixels short of the panel.
    // In a panel of 200 a need of 150 is met, while a need of 190 is held to 178.
    name = std::min(std::max(name, txtProp[0]->width()), std::max(panel - kRowHeight - 1, 1));
    nameShare_ = double(name) / std::max(panel, 1);
    SetNameColumn(name);
    // LayOut reads nameShare_ and nameNeed_, so both have to be set by now. If the need does not
    // fit the panel, its own test leaves the column as just placed.
    LayOut();
}

void frmCtlProps::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    LayOut();
}

// The panel moves from its top edge (value 0) to where its last row lies on the frame's bottom edge
// (the maximum), so every row can be scrolled into view however many there are.
void frmCtlProps::vertScr_Change() {
    // With a panel of 400, a frame of 100 and the bar at 50 of 100, half of the 300 hidden pixels
    // lie above and the top is -150. A panel that fits stays at 0.
    const int frame = pctFrame->height(), panel = pctSubFrame->height();
    int top = 0;
    if (panel > frame)
        top = -static_cast<int>(std::lround(double(vertScr->value()) / vertScr->maximum() * (panel - frame)));
    pctSubFrame->move(0, top);
}

// Turns the splitter into a one-pixel line down the whole panel, raised so that the cells do not
// cover it. Outside a "vert" drag its geometry stays.
void frmCtlProps::SetLine(int x) {
    pctSplit->raise();
    QPalette p = pctSplit->palette();
    p.setColor(QPalette::Window, Qt::black);
    pctSplit->setPalette(p);
    if (sDragMode_ == "vert")
        pctSplit->setGeometry(x, 0, 1, pctSubFrame->height());
}

void frmCtlProps::closeEvent(QCloseEvent* event) {
    common::Guarded("Form_Unload", [this] { context_.FocusCanvas(); });
    QWidget::closeEvent(event);
}

// --- Rows -------------------------------------------------------------------------------------------------

void frmCtlProps::AddPropertyRow(int row, const std::string& name, const std::string& note,
                                 const std::string& value) {
    // Two rows are accepted: 0, whose cells exist already and are filled again, and RowCount,
    // which is appended. With three rows that means 0 or 3, so callers have to add rows in order
    // from 0.
    if (row < 0 || row > RowCount() || (row > 0 && row < RowCount()))
        throw std::out_of_range("Control array element '" + std::to_string(row) + "' cannot be loaded");
    if (row == RowCount()) {
        QLineEdit* nameCell = CopyCell(txtProp[0], pctSubFrame, true);
        QLineEdit* valueCell = CopyCell(txtValue[0], pctSubFrame, false);
        const QLineEdit* above = txtProp[static_cast<std::size_t>(row - 1)];
        // Stacked on the bottom edge of the row above, so the rows follow without a gap.
        nameCell->move(txtProp[0]->x(), above->y() + above->height());
        const QLineEdit* aboveValue = txtValue[static_cast<std::size_t>(row - 1)];
        valueCell->move(txtValue[0]->x(), aboveValue->y() + aboveValue->height());
        nameCell->setObjectName(QString("txtProp_%1").arg(row));
        valueCell->setObjectName(QString("txtValue_%1").arg(row));
        nameCell->setMouseTracking(true);
        nameCell->installEventFilter(this);
        valueCell->installEventFilter(this);
        txtProp.push_back(nameCell);
        txtValue.push_back(valueCell);
        // The third vector grows together with the two cell vectors. The new row takes over row
        // 0's mark, and its note is set below.
        rows_.push_back({std::string(), rows_.front().mark, 0});
    }
    const auto i = static_cast<std::size_t>(row);
    txtProp[i]->setText(common::FromAnsi(name));
    // Setting a text leaves the caret at its end; moving it back shows the beginning of a long
    // text.
    txtProp[i]->setCursorPosition(0);
    rows_[i].note = note;
    // The cells of row 0 may be highlighted, and a copy takes their palette along, so the colours
    // are reset for new and reused rows alike.
    PaintName(txtProp[i], false);
    txtProp[i]->show();
    txtValue[i]->setText(common::FromAnsi(value));
    txtValue[i]->setCursorPosition(0);
    txtValue[i]->show();
    // The panel ends at the row just filled. RemoveRows does not resize it, so filling row 0 is
    // what brings it back to one row before it grows again.
    pctSubFrame->resize(pctSubFrame->width(), txtValue[i]->y() + txtValue[i]->height());
    // Cells created later lie above their older siblings, so the pickers are brought to the front
    // again.
    cboValues->raise();
    bttnValues->raise();
}

// A row for a multiple selection starts with an empty value and note, as the elements may hold
// different values.
void frmCtlProps::GroupProp(int row, const std::string& name) {
    common::Guarded("GroupProp", [&] { AddPropertyRow(row, name, {}, {}); });
}

void frmCtlProps::RemoveRows() {
    if (RowCount() < 2)
        return;
    while (RowCount() > 1) {
        QLineEdit* value = txtValue.back();
        QLineEdit* name = txtProp.back();
        // The three vectors shrink before the cells are deleted, so code that runs meanwhile sees
        // matching counts and does not find the leaving row.
        txtValue.pop_back();
        txtProp.pop_back();
        rows_.pop_back();
        // No event of a cell that goes may reach the row handling again.
        value->removeEventFilter(this);
        name->removeEventFilter(this);
        // Deleted at once, so a row number held across a rebuild has to be checked again before
        // use, as txtValue_Validate and the deferred click do.
        delete value;
        delete name;
    }
    cboValues->hide();
}

// Gives -1 for an object that is no cell of the column, which eventFilter uses to tell names,
// values and other objects apart.
int frmCtlProps::RowOf(QObject* cell, const std::vector<QLineEdit*>& cells) const {
    for (std::size_t i = 0; i < cells.size(); ++i)
        if (cells[i] == cell)
            return static_cast<int>(i);
    return -1;
}

// --- Chooser, refresh, rebuild -------------------------------------------------------------------------

void frmCtlProps::FillChooser() {
    cboObjects->clear();
    cboObjects->addItem("Form (0)");
    ActivePage* page = context_.Page();
    for (const common::page::Kind kind : ListOrder()) {
        const int n = Count(page, kind);
        // The word is a view without a promised terminator, so its size is passed along below.
        const std::string_view word = common::page::Facts(kind).block;
        for (int i = 1; i <= n; ++i)
            cboObjects->addItem(QString("%1(%2)").arg(QString::fromLatin1(word.data(), static_cast<qsizetype>(word.size()))).arg(i));
    }
}

void frmCtlProps::ID_Ctl() {
    const std::string kind = context_.ActiveControlType();
    context_.SetPropertyWindowKind(kind);
    // The spelling has to match FillChooser's exactly, a blank before the bracket for the form and
    // none for an element, or findText misses the entry.
    const QString text = kind == "Form" ? QString("Form (0)")
                                        : common::FromAnsi(kind) + "(" +
                                              QString::number(context_.ActiveCollectionIndex()) + ")";
    int entry = cboObjects->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    // An element the chooser does not list yet gets an entry at the end, so that there is one to
    // make current.
    if (entry < 0 && kind != "Form") {
        cboObjects->addItem(text);
        entry = cboObjects->count() - 1;
    }
    // The entry itself is made current, so that leaving the chooser is no choice of it.
    cboObjects->setCurrentIndex(entry);
    cboObjects->setEditText(text);
}

void frmCtlProps::SetProperties() {
    common::Guarded("SetProperties", [this] {
        ID_Ctl();
        Populate(context_.PropertyWindowKind() == "Form" ? std::string("Form") : context_.ActiveControlType());
    });
}

void frmCtlProps::Populate(const std::string& kind) {
    FillRows(kind);
    FitRows();
}

void frmCtlProps::FillRows(const std::string& kind) {
    const int n = context_.SelectedCount();
    // With no kind and no multiple selection there is nothing to show, and the rows on display
    // stay.
    if (kind.empty() && n <= 1)
        return;
    const int position = context_.ActiveCollectionIndex();
    RemoveRows();
    ActivePage* page = context_.Page();
    if (n < 2) {
        try {
            if (kind == "Form") {
                if (page)
                    page->MakePropWindow();
            } else if (const std::optional<common::page::Kind> shown = KindOfWord(kind)) {
                if (Element* e = ElementOf(page, *shown, position))
                    e->MakePropWindow();
            }
        } catch (...) {
            // The rows added so far stay.
        }
        return;
    }
    // ColumnUpdate compares the chooser with this very text to decide whether a value goes to all
    // selected elements, so the two have to agree.
    cboObjects->setEditText("Multiple Selection");
    std::string joined;
    int lists = 0;
    for (int i = 1; i <= n; ++i) {
        const SelectedEntry entry = context_.SelectedItem(i);
        if (!entry.kind)
            continue; // a captured picture has no list of its own
        Element* e = ElementOf(page, *entry.kind, entry.collectionIndex);
        if (!e)
            throw std::out_of_range("Invalid procedure call or argument");
        // The closing bar keeps the last name of one list from running into the first of the next.
        joined += e->PropertyList() + "|";
        ++lists;
    }
    std::string listed = "|";
    int row = 0;
    for (const std::string& name : common::SplitBars(joined)) {
        // A name gets a row if each list has it. For the lists Left|Top and Top|Width, Top counts
        // 3, which is lists + 1, while Left counts 2 and is dropped. The text in listed stops the
        // second Top from making a second row.
        if (name.empty() || NumberOfTimesListed(name, joined) != lists + 1 ||
            listed.find("|" + name + "|") != std::string::npos)
            continue;
        listed += name + "|";
        GroupProp(row++, name);
    }
}

void frmCtlProps::cboObjects_Click() {
    const std::string text = common::ToAnsi(cboObjects->currentText());
    std::string noBlanks;
    for (char c : text)
        if (c != ' ')
            noBlanks += c;
    common::Guarded("cboObjects_Click", [&] {
        // The return leaves just the lambda, so the timer below is started for the form as well.
        if (noBlanks == "Form(0)") {
            context_.SetPropertyWindowKind("Form");
            return;
        }
        context_.SetPropertyWindowKind(context_.ActiveControlType());
        context_.DiscardActiveControl();
        // The closing bracket is dropped before the split: "Word(12)" becomes "Word(12", giving
        // the word "Word" and the number 12.
        const std::string rest = text.empty() ? text : text.substr(0, text.size() - 1);
        const std::size_t open = rest.find('(');
        const std::optional<common::page::Kind> kind = KindOfWord(rest.substr(0, open));
        // Without a bracket open is npos and open + 1 would wrap to 0, so this is tested before
        // the number is read.
        if (kind && open != std::string::npos)
            context_.SetActiveTo(*kind, common::CInt(common::Val(rest.substr(open + 1))));
    });
    // The rows are rebuilt from the timer, once this handler has returned and the new active
    // element is set.
    TimerLoad->start(5);
}

void frmCtlProps::TimerLoad_Timer() {
    common::Guarded("TimerLoad_Timer", [this] {
        // A multiple selection goes before the kind set by the chooser, so with two or more
        // elements selected their common rows are shown even after the form was chosen.
        if (context_.SelectedCount() >= 2) {
            context_.SetPropertyWindowKind("Multiple Selection");
            Populate("Multiple Selection");
        } else if (context_.PropertyWindowKind() != "Form") {
            Populate(context_.ActiveControlType());
        } else {
            Populate("Form");
        }
    });
    TimerLoad->stop();
}

void frmCtlProps::lblMsg_DblClick() {
    common::Guarded("lblMsg_DblClick", [this] {
        // The label is 46 pixels high and can cut a long note; the box shows it in full under the
        // name of the property last pressed.
        common::MsgBox(lblMsg->text(), common::MsgButtons::OK, common::MsgIcon::Information,
                       common::FromAnsi(sCurrentProp_));
    });
}

// --- The commit ------------------------------------------------------------------------------------------

void frmCtlProps::ColumnUpdate() {
    try {
        const int position = context_.ActiveCollectionIndex();
        const int firstIndex = context_.ActiveFirstIndex();
        // Callers set iIndex first; the row is taken from there, and its name and value are read
        // from the cells themselves.
        if (iIndex < 0 || iIndex >= RowCount()) {
            iIndex = 0; // the row went with a rebuild: the page's commit hook stops here
            return;
        }
        const auto i = static_cast<std::size_t>(iIndex);
        const std::string name = common::ToAnsi(txtProp[i]->text());
        const std::string value = common::ToAnsi(txtValue[i]->text());
        ActivePage* page = context_.Page();
        if (!page)
            return;
        // Only a value that changed what the page holds makes it changed: a cell looked at and left
        // leaves nothing to save.
        const std::string before = page->PageText();
        // Both the chooser's text and the count have to say so; otherwise the value goes to the
        // active element or the form alone.
        if (cboObjects->currentText() == "Multiple Selection" && context_.SelectedCount() > 1) {
            const int n = context_.SelectedCount();
            for (int s = 1; s <= n; ++s) {
                const SelectedEntry entry = context_.SelectedItem(s);
                if (!entry.kind)
                    continue;
                Element* e = ElementOf(page, *entry.kind, entry.collectionIndex);
                if (!e)
                    return; // the later elements keep their values; nothing is marked
                // Each element is addressed by its own index here, while a single one gets the
                // active first index read at the start.
                e->MakePropSetting(e->vbIndex(), name, value);
            }
        } else {
            const std::string kind = context_.ActiveControlType();
            if (kind == "Form") {
                page->MakePropSetting(name, value);
            } else if (const std::optional<common::page::Kind> shown = KindOfWord(kind)) {
                Element* e = ElementOf(page, *shown, position);
                if (!e)
                    return;
                e->MakePropSetting(firstIndex, name, value);
            }
        }
        context_.RepaintCanvas();
        // The page's text is compared before and after, so setting a width of 10 to 10 again
        // leaves the page unmarked although the canvas is repainted.
        if (page->PageText() != before)
            page->SetIsDirty(true);
    } catch (...) {
        // A value the receiver could not take ends the commit where it happened, silently.
    }
}

// --- Editing ----------------------------------------------------------------------------------------------

void frmCtlProps::CleanValue(int row) {
    QLineEdit* cell = txtValue[static_cast<std::size_t>(row)];
    const std::string name = common::ToAnsi(txtProp[static_cast<std::size_t>(row)]->text());
    // These three are tidied: the two names go through their own cleaning, while Text just loses
    // white space at its ends.
    if (name != "FieldName" && name != "TableName" && name != "Text")
        return;
    std::string text = common::ToAnsi(cell->text());
    if (name == "FieldName")
        text = common::CleanFieldName(text, false);
    else if (name == "TableName")
        text = common::CleanTableName(text, false);
    common::TrimWhiteSpace(text);
    // Set only if it differs, because setText moves the caret and clears the cell's undo history.
    if (common::FromAnsi(text) != cell->text())
        cell->setText(common::FromAnsi(text));
}

void frmCtlProps::txtValue_Validate(int row) {
    common::Guarded("txtValue_Validate", [&] {
        if (row < 0 || row >= RowCount())
            throw std::out_of_range("Control array element '" + std::to_string(row) + "' doesn't exist");
        const auto i = static_cast<std::size_t>(row);
        // Refused before the commit, so the page keeps its old value and the row keeps its mark.
        if (txtProp[i]->text() == "TabIndex" && txtValue[i]->text() == "0") {
            Fyi("The minimum value for this property is 1. Please redo.");
            txtValue[i]->clear();
            return;
        }
        // The names the data store uses are cleaned before they are committed, so the element stores
        // exactly what the cell shows.
        CleanValue(row);
        // ValueKey sets the mark to "1" for typing and "0" for a read-only note; a commit sets it
        // back to "0", so leaving the cell again does not commit twice.
        if (rows_[i].mark == "0")
            return;
        iIndex = row;
        ColumnUpdate();
        // The commit may have rebuilt the rows, so the row is checked once more before its mark is
        // cleared.
        if (static_cast<std::size_t>(row) < rows_.size())
            rows_[i].mark = "0";
        iPendingRow_ = -1;
    });
}

void frmCtlProps::PressRow(int row, Qt::MouseButton button, int x) {
    iIndex = row;
    const auto i = static_cast<std::size_t>(row);
    QLineEdit* name = txtProp[i];
    sCurrentProp_ = common::ToAnsi(name->text());
    for (QLineEdit* cell : txtProp)
        PaintName(cell, cell == name);
    lblMsg->setText(common::FromAnsi(rows_[i].note));
    // The place of the press is the origin for a drag; an x of 0 counts as the right edge of the
    // name cell.
    lGrabX_ = x != 0 ? x : name->width();
    // MoveOverName has set this cursor if the pointer lies on the column border, so the shape
    // decides whether the press starts a drag.
    if (name->cursor().shape() == Qt::SizeHorCursor) {
        sDragMode_ = "vert";
        pctSplit->show();
        if (button == Qt::LeftButton)
            SetLine(name->x() + name->width());
    }
    if (sDragMode_ != "vert" && button == Qt::LeftButton)
        QApplication::restoreOverrideCursor();
    bNameMouseDown_ = true;
}

void frmCtlProps::MoveOverName(int row, Qt::MouseButtons buttons, int x) {
    QLineEdit* name = txtProp[static_cast<std::size_t>(row)];
    if (!bNameMouseDown_) {
        // The grip is the last two pixels of the cell: for a width of 73, an x of 71 or 72. While
        // a press is held this test is skipped, so the cursor does not change during a drag.
        if (x > name->width() - kEdge && x < name->width()) {
            name->setCursor(Qt::SizeHorCursor);
            return;
        }
        name->setCursor(Qt::ArrowCursor);
    }
    if (sDragMode_ == "vert" && (buttons & Qt::LeftButton))
        pctSplit->move(name->x() + name->width() + x - lGrabX_, pctSplit->y());
}

void frmCtlProps::ReleaseName(Qt::MouseButton button) {
    if (button == Qt::LeftButton && sDragMode_ == "vert") {
        const int split = pctSplit->x();
        // The splitter's place becomes the new border for all rows: at 91 in a panel of 200, names
        // are 91 wide and values 109. A place outside the panel changes nothing, so neither column
        // can vanish.
        for (std::size_t i = 0; i < txtProp.size(); ++i) {
            if (split <= 0 || split >= pctSubFrame->width())
                break;
            txtProp[i]->resize(split, txtProp[i]->height());
            txtValue[i]->setGeometry(split, txtValue[i]->y(), pctSubFrame->width() - split, txtValue[i]->height());
        }
        // The column border the author set is kept as the window is sized.
        if (split > 0 && split < pctSubFrame->width())
            nameShare_ = double(std::max(split, nameNeed_)) / pctSubFrame->width();
    }
    sDragMode_.clear();
    pctSplit->hide();
    // The splitter rests on the column boundary, where the value picker starts.
    pctSplit->move(txtValue[0]->x(), pctSplit->y());
    if (button == Qt::LeftButton)
        if (auto* cell = qobject_cast<QLineEdit*>(QApplication::focusWidget()))
            cell->setCursorPosition(0);
    bNameMouseDown_ = false;
    pctFrame->update();
}

void frmCtlProps::MoveRow(int from, int step) {
    const int to = from + step;
    // At the first or last row the key has no effect; the focus does not wrap round.
    if (to < 0 || to >= RowCount())
        return;
    // Focus, press and click follow in the order a mouse click would bring, so highlight and note
    // change with the row.
    txtProp[static_cast<std::size_t>(to)]->setFocus();
    PressRow(to, Qt::LeftButton, 200 / common::TwipsPerPixel);
    txtProp_Click(to);
}

// True when the key is discarded.
bool frmCtlProps::ValueKey(int row, QKeyEvent* key) {
    const auto i = static_cast<std::size_t>(row);
    // Whether typing is allowed is told by the words of the note on show, in either case of
    // letters.
    const QString message = lblMsg->text().toLower();
    bool discard = false;
    // A note with these words anywhere discards the key silently; one that begins with them also
    // brings up the message further down.
    if (message.contains("read only")) {
        discard = true;
        rows_[i].mark = "0";
    } else {
        // Keys refused below set the mark too. Such a row is committed with its value unchanged,
        // and ColumnUpdate's comparison decides whether the page is marked.
        rows_[i].mark = "1";
        iPendingRow_ = row;
    }
    const QString typed = key->text();
    // Arrows and the like carry no text, and Delete is sorted out by its key and its code 0x7f;
    // these skip the character rules.
    const bool character = !typed.isEmpty() && typed[0] != QChar(0x7f) && key->key() != Qt::Key_Delete;
    if (!character)
        return discard;
    const QChar c = typed[0];
    const std::string name = common::ToAnsi(txtProp[i]->text());
    // The two rules below apply once the cell holds something, so the first character into an
    // empty cell is not checked by them.
    const bool filled = !txtValue[i]->text().isEmpty();
    if (message.startsWith("read only")) {
        common::MsgBox(lblMsg->text(), common::MsgButtons::OK, common::MsgIcon::Information,
                       "Data Entry Prohibited.");
        return true;
    }
    // isDigit also accepts the digits of other scripts, hence the limit of 128. Backspace (8) and
    // Return (13) pass: in a Width of 12, "5" is taken and "a" refused.
    if (filled && IsNumberProperty(name) && !(c.isDigit() && c.unicode() < 128) && c != QChar(8) &&
        c != QChar(13)) {
        Fyi("Only numbers are acceptable here. Please redo.");
        return true;
    }
    if (filled && name == "ConcealChar") {
        Fyi("This is a single-character field.");
        return true;
    }
    return discard;
}

bool frmCtlProps::eventFilter(QObject* watched, QEvent* event) {
    if (watched == lblMsg) {
        if (event->type() == QEvent::MouseButtonDblClick)
            lblMsg_DblClick();
        return false;
    }
    // Mouse events of a name cell are acted on and then passed on by returning false, so the line
    // edit still handles them itself.
    if (const int row = RowOf(watched, txtProp); row >= 0) {
        switch (event->type()) {
        case QEvent::MouseButtonPress: {
            auto* m = static_cast<QMouseEvent*>(event);
            common::Guarded("txtProp_MouseDown", [&] { PressRow(row, m->button(), int(m->position().x())); });
            break;
        }
        case QEvent::MouseMove: {
            auto* m = static_cast<QMouseEvent*>(event);
            common::Guarded("txtProp_MouseMove", [&] { MoveOverName(row, m->buttons(), int(m->position().x())); });
            break;
        }
        case QEvent::MouseButtonRelease: {
            const Qt::MouseButton button = static_cast<QMouseEvent*>(event)->button();
            common::Guarded("txtProp_MouseUp", [&] { ReleaseName(button); });
            // The row is checked again, since its cells may have gone by now.
            if (row < RowCount())
                txtProp_Click(row);
            break;
        }
        case QEvent::KeyPress: {
            auto* k = static_cast<QKeyEvent*>(event);
            bool handled = false;
            common::Guarded("txtProp_KeyDown", [&] {
                if (k->key() == Qt::Key_Up) {
                    MoveRow(row, -1);
                    handled = true;
                } else if (k->key() == Qt::Key_Down) {
                    MoveRow(row, 1);
                    handled = true;
                } else if (k->key() == Qt::Key_F1) {
                    GetHelpContext(txtProp[static_cast<std::size_t>(row)]);
                    handled = true;
                }
            });
            // True keeps Up, Down and F1 from the line edit; other keys go through to it.
            return handled;
        }
        default:
            break;
        }
        return false;
    }
    const int row = RowOf(watched, txtValue);
    if (row < 0)
        return QWidget::eventFilter(watched, event);
    QLineEdit* cell = txtValue[static_cast<std::size_t>(row)];
    switch (event->type()) {
    case QEvent::FocusIn:
        // Remembered until the click's release, which selects the whole value when the click
        // brought the focus and restores the caret otherwise.
        bJustFocused_ = true;
        break;
    case QEvent::FocusOut: {
        // Leaving for another control of the window runs the leave-cell step of this row; the window
        // losing the focus runs it for a row typed into and not yet committed.
        const QWidget* next = QApplication::focusWidget();
        if (next && isAncestorOf(next))
            txtValue_Validate(row);
        else if (iPendingRow_ >= 0)
            common::Guarded("Form_LostFocus", [this] { txtValue_Validate(iPendingRow_); });
        break;
    }
    case QEvent::MouseButtonPress: {
        auto* m = static_cast<QMouseEvent*>(event);
        common::Guarded("txtValue_MouseDown", [&] {
            iIndex = row;
            // The filter runs before the cell handles the press, so this is the caret from before
            // it, or the end of a selection.
            rows_[static_cast<std::size_t>(row)].parkedCaret =
                cell->hasSelectedText() ? cell->selectionEnd() : cell->cursorPosition();
            PressRow(row, m->button(), int(m->position().x()));
        });
        break;
    }
    case QEvent::MouseButtonRelease:
        // Deferred until the cell has handled the release, which could otherwise undo the
        // selection or caret set here. A rebuild may come in between, so the row must still hold
        // the same cell before it is touched.
        QTimer::singleShot(0, this, [this, cell, row] {
            if (row >= RowCount() || txtValue[static_cast<std::size_t>(row)] != cell)
                return;
            common::Guarded("txtValue_Click", [&] {
                txtProp_Click(row);
                if (bJustFocused_)
                    cell->selectAll();
                else
                    cell->setCursorPosition(rows_[static_cast<std::size_t>(row)].parkedCaret);
                bJustFocused_ = false;
            });
        });
        break;
    case QEvent::KeyPress: {
        auto* k = static_cast<QKeyEvent*>(event);
        // Passing Tab on before ValueKey leaves the row unmarked, so tabbing through the cells
        // commits nothing by itself.
        if (k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab)
            return false; // focus moves on; the leave-cell step follows
        bool discard = false;
        common::Guarded("txtValue_KeyPress", [&] { discard = ValueKey(row, k); });
        // True withholds a refused key from the cell, so its text stays as it was.
        return discard;
    }
    default:
        break;
    }
    return false;
}

void frmCtlProps::mouseMoveEvent(QMouseEvent* event) {
    const int x = int(event->position().x()), y = int(event->position().y());
    // The strip is the last two pixel rows: at a height of 251, a y of 249 or 250. The bottom is
    // tested first, so the corner shows the vertical cursor.
    if (y > height() - kEdge && y < height())
        setCursor(Qt::SizeVerCursor);
    else if (x > width() - kEdge && x < width())
        setCursor(Qt::SizeHorCursor);
    else
        setCursor(Qt::ArrowCursor);
    QWidget::mouseMoveEvent(event);
}

} // namespace designer
