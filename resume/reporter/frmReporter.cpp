/*
 * Runs the main window of the resume reports: a strip of menu buttons, a list on the left and a
 * tab control whose page is switched by code. Menu captions are looked up in a table of commands,
 * and commands fill the list and set listMode_, which then decides what a click in the list, a
 * print or a resize does. Lists share one key format, from which the id of a resume is read.
 * Resume data goes through db_, while the report previews read through reportDb_, a separate
 * connection that the window opens and removes itself.
 */
#include "resume/reporter/frmReporter.h"

#include "resume/intake/frmProcessor.h"
#include "resume/reporter/GraphCode.h"
#include "resume/reporter/ReportPreview.h"
#include "resume/reporter/ReporterData.h"
#include "resume/reporter/frmNote.h"
#include "resume/settings/Database.h"
#include "resume/settings/frmParameters.h"

#include "common/dialogs/Dialogs.h"
#include "common/Errors.h"
#include "common/text/Text.h"
#include "common/dialogs/WindowPlacement.h"
#include "common/text/WorkingFolder.h"

#include <QApplication>
#include <QChartView>
#include <QClipboard>
#include <QCoreApplication>
#include <QFile>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QPrinter>
#include <QResizeEvent>
#include <QStatusBar>
#include <QTabBar>
#include <QUuid>
#include <cmath>

