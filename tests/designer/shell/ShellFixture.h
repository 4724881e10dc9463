#pragma once
// A designer started in a fresh working folder: the program folder holds a copy of the seed files,
// every dialog is answered in advance, started programs and opened files are recorded, and the main
// window is real. Designs are written as design files and opened the way a user opens them.
#include "designer/document/frmFormProperties.h"
#include "designer/elements/ActivePage.h"
#include "designer/shell/Instances.h"
#include "designer/shell/ShellSeams.h"
#include "designer/shell/ShellState.h"
#include "designer/shell/Startup.h"
#include "designer/shell/frmMain.h"

#include "common/crypto/Crypto.h"
#include "common/dialogs/Dialogs.h"
#include "common/crypto/PageCompression.h"
#include "common/text/WorkingFolder.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <functional>
#include <memory>

namespace shelltest {

inline common::SuiteKeys TestKeys() {
    return {"Tp6@wQ2!mZ8&cN5^yL7*eR", "Qm4&Zr2#Lw7$Kp9!xd", "Hv3#Nd8!Wq5&Ts1^Bk", "Jx7$Fm2@Rc9*Gu4!Pz6"};
}

inline std::string ReadAll(const std::string& path) {
    QFile f(QString::fromStdString(path));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray b = f.readAll();
    return std::string(b.constData(), static_cast<std::size_t>(b.size()));
}

inline bool Exists(const std::string& path) {
    return QFile::exists(QString::fromStdString(path));
}

inline void WriteAll(const std::string& path, const std::string& bytes) {
    QDir().mkpath(QFileInfo(QString::fromStdString(path)).path());
    QFile f(QString::fromStdString(path));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes.data(), static_cast<qint64>(bytes.size()));
}

// Page text: a letter-size page holding the given element records.
inline std::string PageText(const std::string& controls) {
    return "<PAGE_HEADER>\r\n<WIDTH>816</WIDTH>\r\n<HEIGHT>1056</HEIGHT>\r\n<BACK_COLOR>16777215</BACK_COLOR>\r\n"
           "<BACK_IMAGE></BACK_IMAGE>\r\n<HEADER_TEXT></HEADER_TEXT>\r\n</PAGE_HEADER>\r\n<CONTROLS>\r\n" +
           controls + "</CONTROLS>\r\n<PAGE_FOOTER></PAGE_FOOTER>\r\n";
}

// One element of a page a test designs: a data box ("TextBox", "DropDownBox", "CheckBox") with its
// field, a label with its text, or a push button with its formula.
struct El {
    std::string kind, field, table;
    int row = 0;
    std::string refs, text;
};
inline El Field(const std::string& kind, const std::string& field, const std::string& table, int row,
                const std::string& refs = {}) {
    return {kind, field, table, row, refs, {}};
}
inline El Label(const std::string& text) {
    return {"LabelBox", {}, {}, 0, {}, text};
}
inline El Button(const std::string& formula) {
    return {"PushButton", {}, {}, 0, {}, formula};
}

// Places the elements on the page shown, one below the other.
inline void Place(designer::ActivePage& page, const std::vector<El>& elements) {
    designer::PageControls& pc = page.PageControls();
    float top = 10;
    for (const El& e : elements) {
        top += 30;
        if (e.kind == "TextBox")
            pc.TextBoxes().Add(0, {.Left = 10, .Top = top, .Width = 80, .Height = 20, .RowNumber = e.row,
                                   .TableName = e.table, .FieldName = e.field, .Sec508Refs = e.refs});
        else if (e.kind == "DropDownBox")
            pc.DropDownBoxes().Add(0, {.Left = 10, .Top = top, .Width = 80, .Height = 20, .FieldName = e.field,
                                       .RowNumber = e.row, .TableName = e.table, .Sec508Refs = e.refs});
        else if (e.kind == "CheckBox")
            pc.CheckBoxes().Add(0, {.Left = 10, .Top = top, .Width = 14, .Height = 14, .FieldName = e.field,
                                    .TableName = e.table, .RowNumber = e.row, .Sec508Refs = e.refs});
        else if (e.kind == "LabelBox")
            pc.LabelBoxes().Add(0, {.Left = 200, .Top = top, .Width = 80, .Height = 16, .Text = e.text});
        else if (e.kind == "PushButton")
            pc.PushButtons().Add(0, {.Left = 300, .Top = top, .Width = 80, .Height = 24, .Text = "Go",
                                     .Formula = e.text});
    }
}

