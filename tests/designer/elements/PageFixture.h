#pragma once
// A design surface with a page object over a one-page document in a fresh working folder, a recording
// main window and Properties window, and helpers that store, rebuild and write page text.
#include "designer/elements/ActivePage.h"

#include "common/crypto/PageCompression.h"
#include "common/text/WorkingFolder.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <vector>

namespace pagetest {

struct Window : designer::NullDocumentWindow {
    QString dirtyMark;
    bool documentDirty = false;
    int progress = -1;
    void setDirtyMark(const QString& m) override { dirtyMark = m; }
    void setDocumentDirty(bool d) override { documentDirty = d; }
    void setProgress(int p) override { progress = p; }
};

struct Rows : designer::PropertyWindow {
    struct Row {
        int row;
        std::string name, note, value;
    };
    std::vector<Row> rows;
    void AddPropertyRow(int row, const std::string& name, const std::string& note,
                        const std::string& value) override {
        rows.push_back({row, name, note, value});
    }
    const Row* Find(const std::string& name) const {
        for (const Row& r : rows)
            if (r.name == name)
                return &r;
        return nullptr;
    }
};

class PageFixture : public ::testing::Test {
protected:
    void SetUp() override {
        common::SetWorkingFolder(folder.str() + "/");
        QDir().mkpath(folder.file("Undos/1"));
        const std::string empty = "<PAGE_HEADER>\r\n</PAGE_HEADER>\r\n<CONTROLS>\r\n</CONTROLS>\r\n";
        doc.Pages().Add(1, static_cast<long>(empty.size()), common::CompressPage(empty));
        doc.SetCurrentPageNumberNoNav(1);
    }

    designer::ActivePage& page() { return static_cast<designer::ActivePage&>(doc.Page()); }
    designer::PageControls& pc() { return page().PageControls(); }

    // Stores `text` as page 1 and rebuilds it on a fresh page object.
    void Load(const std::string& text) {
        doc.Pages().Item(1).StorePageText(text);
        doc.ReplacePage();
        page().Retrieve(1, "", "");
    }
    // The page written, rebuilt from that text and written again.
    std::string Rewritten() {
        Load(page().PageText());
        return page().PageText();
    }
    std::string Undo(const std::string& name) const { return folder.str() + "/Undos/1/" + name; }

    testsupport::TempFolder folder;
    Window window;
    Rows rows;
    // What the page fills its Properties rows into; a fixture may point it elsewhere before the page is made.
    designer::PropertyWindow* shownRows = &rows;
    designer::frmDesign surface;
    designer::ActiveDocument doc{window, [this](designer::ActiveDocument& d) {
                                     designer::PageSession session;
                                     session.undoFolder = folder.str() + "/Undos/1/";
                                     session.graphicsFolder = folder.str() + "/Graphics/";
                                     session.properties = shownRows;
                                     return std::make_unique<designer::ActivePage>(d, window, surface,
                                                                                   session);
                                 }};
};

// A small picture file's bytes, one character per byte.
inline std::string PictureBytes(QColor colour, const char* format = "BMP") {
    QImage image(4, 3, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

} // namespace pagetest