namespace resume {

namespace {

// What one Get Resumes did, in a line: "2 resumes taken in.", "1 resume taken in, 1 refused (see Intake.log)."
QString IntakeCount(int taken, int refused) {
    if (taken == 0 && refused == 0)
        return "No resume was waiting.";
    // The count of taken resumes is stated even when it is zero, as long as something was refused:
    // 0 and 2 give "0 resumes taken in, 2 refused (see Intake.log)."
    QString text = taken == 1 ? "1 resume taken in" : QString::number(taken) + " resumes taken in";
    if (refused)
        text += ", " + QString::number(refused) + " refused (see Intake.log)";
    return text + ".";
}

} // namespace

namespace {
// Rounds to the nearest pixel rather than cutting off, so positions computed as fractions of a
// width don't drift to one side.
int Px(double twips) {
    return static_cast<int>(std::lround(twips / common::TwipsPerPixel));
}
double Twips(int px) {
    return static_cast<double>(px) * common::TwipsPerPixel;
}
} // namespace

// The tabs must be added in this order, since other code selects them by number. Loading, resizing
// and building the menu come last because they touch widgets from all the pages.
frmReporter::frmReporter(std::string dataFolder, QSqlDatabase db, std::string databaseType,
                         std::string programFolder, QWidget* parent)
    : QMainWindow(parent), folder_(std::move(dataFolder)), programFolder_(std::move(programFolder)),
      db_(std::move(db)), databaseType_(std::move(databaseType)), connectionName_(db_.connectionName()) {
    if (programFolder_.empty())
        programFolder_ = common::ProgramFolder();
    setObjectName("frmReporter");
    setWindowTitle("Tarvelle  --  Tallywright");
    auto* central = new QWidget(this);
    setCentralWidget(central);

    Picture1 = new QWidget(central);
    Picture1->setObjectName("Picture1");
    // The button of slot 0 lives as long as the window. BuildMenu hides and reuses it, and copies
    // its font to the buttons it adds.
    auto* first = new QPushButton("Menu", Picture1);
    first->setObjectName("cmdMenu");
    first->setProperty("Index", 0);
    first->setFont(QFont("Arial", 9));
    first->hide();
    connect(first, &QPushButton::clicked, this, [this] { cmdMenu_Click(0); });
    cmdMenu.push_back(first);

    LstMain = new QTreeWidget(central);
    LstMain->setObjectName("LstMain");
    LstMain->setColumnCount(1);
    LstMain->setRootIsDecorated(false);
    LstMain->setFont(QFont("Arial", 9));
    LstMain->setGeometry(Px(45), Px(495), Px(3435), 400);
    connect(LstMain, &QTreeWidget::itemClicked, this, [this] { LstMain_Click(); });

    SSTab1 = new QTabWidget(central);
    SSTab1->setObjectName("SSTab1");
    // With the tab bar hidden the user can't change pages by hand; the page follows the command
    // that was chosen.
    SSTab1->tabBar()->hide();
    SSTab1->move(Px(3600), Px(495));

    pctWB = new QWidget;
    pctWB->setObjectName("pctWB");
    wb = new QTextBrowser(pctWB);
    wb->setObjectName("wb");
    SSTab1->addTab(pctWB, "Tab 0");

    auto* queryPage = new QWidget;
    BuildQueryPage(queryPage);
    SSTab1->addTab(queryPage, "Tab 1");

    pct = new QWidget;
    pct->setObjectName("pct");
    pct->setAutoFillBackground(true);
    pct->setStyleSheet("background: white");
    MSChart1 = new QChartView(pct);
    MSChart1->setObjectName("MSChart1");
    MSChart1->move(Px(45), Px(60));
    lblChartDisplay = new QLabel("No Data Available", pct);
    lblChartDisplay->setObjectName("lblChartDisplay");
    QFont big("Arial", 18);
    big.setBold(true);
    lblChartDisplay->setFont(big);
    lblChartDisplay->setAlignment(Qt::AlignCenter);
    lblChartDisplay->adjustSize();
    lblChartDisplay->hide();
    SSTab1->addTab(pct, "Tab 2");

    pctWB2 = new QWidget;
    pctWB2->setObjectName("pctWB2");
    wb_rtb = new QTextBrowser(pctWB2);
    wb_rtb->setObjectName("wb_rtb");
    SSTab1->addTab(pctWB2, "Tab 3");

    auto* gridPage = new QWidget;
    DataGrid1 = new QTableView(gridPage);
    DataGrid1->setObjectName("DataGrid1");
    DataGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    data1 = new QSqlQueryModel(this);
    data1->setObjectName("data1");
    SSTab1->addTab(gridPage, "Tab 4");

    // Fires once, after the event loop has started, and builds the menu again from the width the
    // page control has by then. The handler stops the timer, which would otherwise repeat every 10
    // ms.
    Timer1 = new QTimer(this);
    Timer1->setObjectName("Timer1");
    Timer1->setInterval(10);
    connect(Timer1, &QTimer::timeout, this, [this] {
        BuildMenu(kMainMenu);
        Timer1->stop();
    });

    // The data reports read through a connection of their own, as the settings name it.
    const QString reportName = QStringLiteral("ResumeReports-") + QUuid::createUuid().toString();
    const std::string reportFile = ConnectValue(
        WithoutPlaceholder(common::Trim(common::ReadIniValue("Database", "DataReportString")), folder_),
        "Data Source");
    // A file named in the settings is used only when the main connection is SQLite too. In the
    // other cases the reports get a clone of the main connection, which copies its settings but
    // still has to be opened below. The generated name keeps two windows from replacing each
    // other's connection.
    if (db_.driverName() == "QSQLITE" && !reportFile.empty()) {
        reportDb_ = QSqlDatabase::addDatabase("QSQLITE", reportName);
        reportDb_.setDatabaseName(common::FromAnsi(reportFile));
    } else {
        reportDb_ = QSqlDatabase::cloneDatabase(db_, reportName);
    }
    reportDb_.open();

    resize(817, 525);
    Form_Load();
    // Must precede BuildMenu, which divides the width of SSTab1 among the buttons.
    Form_Resize();
    BuildMenu(kMainMenu);
    Timer1->start();
}

// The previews go first, while the report connection still exists. Each connection is then closed,
// its handle emptied and its name removed, in that order.
frmReporter::~frmReporter() {
    previews_.clear();
    if (queryDb_.isValid()) {
        // The name has to be read before the handle is emptied, as an empty handle has none.
        const QString queries = queryDb_.connectionName();
        queryDb_.close();
        // Qt expects no handle to be left on a connection when it is removed, so the member is
        // replaced by an empty one first.
        queryDb_ = QSqlDatabase();
        QSqlDatabase::removeDatabase(queries);
    }
    const QString name = reportDb_.connectionName();
    reportDb_.close();
    reportDb_ = QSqlDatabase();
    if (!name.isEmpty())
        QSqlDatabase::removeDatabase(name);
}

// Offers the catalogue names that begin with "View", matched with case, in the view chooser. A
// failure is shown in a box and the window still opens with its help list.
void frmReporter::Form_Load() {
    try {
        for (const std::string& name : CatalogNames(db_))
            if (name.compare(0, 4, "View") == 0)
                cboTables->addItem(common::FromAnsi(name));
    } catch (const std::exception& e) {
        common::MsgBox(QString::fromStdString(e.what()), common::MsgButtons::OK, common::MsgIcon::Information,
                       "1", 1, this);
    }
    LoadHelpList();
    // Tab 3 holds wb_rtb, the page that ReturnToMenuCommand also goes back to.
    SSTab1->setCurrentIndex(3);
}

// The mode is the key for LstMain_Click, PrintCommand and Form_Resize, so it has to match what the
// list holds. Several items can be selected only in "browse".
void frmReporter::SetListMode(const std::string& mode) {
    listMode_ = mode;
    LstMain->setSelectionMode(mode == "browse" ? QAbstractItemView::ExtendedSelection
                                               : QAbstractItemView::SingleSelection);
}

// Lays out one button per caption in a text divided by bars. A closing bar is added if absent, and
// the last piece of the split is not counted, so "A|B" and "A|B|" both give two slots. An empty
// piece keeps its place: in "A||C" the button C has index 2 and a gap stays before it.
void frmReporter::BuildMenu(const std::string& captions) {
    menu_ = captions;
    if (menu_.empty() || menu_.back() != '|')
        menu_ += '|';
    while (cmdMenu.size() > 1) {
        delete cmdMenu.back();
        cmdMenu.pop_back();
    }
    cmdMenu[0]->hide();
    const std::vector<std::string> entries = common::SplitBars(menu_);
    const std::size_t n = entries.size() - 1;
    if (n == 0)
        return;
    // The strip spans the list and the page control.
    const double T = std::round(Twips(SSTab1->x() + SSTab1->width()));
    // Each slot gets an equal share, less 100 twips as a gap. With T = 9000 and three entries the
    // width is 2900 and the left edges are 90, 3090 and 6090.
    const double width = T / static_cast<double>(n) - 100;
    for (std::size_t i = 0; i < n; ++i) {
        if (entries[i].empty())
            continue;
        QPushButton* b = nullptr;
        if (i == 0) {
            b = cmdMenu[0];
        } else {
            // Slots before this one that had no entry are kept as hidden buttons, so that an index
            // always names its slot.
            while (cmdMenu.size() <= i) {
                // Captured by value below, so each button keeps reporting its own slot while the
                // vector grows.
                const int index = static_cast<int>(cmdMenu.size());
                b = new QPushButton(Picture1);
                b->setObjectName("cmdMenu");
                b->setProperty("Index", index);
                b->setFont(cmdMenu[0]->font());
                b->hide();
                connect(b, &QPushButton::clicked, this, [this, index] { cmdMenu_Click(index); });
                cmdMenu.push_back(b);
            }
            b = cmdMenu[i];
        }
        const double left = T / static_cast<double>(n) * static_cast<double>(i) + 90;
        b->setProperty("LeftTwips", left);
        b->setProperty("WidthTwips", width);
        // Many entries on a narrow strip can make the width negative; it is then held at zero.
        b->setGeometry(Px(left), Px(45), std::max(0, Px(width)), Px(360));
        b->setText(common::FromAnsi(entries[i]));
        // The button that leads back to the menu stands out in green.
        b->setStyleSheet(common::Lower(entries[i]).find("menu") != std::string::npos ? "background: #00ff00"
                                                                                     : "");
        b->show();
    }
}

void frmReporter::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    Form_Resize();
}

