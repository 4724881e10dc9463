/*
 * Prepares a document and its folder for a wizard test and lets the test work a dialog's widgets
 * by object name. SetUp copies the data files before it makes that folder the program folder, and
 * TearDown releases the global help opener and current wizard. Pick and Type set a value and then
 * emit the signal a user's action would raise, so the wizard's handlers run. Key and Config read
 * back what a wizard left in config.ini.
 */
#pragma once
// A one-page document in a working folder seeded with the designer's data files, the main table
// MAIN, and helpers that drive a wizard's controls by name.
#include "tests/designer/elements/PageFixture.h"

#include "common/dialogs/Dialogs.h"
#include "common/text/TagText.h"
#include "common/text/Text.h"
#include "designer/support/Help.h"
#include "designer/wizards/ActiveWizard.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>

namespace wizardtest {

class WizardFixture : public pagetest::PageFixture {
protected:
    void SetUp() override {
        PageFixture::SetUp();
        for (const char* f : {"Commands.xml", "config.ini"})
            ASSERT_TRUE(QFile::copy(QString(VELMORA_DESIGNER_DATA) + "/" + f, folder.file(f)));
        common::SetProgramFolder(folder.str() + "/");
        doc.SetDatabaseTableName("MAIN");
        common::SetApplicationTitle("Plotwright");
        designer::SetHelpOpener([this](const QString& path) { helpOpened.push_back(path.toStdString()); });
    }
    void TearDown() override {
        // The opener holds this fixture's pointer, so it must go before the fixture does.
        designer::SetHelpOpener(nullptr);
        designer::CurrentWizard().reset();
    }

    template <class T = QWidget> static T* Child(QWidget& form, const char* name) {
        T* w = form.findChild<T*>(name);
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    static void Pick(QWidget& form, const char* name, const QString& text) {
        auto* box = Child<QComboBox>(form, name);
        const int at = box->findText(text);
        ASSERT_GE(at, 0) << name << ": " << text.toStdString();
        box->setCurrentIndex(at);
        // Qt emits activated for user choices only; emitting it here also covers an entry that was
        // already current.
        emit box->activated(at);
    }
    static void Type(QWidget& form, const char* name, const QString& text) {
        if (auto* box = form.findChild<QComboBox*>(name)) {
            box->setEditText(text);
            emit box->lineEdit()->editingFinished();
            return;
        }
        auto* edit = Child<QLineEdit>(form, name);
        edit->setText(text);
        // setText raises textChanged but not textEdited.
        emit edit->textEdited(text);
    }
    static void Click(QWidget& form, const char* name) { Child<QAbstractButton>(form, name)->click(); }
    std::string Key(const char* key) { return common::ReadIniValue("Wizards", key); }
    std::string Config() { return common::GetFileData(folder.str() + "/config.ini"); }

    std::vector<std::string> helpOpened;
};

} // namespace wizardtest
