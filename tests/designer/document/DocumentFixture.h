/*
 * Lets tests drive an ActiveDocument with no user interface: what the document tells its window
 * lands in plain fields, and page text moves as raw bytes between the page object and the stored
 * pages. Retrieve copies a stored page into the page object; PageSave copies it back to whichever
 * page the document calls current, so that number must be right beforehand. SetUp installs the
 * keys, the working folder and the error log, and a test then fills the document with MakeDocument
 * before it saves or compiles.
 */
#pragma once
// A recording main window, a page object that keeps its page text as plain bytes, and a fixture with
// a fresh working folder and the suite's keys.
#include "designer/document/ActiveDocument.h"

#include "common/crypto/Crypto.h"
#include "common/dialogs/Dialogs.h"
#include "common/Errors.h"
#include "common/text/TagText.h"
#include "common/text/Text.h"
#include "common/text/WorkingFolder.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <QFile>
#include <map>

namespace doctest {

struct FakeWindow : designer::DocumentWindow {
    QString caption, fileNameLabel, fullPath, pageLabel, pageListText, dirtyMark;
    // A start value of -1 stands for a setter that was not called: a failed open has to leave
    // backupInterval at -1, while a good one sets 60000.
    int pageListCount = -1, backupInterval = -1, progress = -1, released = 0, unloaded = 0, undoDeletes = 0;
    bool documentDirty = false, buttonsEnabled = true, lockChecked = false;
    std::map<designer::DocumentMenu, bool> menus;
    std::vector<QString> recentFiles;

    void setCaption(const QString& c) override { caption = c; }
    void setFileNameLabel(const QString& t) override { fileNameLabel = t; }
    void setFullPath(const QString& p) override { fullPath = p; }
    void setPageLabel(const QString& t) override { pageLabel = t; }
    void setPageList(int count, const QString& current) override {
        pageListCount = count;
        pageListText = current;
    }
    void setDirtyMark(const QString& m) override { dirtyMark = m; }
    void setDocumentDirty(bool d) override { documentDirty = d; }
    void setBackupInterval(int ms) override { backupInterval = ms; }
    void enableButtons(bool e) override { buttonsEnabled = e; }
    void bringCloseButtonToFront() override {}
    void setMenuEnabled(designer::DocumentMenu item, bool e) override { menus[item] = e; }
    void setLockControlsChecked(bool c) override { lockChecked = c; }
    void setProgress(int p) override { progress = p; }
    QString instanceSuffix(const QString&) override { return {}; }
    void addRecentFile(const QString& p) override { recentFiles.push_back(p); }
    void releaseDocumentObjects() override { ++released; }
    void unloadDocumentForms() override { ++unloaded; }
    void deleteUndoFiles() override { ++undoDeletes; }
};

// The page object as bytes: `text` is what the surface would show.
struct FakePage : designer::PageView {
    explicit FakePage(designer::ActiveDocument& d) : doc(d) {}
    designer::ActiveDocument& doc;
    std::string text;
    int retrievedPage = 0, snapshots = 0, lastUndo = 0;
    bool dirty = false, addPage = false, cleared = false;

    bool IsDirty() const override { return dirty; }
    void SetIsDirty(bool d) override {
        dirty = d;
        // Setting the flag reaches the document, clearing it does not: a page copied into the
        // store is still not on disk, so the document stays changed.
        if (d)
            doc.SetIsDirty(true);
    }
    void PageSave(bool forBackup) override {
        // A backup call is just counted and leaves the stored page and the dirty flag as they
        // were.
        if (forBackup) {
            ++snapshots;
            return;
        }
        designer::StoredPage& stored = doc.Pages().Item(doc.CurrentPageNumber());
        stored.StorePageText(text);
        stored.SetIsAddPage(addPage);
        dirty = false;
    }
    void Retrieve(int n, const std::string&, const std::string&) override {
        const designer::StoredPage& stored = doc.Pages().Item(n);
        text = stored.PageText();
        addPage = stored.IsAddPage();
        retrievedPage = n;
    }
    bool IsAddPage() const override { return addPage; }
    // The leading "0" keeps std::stol from throwing on an empty value: a missing WIDTH gives "0"
    // and so 0, and "816" becomes "0816", still 816 in base 10. A negative value would read as 0,
    // since parsing "0-5" stops at the minus sign.
    long Width() const override { return std::stol("0" + common::GetValue("WIDTH", text)); }
    long Height() const override { return std::stol("0" + common::GetValue("HEIGHT", text)); }
    long BackColor() const override { return std::stol("0" + common::GetValue("BACK_COLOR", text)); }
    void ClearPage() override { cleared = true; }
    void SetLastUndo(int v) override { lastUndo = v; }
};

// Filled by position, so the strings must stay in the order of the SuiteKeys fields.
inline common::SuiteKeys TestKeys() {
    return {"Tp6@wQ2!mZ8&cN5^yL7*eR", "Qm4&Zr2#Lw7$Kp9!xd", "Hv3#Nd8!Wq5&Ts1^Bk", "Jx7$Fm2@Rc9*Gu4!Pz6"};
}

// Gives an empty string both for an empty file and for one that cannot be opened, so a test that
// cares about the difference checks that the file exists.
inline std::string ReadAll(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray b = f.readAll();
    return std::string(b.constData(), static_cast<std::size_t>(b.size()));
}

// ASSERT_TRUE needs a function that returns void, and its failure leaves this helper alone: the
// calling test is marked as failed but runs on.
inline void WriteAll(const QString& path, const std::string& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes.data(), static_cast<qint64>(bytes.size()));
}

using testsupport::FileSizeLimit;

class DocumentTest : public ::testing::Test {
protected:
    void SetUp() override {
        common::SetKeys(TestKeys());
        common::SetWorkingFolder(folder.str() + "/");
        common::SetErrorSettings({common::ErrorStyle::ErrorsLog, folder.str() + "/Errors.log"});
    }

    // The cast holds because the factory handed to doc below makes nothing but FakePage objects.
    FakePage& page() { return static_cast<FakePage&>(doc.Page()); }

    // A document of `texts.size()` pages, page 1 shown, named and placed in the temp folder.
    void MakeDocument(const std::vector<std::string>& texts, const std::vector<bool>& addPages = {}) {
        doc.SetNameOfDocument("Order");
        doc.SetPathOfDocument(folder.str() + "/");
        doc.SetProtectionLevel(1);
        doc.SetDefaultPageWidth(816);
        doc.SetDefaultPageHeight(1056);
        // Pages are added to those already there, so a test that calls this again on the same
        // document removes page 1 first.
        for (std::size_t i = 0; i < texts.size(); ++i) {
            designer::StoredPage& p = doc.Pages().Add(static_cast<int>(i + 1), 0, {});
            p.StorePageText(texts[i]);
            // addPages may be shorter than texts; pages beyond its end are ordinary ones.
            p.SetIsAddPage(i < addPages.size() && addPages[i]);
        }
        // The number has to match the page retrieved next, or a later PageSave would store page
        // 1's text under another page.
        doc.SetCurrentPageNumber(1);
        doc.Page().Retrieve(1, {}, {});
    }

    std::string DesignPath() const { return folder.str() + "/Order.dsgn"; }

    testsupport::TempFolder folder;
    common::DialogScript dialogs; // any dialog a test did not expect fails it
    FakeWindow window;
    // Stands after window, which it is built from: members are destroyed in reverse order, so the
    // document goes before its window and the temp folder.
    designer::ActiveDocument doc{window,
                                 [](designer::ActiveDocument& d) { return std::make_unique<FakePage>(d); }};
};

} // namespace doctest
