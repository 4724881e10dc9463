#pragma once
// Tallywright's start: the data folder under Documents and its seed files, the suite keys, the
// resume database connection and the check that the reader is installed.
#include "resume/settings/Database.h"

#include <QSqlDatabase>
#include <memory>
#include <string>

namespace resume {

class frmReporter;

// Documents + "/VelmoraVeruz/Tallywright/".
std::string ResumeDataFolder();
// Makes the folder and what it lacks: config.ini, ReturnedData.db, LocalInbox (with the program's test
// resumes when it is made), ProcessedFiles and RejectedFiles. Nothing there is overwritten. Returns
// an empty text or what failed.
std::string SeedDataFolder(const std::string& programFolder, const std::string& dataFolder);

// True when [Fillwright] Status is set, or the desktop opens form documents with some program (then
// Status becomes "Loaded").
bool CheckReaderInstalled(const std::string& dataFolder);

// The whole start up to the main window: asks for the settings while no database is set; nullptr when the program is to end (the reason shown).
// splashMilliseconds: how long the splash window shows before the database is connected; 0 shows
// none.
std::unique_ptr<frmReporter> StartTallywright(const std::string& programFolder,
                                              const std::string& dataFolder, int splashMilliseconds = 0);

} // namespace resume