// Works in twips and converts at each widget. SSTab1 is sized first because SH and SW are read
// back from it and the list, the query controls and the second browser depend on them.
void frmReporter::Form_Resize() {
    const double H = Twips(height());
    const double W = Twips(width());
    // A negative width or height, as in a very small window, leaves the widget at its former size.
    const auto size = [](QWidget* w, double wt, double ht) {
        if (wt >= 0 && ht >= 0)
            w->resize(Px(wt), Px(ht));
    };
    Picture1->setGeometry(0, 0, width(), Px(405));
    size(SSTab1, W - 500 - 3600, H - 1300);
    const double SH = Twips(SSTab1->height());
    const double SW = Twips(SSTab1->width());
    LstMain->resize(Px(3435), Px(SH));
    size(pctWB, W - 4500, H - 1800);
    size(wb, W - 4500, H - 1800);
    size(pct, W - 4500, H - 1800);
    MSChart1->resize(pct->size());
    // Centres the label over the chart, so it has to follow the resizing of pct.
    lblChartDisplay->move(pct->width() / 2 - lblChartDisplay->width() / 2,
                          pct->height() / 2 - lblChartDisplay->height() / 2);
    if (SW / 2 - 500 >= 0)
        cboTables->resize(Px(SW / 2 - 500), cboTables->height());
    LblOR->move(Px(SW / 2 - 300), LblOR->y());
    lblQuery->move(Px(SW / 2 + 200), lblQuery->y());
    if (SW / 2 - 500 >= 0)
        cboQueries->setGeometry(Px(SW / 2 + 200), cboQueries->y(), Px(SW / 2 - 500), cboQueries->height());
    cboQueries->lower();
    if (SW - 400 >= 0)
        txtSQL->resize(Px(SW - 400), txtSQL->height());
    size(DataGrid1, W - 4500, H - 1800);
    size(pctWB2, SW - 240, SH - 250);
    wb_rtb->move(Px(-10), Px(-10));
    wb_rtb->resize(std::max(0, pctWB2->width() - Px(60)), std::max(0, pctWB2->height() - Px(25)));
    // The ten condition rows move together: the value box takes up the spare width and the
    // line-end box stays at a fixed distance from the right edge.
    for (int i = 0; i < 10; ++i) {
        if (SW - 6050 >= 0)
            cboValue[i]->resize(Px(SW - 6050), cboValue[i]->height());
        cboLineEnd[i]->move(Px(SW - 1725), cboLineEnd[i]->y());
    }
    lblValue->move(cboValue[0]->x(), lblValue->y());
    lblConj->move(cboLineEnd[0]->x() - Px(300), lblConj->y());
    // Button widths depend on the page control, so the menu of the current mode is built anew
    // after each resize. A mode that is not in the map leaves the buttons as they are.
    static const std::map<std::string, const char*> sets = {
        {"help", kMainMenu},       {"browse", kBrowseMenu}, {"queries", kQueriesMenu},
        {"reports", kReportsMenu}, {"graphs", kGraphsMenu}, {"tables", kTablesMenu}};
    const auto set = sets.find(listMode_);
    if (set != sets.end())
        BuildMenu(set->second);
}

