#pragma once
// The resume tool's main window: the strip of menu buttons rebuilt from a list of captions, and the
// dispatch of a pressed button by its caption.
#include <QMainWindow>
#include <QPushButton>
#include <QSqlDatabase>
#include <QWidget>
#include <string>
#include <vector>

namespace resume {

inline const char* const kMainMenu = "Get Resumes|View Resumes|Queries|Reports|Graphs|Options|Raw Data";

class frmReporter : public QMainWindow {
    Q_OBJECT
public:
    // dataFolder with a trailing "/"; db is the open resume database.
    // databaseType: the brand read at start, which the settings window shows.
    frmReporter(std::string dataFolder, QSqlDatabase db, std::string databaseType = {},
                QWidget* parent = nullptr);

    // One button per non-empty entry of the "|"-separated captions; an empty entry leaves its slot free.
    void BuildMenu(const std::string& captions);
    void cmdMenu_Click(int index);
    void GetResumesCommand();
    // The settings window, opened by the running program; "Quit Program" or a restart asked for closes
    // this window, which ends the program.
    void OptionsCommand();
    const QSqlDatabase& database() const { return db_; }

    QWidget* Picture1;
    std::vector<QPushButton*> cmdMenu; // element 0 is kept; the others are made by BuildMenu

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void PlaceButtons();
    std::string folder_;
    QSqlDatabase db_;
    std::string databaseType_;
    QString connectionName_;
    std::string menu_;
};

} // namespace resume
