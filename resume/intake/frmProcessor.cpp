/*
 * Runs one intake inside a small progress window and keeps the intake's settings between runs. The
 * constructor builds the widgets, loads the settings and starts a single-shot timer; the timer's
 * handler runs the intake and accepts the dialog. Closing goes through done, which stops the timer
 * and saves the settings once. While the intake works it calls back into the window through
 * IntakeDisplay. Loading and saving are mirror images, so a change to how one setting is stored
 * has to be made on both sides.
 */
#include "resume/intake/frmProcessor.h"

#include "common/dialogs/Dialogs.h"
#include "common/crypto/ProtectedSetting.h"
#include "common/mail/StoredAddress.h"
#include "common/text/Text.h"
#include "common/dialogs/WaitCursor.h"
#include "common/text/WorkingFolder.h"

#include <QApplication>
#include <QFormLayout>
#include <QVBoxLayout>
#include <algorithm>

namespace resume {

namespace {

// Reading and saving share this section name; changing it would leave the settings already stored
// unread.
constexpr const char* kSection = "Sortwright";
constexpr const char* kPlaceholder = "[PROG-PATH]";

std::string Replace(std::string text, const std::string& from, const std::string& to) {
    // An empty search text is found at any position, so the loop below would not end. A data
    // folder of "" or "/" leads here, because Bare makes both empty.
    if (from.empty())
        return text;
    // The search goes on behind the inserted text, so a replacement that contains the searched
    // text is not replaced again.
    for (std::size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size())
        text.replace(at, from.size(), to);
    return text;
}

// The folder as the settings write it: without its trailing "/".
std::string Bare(const std::string& folder) {
    return !folder.empty() && folder.back() == '/' ? folder.substr(0, folder.size() - 1) : folder;
}

} // namespace

// With the data folder "/srv/data/", the value "/srv/data/in" becomes "[PROG-PATH]/in". The slash
// after the folder stays in the value, which is why Bare takes it off the folder first.
std::string WithPlaceholder(const std::string& value, const std::string& dataFolder) {
    return Replace(value, Bare(dataFolder), kPlaceholder);
}

std::string WithoutPlaceholder(const std::string& value, const std::string& dataFolder) {
    return Replace(value, kPlaceholder, Bare(dataFolder));
}

frmProcessor::frmProcessor(const std::string& dataFolder, QSqlDatabase db, QWidget* parent)
    : QDialog(parent), folder_(dataFolder), intake_(dataFolder, std::move(db)) {
    setObjectName("frmProcessor");
    auto* layout = new QVBoxLayout(this);
    Frame1 = new QGroupBox(this);
    Frame1->setObjectName("Frame1");
    auto* form = new QFormLayout(Frame1);
    form->addRow("Form Table:", lblTable = new QLabel(Frame1));
    form->addRow("Adding Row:", lblRow = new QLabel(Frame1));
    lblTable->setObjectName("lblTable");
    lblRow->setObjectName("lblRow");
    Frame1->hide();
    layout->addWidget(Frame1);
    pctMeter = new QFrame(this);
    pctMeter->setObjectName("pctMeter");
    pctMeter->setFrameShape(QFrame::Box);
    pctMeter->setFixedSize(300, 18);
    shpMeter = new QFrame(pctMeter);
    shpMeter->setObjectName("shpMeter");
    shpMeter->setAutoFillBackground(true);
    shpMeter->setStyleSheet("background: navy");
    layout->addWidget(pctMeter);
    // From here on the intake's progress calls reach this window, so the labels and the meter must
    // already exist.
    intake_.display = this;

    SetCaption("Waiting");
    // Comes before the first ReadIniValue, because the settings routines work in the working
    // folder.
    common::SetWorkingFolder(folder_);
    needsPassword_ = common::ReadIniValue(kSection, "NeedsPassword");
    settings_.server = common::ReadIniValue(kSection, "Server");
    // Undoes the steps of SaveSettings in reverse order: first the stored form of the address,
    // then the placeholder.
    settings_.sourceAddress =
        WithoutPlaceholder(common::AddressFromStored(common::ReadIniValue(kSection, "Path")), folder_);
    settings_.password = common::UnprotectSetting(common::ReadIniValue(kSection, "Password"));
    SetBar(-1);

    tmrScript = new QTimer(this);
    tmrScript->setObjectName("tmrScript");
    tmrScript->setSingleShot(true);
    tmrScript->setInterval(500);
    // The intake runs inside this handler, on the window's own thread. accept then leads to done,
    // which saves the settings.
    connect(tmrScript, &QTimer::timeout, this, [this] {
        ProcessReturnedVeruz();
        accept();
    });
    tmrScript->start();
}

void frmProcessor::ProcessReturnedVeruz() {
    const common::WaitCursor busy;
    intake_.ProcessReturnedVeruz(settings_);
}

void frmProcessor::SaveSettings() {
    if (saved_)
        return;
    // Set before the writing starts, so a failed save is reported once and not tried again by a
    // second call of done.
    saved_ = true;
    common::SetWorkingFolder(folder_);
    try {
        bool ok = common::WriteIniValue(kSection, "Interval", "0");
        // The write stands before "&& ok", so it still runs when an earlier one failed, and one
        // failure is enough to show the message.
        ok = common::WriteIniValue(kSection, "NeedsPassword", needsPassword_) && ok;
        ok = common::WriteIniValue(kSection, "Server", settings_.server) && ok;
        ok =
            common::WriteIniValue(kSection, "Path",
                                  common::StoredAddress(WithPlaceholder(settings_.sourceAddress, folder_))) &&
            ok;
        ok = common::WriteIniValue(kSection, "Password", common::ProtectSetting(settings_.password)) && ok;
        if (!ok)
            common::MsgBox("The settings could not be saved in " + common::FromAnsi(folder_) + "config.ini.",
                           common::MsgButtons::OK, common::MsgIcon::Critical, common::ApplicationTitle());
    } catch (const std::exception& e) {
        common::MsgBox(common::FromAnsi(e.what()), common::MsgButtons::OK, common::MsgIcon::Critical,
                       common::ApplicationTitle());
    }
}

void frmProcessor::done(int result) {
    // A window closed within the first half second must not start an intake afterwards.
    tmrScript->stop();
    SaveSettings();
    QDialog::done(result);
}

void frmProcessor::SetCaption(const std::string& caption) {
    setWindowTitle(common::FromAnsi(caption));
}

void frmProcessor::SetBar(int percent) {
    // Clamping makes -1 and 0 the same empty meter. At 50 the bar is 300 * 50 / 100 = 150 pixels
    // wide.
    const int p = std::clamp(percent, 0, 100);
    shpMeter->setGeometry(0, 0, pctMeter->width() * p / 100, pctMeter->height());
    shpMeter->setVisible(p > 0);
}

void frmProcessor::ShowFrame(bool shown) {
    Frame1->setVisible(shown);
}

void frmProcessor::ShowTableRow(const std::string& table, int row) {
    lblTable->setText(common::FromAnsi(table));
    lblRow->setText(QString::number(row));
    // Paints at once: the intake keeps the event loop busy, so the update that setText only
    // schedules would show too late.
    Frame1->repaint();
}

} // namespace resume