// Finds the command by the caption on the button, not by its index, so the same slot can serve
// different menus. Captions are compared in lower case, so entries in the table must be written
// that way. A caption without an entry does nothing.
void frmReporter::cmdMenu_Click(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= cmdMenu.size())
        return;
    using Command = void (frmReporter::*)();
    static const std::vector<std::pair<const char*, Command>> commands = {
        {"export to excel", &frmReporter::ExportToExcelCommand},
        {"get resumes", &frmReporter::GetResumesCommand},
        {"view resumes", &frmReporter::ViewResumes},
        {"queries", &frmReporter::CustomQueryCommand},
        {"reports", &frmReporter::ShowReportList},
        {"graphs", &frmReporter::ShowGraphList},
        {"options", &frmReporter::OptionsCommand},
        {"raw data", &frmReporter::RawDataCommand},
        {"return to menu", &frmReporter::ReturnToMenuCommand},
        {"print report", &frmReporter::PrintCommand},
        {"print graph", &frmReporter::PrintGraphCommand},
        {"print name list", &frmReporter::PrintNameListCommand},
        {"print resume", &frmReporter::PrintCommand},
        {"delete resume", &frmReporter::DeleteResumeCommand},
        {"add note", &frmReporter::AddNoteCommand},
        {"delete query", &frmReporter::DeleteQuery},
        {"run query", &frmReporter::RunQuery},
        {"save query", &frmReporter::SaveQuery},
        {"clear screen", &frmReporter::ClearScreenCommand},
        {"return to queries", &frmReporter::CustomQueryCommand},
        {"view the form", &frmReporter::ViewReturnedForm},
        {"mark list items", &frmReporter::MarkListItemsCommand},
    };
    // A copy of the text, so it stays valid when the command rebuilds the menu and the button goes
    // away.
    const std::string caption = common::Lower(common::ToAnsi(cmdMenu[index]->text()));
    for (const auto& [text, command] : commands)
        if (caption == text) {
            (this->*command)();
            return;
        }
}

