#pragma once
// The settings window: the resume database (brand and connection string) and where returned resumes
// arrive (the source kind and its address). OK writes the [Database] and [Sortwright] settings.
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <functional>
#include <string>

namespace resume {

inline const char* const kSourceKinds[] = {"My PC or LAN", "An Email Server", "An FTP Server",
                                           "A Removable Drive"};

class frmParameters : public QDialog {
    Q_OBJECT
public:
    enum class Outcome { Closed, Saved, EndProgram };

    // dataFolder with a trailing "/"; databaseType is the brand read when the program started.
    // atStartUp: opened because no database is set, so that Cancel ends the program and OK does not
    // connect.
    frmParameters(std::string dataFolder, std::string databaseType, bool atStartUp,
                  QWidget* parent = nullptr);

    // Opens the database of the saved settings for the running program; false and the reason when it
    // cannot (the window then stays open). Not called at start-up.
    std::function<bool(const std::string& type, const std::string& connectString, std::string* error)>
        reconnect;

    // Shows the window modally and tells what the program is to do next.
    Outcome Run();

    // The address kept for OK (the box shows only its first part).
    const std::string& sourceAddress() const { return address_; }

    QComboBox *cboDatabaseType, *cboFileDestination;
    QLineEdit *txtDB, *txtDocument;
    QPushButton *cmdGetDB, *cmdPath, *cmdCancel, *cmdQuit, *cmdOK;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void EditAddress(int kind);
    void SetAddress(const std::string& address);
    void GetDB();
    void OK();
    std::string ConnectStringShown() const;

    std::string folder_, bare_;
    bool atStartUp_;
    std::string address_;
    std::string connect_;   // the connection string with its password; txtDB shows it masked
    std::string dataReport_;
    bool connectionChanged_ = false;
    Outcome outcome_ = Outcome::Closed;
};

} // namespace resume