struct Started {
    QString program;
    QStringList arguments;
};

class ShellTest : public ::testing::Test {
protected:
    void SetUp() override {
        common::SetKeys(TestKeys());
        program = root.str() + "/program/";
        ASSERT_TRUE(designer::CopyFolderTree(VELMORA_DESIGNER_DATA, program));
        common::SetProgramFolder(program);
        working = root.str() + "/VelmoraVeruz/Designer/";
        ASSERT_TRUE(designer::PrepareWorkingFolder(working));
        designer::SetProcessStarter([this](const QString& p, const QStringList& a) {
            started.push_back({p, a});
            return true;
        });
        designer::SetUrlOpener([this](const QString& target) { opened.push_back(target); });
        designer::InstanceRegistry::SetFolder(root.path() + QStringLiteral("/sockets"));
        window = std::make_unique<designer::frmMain>();
    }
    void TearDown() override {
        window.reset();
        designer::SetProcessStarter({});
        designer::SetUrlOpener([](const QString&) {});
    }

    // Triggers a menu item or toolbar button by its name.
    void Trigger(const char* name) {
        QAction* a = window->findChild<QAction*>(QString::fromLatin1(name));
        ASSERT_NE(a, nullptr) << name;
        ASSERT_TRUE(a->isEnabled()) << name;
        a->trigger();
    }

    // Writes a design file of the given pages and opens it as the command line does.
    std::string OpenDesign(const std::vector<std::vector<El>>& pages, const std::string& name = "Order",
                           designer::frmMain* in = nullptr) {
        designer::frmMain* const w = in ? in : window.get();
        const std::string path = working + "Documents/" + name + ".dsgn";
        if (!Exists(path)) {
            designer::ActiveDocument& doc = w->NewDocumentObject();
            doc.SetNameOfDocument(name);
            doc.SetPathOfDocument(working + "Documents/");
            doc.SetProtectionLevel(1);
            doc.SetDefaultPageWidth(816);
            doc.SetDefaultPageHeight(1056);
            for (std::size_t i = 0; i < pages.size(); ++i)
                doc.Pages().Add(static_cast<int>(i + 1), 0, {}).StorePageText(PageText({}));
            for (std::size_t i = 0; i < pages.size(); ++i) {
                doc.GoToPage(static_cast<int>(i + 1));
                Place(w->Page(), pages[i]);
                w->Page().PageSave(false);
            }
            EXPECT_TRUE(doc.DocumentSave(2));
            w->UnloadSurface();
            doc.CloseDocument();
            w->ReleaseDocumentObject();
        }
        w->InvokeFile(path);
        EXPECT_TRUE(w->IsDocumentOpen());
        return path;
    }

    // Answers the next Document Properties dialog once it shows: `fill` types into its boxes, then OK
    // (or Cancel) is clicked. `answered` turns true when the dialog was reached.
    void AnswerDocumentProperties(std::function<void(designer::frmFormProperties&)> fill, bool ok = true) {
        answeredProperties = false;
        QTimer::singleShot(0, [this, fill, ok] {
            auto* dialog = dynamic_cast<designer::frmFormProperties*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr) << "no Document Properties dialog is showing";
            answeredProperties = true;
            if (fill)
                fill(*dialog);
            (ok ? dialog->bttnOK : dialog->bttnCancel)->click();
        });
    }
    bool answeredProperties = false;
    // The dialog's first paper size: letter, portrait.
    static void PickLetter(designer::frmFormProperties& d) {
        d.cboDEFAULT_PAGE_TYPE->setCurrentIndex(0);
        emit d.cboDEFAULT_PAGE_TYPE->activated(0);
    }

    designer::ActiveDocument& doc() { return *window->Document(); }
    designer::ActivePage& page() { return window->Page(); }
    std::string Undo(int page, int number) const {
        return designer::UndoFolder() + "Page" + std::to_string(page) + "No" + std::to_string(number) + ".xml";
    }

    testsupport::TempFolder root;
    std::string program, working;
    common::DialogScript dialogs; // a dialog that no test expects fails the test
    std::vector<Started> started;
    std::vector<QString> opened;
    std::unique_ptr<designer::frmMain> window;
};

} // namespace shelltest