// Sends the click to the handler of the current mode. SelectFirstItem calls it as well, so it must
// rely on the selection and not on a mouse event.
void frmReporter::LstMain_Click() {
    if (LstMain->topLevelItemCount() == 0)
        return;
    if (listMode_ == "help")
        ShowHelpPage();
    else if (listMode_ == "browse")
        QueryOutput();
    else if (listMode_ == "queries") {
        // A query result gets its own menu once the resume is shown, which plain browsing does
        // not.
        QueryOutput();
        BuildMenu(kQueryResultMenu);
    } else if (listMode_ == "reports")
        ShowSelectedReport();
    else if (listMode_ == "graphs")
        ShowSelectedGraph();
    else if (listMode_ == "tables")
        ShowRawTable();
}

// Setting the current item in code does not raise itemClicked, so the click handler is called
// directly to show the first entry. An empty list is left alone.
void frmReporter::SelectFirstItem() {
    if (LstMain->topLevelItemCount() == 0)
        return;
    LstMain->setFocus();
    LstMain->clearSelection();
    LstMain->setCurrentItem(LstMain->topLevelItem(0));
    LstMain->topLevelItem(0)->setSelected(true);
    LstMain_Click();
}

// The list takes ownership of the item. For entries that stand for a resume, the key must be two
// characters followed by the id, as SelectedId cuts off exactly two. Without a valid tag the role
// stays unset and reads back as an invalid QVariant.
QTreeWidgetItem* frmReporter::AddItem(const std::string& key, const std::string& text, const QVariant& tag) {
    auto* item = new QTreeWidgetItem(QStringList{common::FromAnsi(text)});
    item->setData(0, KeyRole, common::FromAnsi(key));
    if (tag.isValid())
        item->setData(0, TagRole, tag);
    LstMain->addTopLevelItem(item);
    return item;
}

// With extended selection the current item can be one that was just deselected, so it counts only
// while selected. Otherwise the first selected item stands in, and null means nothing is selected.
QTreeWidgetItem* frmReporter::Selected() const {
    QTreeWidgetItem* current = LstMain->currentItem();
    if (current && current->isSelected())
        return current;
    const QList<QTreeWidgetItem*> selected = LstMain->selectedItems();
    return selected.isEmpty() ? nullptr : selected.front();
}

// Skips the two-character prefix: "xx57" gives 57. No selection or a key without a number gives
// nullopt, so callers must test the result before using it.
std::optional<long long> frmReporter::SelectedId() const {
    QTreeWidgetItem* item = Selected();
    if (!item)
        return std::nullopt;
    bool ok = false;
    const long long id = item->data(0, KeyRole).toString().mid(2).toLongLong(&ok);
    return ok ? std::optional<long long>(id) : std::nullopt;
}

// Pages are set as HTML text, which tells the browser nothing of their file; ShowPage therefore
// keeps the path in this property.
QString frmReporter::Location(const QTextBrowser* browser) {
    return browser->property("Location").toString();
}

