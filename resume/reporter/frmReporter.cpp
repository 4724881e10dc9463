#include "resume/reporter/frmReporter.h"

#include "resume/intake/frmProcessor.h"
#include "resume/settings/Database.h"
#include "resume/settings/frmParameters.h"

#include "common/Text.h"

#include <QResizeEvent>
#include <QVBoxLayout>

namespace resume {

frmReporter::frmReporter(std::string dataFolder, QSqlDatabase db, std::string databaseType, QWidget* parent)
    : QMainWindow(parent), folder_(std::move(dataFolder)), db_(std::move(db)),
      databaseType_(std::move(databaseType)), connectionName_(db_.connectionName()) {
    setObjectName("frmReporter");
    setWindowTitle("Tarvelle  --  Tallywright");
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    Picture1 = new QWidget(central);
    Picture1->setObjectName("Picture1");
    Picture1->setFixedHeight(30);
    layout->addWidget(Picture1);
    layout->addStretch();
    setCentralWidget(central);
    auto* first = new QPushButton("Menu", Picture1);
    first->setObjectName("cmdMenu");
    first->setProperty("Index", 0);
    first->hide();
    connect(first, &QPushButton::clicked, this, [this] { cmdMenu_Click(0); });
    cmdMenu.push_back(first);
    resize(817, 525);
    BuildMenu(kMainMenu);
}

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
    for (std::size_t i = 0; i + 1 < entries.size(); ++i) {
        if (i > 0) {
            auto* b = new QPushButton(Picture1);
            b->setObjectName("cmdMenu");
            b->setProperty("Index", static_cast<int>(i));
            connect(b, &QPushButton::clicked, this, [this, i] { cmdMenu_Click(static_cast<int>(i)); });
            cmdMenu.push_back(b);
        }
        QPushButton* b = cmdMenu[i];
        b->setText(common::FromAnsi(entries[i]));
        b->setVisible(!entries[i].empty());
        // The button that leads back to the menu stands out in green.
        b->setStyleSheet(common::Lower(entries[i]).find("menu") != std::string::npos ? "background: #00ff00"
                                                                                     : "");
    }
    PlaceButtons();
}

void frmReporter::PlaceButtons() {
    const std::size_t n = common::SplitBars(menu_).size() - 1;
    if (n == 0)
        return;
    const double slot = static_cast<double>(Picture1->width()) / static_cast<double>(n);
    for (std::size_t i = 0; i < cmdMenu.size() && i < n; ++i)
        cmdMenu[i]->setGeometry(static_cast<int>(slot * i) + 6, 3, static_cast<int>(slot) - 7, 24);
}

void frmReporter::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    PlaceButtons();
}

void frmReporter::cmdMenu_Click(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= cmdMenu.size())
        return;
    const std::string caption = common::Lower(common::ToAnsi(cmdMenu[index]->text()));
    if (caption == "get resumes")
        GetResumesCommand();
    else if (caption == "options")
        OptionsCommand();
    else if (caption == "return to menu")
        BuildMenu(kMainMenu);
}

void frmReporter::GetResumesCommand() {
    frmProcessor intake(folder_, db_, this);
    intake.exec();
}

void frmReporter::OptionsCommand() {
    frmParameters settings(folder_, databaseType_, false, this);
    settings.reconnect = [this](const std::string& type, const std::string& connect, std::string* error) {
        // The connection is opened again under its own name (kept from the start, as a connection that
        // failed to open has none): the old handle is let go first.
        const QString name = connectionName_;
        db_ = QSqlDatabase();
        QSqlDatabase::removeDatabase(name);
        db_ = OpenResumeDatabase(type, connect, name, error);
        return db_.isValid();
    };
    if (settings.Run() == frmParameters::Outcome::EndProgram)
        close();
}

} // namespace resume