// A file that can't be opened gives an empty page, but its path is still recorded as the location.
void frmReporter::ShowPage(QTextBrowser* browser, const std::string& path) {
    // The generated pages are single-byte text; they are only shown, never followed.
    QFile file(common::FromAnsi(path));
    QString html;
    if (file.open(QIODevice::ReadOnly))
        html = common::FromAnsi(file.readAll().toStdString());
    browser->setProperty("Location", common::FromAnsi(path));
    browser->setHtml(html);
    browser->show();
}

void frmReporter::ShowReportPage() {
    ShowPage(wb, folder_ + "Report.htm");
}

std::string frmReporter::ReadIniType() const {
    return common::Trim(common::ReadIniValue("Database", "Type"));
}

void frmReporter::Report(const std::exception& e, const std::string& suffix) const {
    ReportFailure(e, suffix);
}

void frmReporter::ReturnToMenuCommand() {
    SSTab1->setCurrentIndex(3);
    ClearViews();
    wb_rtb->show();
    LoadHelpList();
    PermitSelection(true);
    BuildMenu(kMainMenu);
}

void frmReporter::ClearScreenCommand() {
    ClearViews();
    cboTables_Click();
}

// Nothing is refreshed here, because the note dialog calls QueryOutput itself when it closes.
void frmReporter::AddNoteCommand() {
    frmNote note(this);
    common::ExecInFront(note, this);
}

// Takes in waiting resumes, then blanks the placeholder values listed in sysTrash and shows the
// resumes. The inner block ends the intake window before the clean-up starts, so the two counts
// are copied out of it first.
void frmReporter::GetResumesCommand() {
    int taken = 0, refused = 0;
    {
        frmProcessor intake(folder_, db_, this);
        common::ExecInFront(intake, this);
        taken = intake.intake().Processed();
        refused = intake.intake().Rejected();
    }
    // The intake window goes by itself: what it did stays in view below the list.
    statusBar()->showMessage(IntakeCount(taken, refused));
    const auto box = [this](const DbFailure& e) {
        common::MsgBox(QString::fromStdString(e.what()), common::MsgButtons::OK, common::MsgIcon::Critical,
                       QString::number(e.number), 1, this);
    };
    // The rows are collected before any update runs, so the query is finished by the time the
    // tables it names are changed.
    std::vector<std::vector<std::string>> rows;
    try {
        QSqlQuery q = Run(db_, "Select * from sysTrash");
        while (q.next())
            rows.push_back(
                {Text(q.value("TableName")), Text(q.value("FieldName")), Text(q.value("FieldValue"))});
    } catch (const DbFailure& e) {
        box(e);
    }
    for (const auto& row : rows) {
        // Each row has its own try, so a bad table or column name is reported and the rows after
        // it are still handled.
        try {
            ClearTrashValue(row[0], row[1], row[2]);
        } catch (const DbFailure& e) {
            box(e);
        }
    }
    ViewResumes();
}

// Blanks a value wherever it fills the whole column. Table and column names can't be bound as
// parameters, so they must be found in the catalogue, while the value itself is bound. For the
// value "none", a field holding just that becomes empty and "none yet" stays.
void frmReporter::ClearTrashValue(const std::string& table, const std::string& column,
                                  const std::string& value) {
    // Names only as the catalogue has them; the placeholder is compared in its backquote form.
    const auto t = QuotedTable(db_, table);
    // The column is looked up only if the table was found, and either one missing ends in the
    // DbFailure below.
    const auto c = t ? QuotedColumn(db_, table, column) : std::nullopt;
    if (!t || !c)
        throw DbFailure(1, "There is no column " + column + " in a table " + table + ".");
    Run(db_, "UPDATE " + *t + " SET " + *c + " = '' WHERE " + *c + " = ?",
        {common::FromAnsi(ReplaceApostrophes(value))});
}

void frmReporter::OptionsCommand() {
    frmParameters settings(folder_, databaseType_, false, this);
    settings.reconnect = [this](const std::string& type, const std::string& connect, std::string* error) {
        // The connection is opened again under its own name (kept from the start, as a connection that
        // failed to open has none): the old handle is let go first.
        const QString name = connectionName_;
        // The member must be emptied before removeDatabase, and the name must be free before the
        // connection is opened under it again. If opening fails, db_ stays invalid and the
        // settings dialog is told so by the return value.
        db_ = QSqlDatabase();
        QSqlDatabase::removeDatabase(name);
        db_ = OpenResumeDatabase(type, connect, name, error);
        return db_.isValid();
    };
    if (settings.Run() == frmParameters::Outcome::EndProgram)
        close();
}

// Serves both "print resume" and "print report"; the list mode decides which is meant, and in
// other modes nothing is printed.
void frmReporter::PrintCommand() {
    if (listMode_ == "browse" || listMode_ == "queries")
        PrintResume();
    else if (listMode_ == "reports")
        PrintSelectedReport();
}

// Copies the chart to the clipboard and prints it from there, falling back on the grabbed picture
// when the clipboard gives no image. The clipboard's former content is replaced.
void frmReporter::PrintGraphCommand() {
    const QPixmap picture = MSChart1->grab();
    QApplication::clipboard()->setPixmap(picture);
    QCoreApplication::processEvents();
    QPrinter printer(QPrinter::HighResolution);
    PreparePrinter(printer);
    common::PrintDialog(&printer, this); // a Cancel still prints
    // Set after the print dialog, so the shape of the chart overrides the orientation picked
    // there.
    printer.setPageOrientation(MSChart1->width() > MSChart1->height() ? QPageLayout::Landscape
                                                                      : QPageLayout::Portrait);
    QPainter painter;
    if (!painter.begin(&printer))
        return;
    const QPixmap onClipboard = QApplication::clipboard()->pixmap();
    // The painter's origin is already the corner of the printable area, so the rectangle is moved
    // back to 0,0: one at 100,100 with 4000 by 6000 pixels is drawn from 0,0 at the same size. The
    // picture is stretched to fill it.
    painter.drawPixmap(printer.pageLayout()
                           .paintRectPixels(printer.resolution())
                           .translated(-printer.pageLayout().paintRectPixels(printer.resolution()).topLeft()),
                       onClipboard.isNull() ? picture : onClipboard);
    painter.end();
}

bool frmReporter::eventFilter(QObject* watched, QEvent* event) {
    // The event is not consumed; the page goes on to be shown as usual.
    if (watched == queryPage_ && event->type() == QEvent::Show)
        ColourConditionLines();
    if (event->type() == QEvent::KeyPress) {
        if (watched == cboTables)
            return true; // nothing is typed into the view chooser
        // The key may reach either the combo box or its inner line edit, so both are compared. The
        // filter runs before the widget handles the key, so the text passed on is the one from
        // before it.
        for (int i = 0; i < 10; ++i)
            if (watched == cboField[i] || watched == cboField[i]->lineEdit()) {
                if (!cboField[i]->property("Locked").toBool())
                    FillValueList(common::ToAnsi(cboField[i]->currentText()), i);
                break;
            }
    }
    return QMainWindow::eventFilter(watched, event);
}

// Uses find and not the index operator, which would add an empty entry for a report that was never
// opened.
ReportPreview* frmReporter::Preview(const std::string& report) const {
    const auto it = previews_.find(report);
    return it == previews_.end() ? nullptr : it->second.get();
}

// Keeps one preview window per report name and loads it again on each call. The design is looked
// up first, so an unknown name returns null without leaving an entry in previews_. The returned
// pointer stays owned by that map and must not be deleted by the caller.
ReportPreview* frmReporter::ShowReport(const std::string& report, const std::string& title,
                                       const std::string& sql) {
    const ReportDesign* design = FindDesign(report);
    if (!design)
        return nullptr;
    std::unique_ptr<ReportPreview>& preview = previews_[report];
    if (!preview)
        preview = std::make_unique<ReportPreview>(*design);
    preview->Load(ReadReportRows(reportDb_, sql), title);
    preview->show();
    preview->raise();
    return preview.get();
}

} // namespace resume
