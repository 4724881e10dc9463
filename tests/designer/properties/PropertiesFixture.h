#pragma once
// The Properties window over a real page in a fresh working folder: the page's elements fill the
// window's rows, a small active-control record and selection stand in for the canvas's, and the window
// is shown so that focus moves between its cells as a person's would.
#include "tests/designer/elements/PageFixture.h"

#include "common/dialogs/Dialogs.h"
#include "common/Errors.h"
#include "common/text/Text.h"
#include "designer/properties/frmCtlProps.h"

#include <QApplication>
#include <QTest>
#include <memory>
#include <stdexcept>

namespace propstest {

struct Context : designer::PropertiesContext {
    std::string type;
    int position = 0, firstIndex = 0;
    std::vector<designer::SelectedEntry> selection;
    std::string kind;
    designer::ActivePage* page = nullptr;
    int repaints = 0;

    std::string ActiveControlType() override { return type; }
    int ActiveCollectionIndex() override { return position; }
    int ActiveFirstIndex() override { return firstIndex; }
    void DiscardActiveControl() override { type.clear(), position = 0, firstIndex = 0; }
    void SetActiveTo(common::page::Kind k, int p) override {
        designer::Element* e = page->PageControls().Item(k, p);
        if (!e)
            throw std::out_of_range("Invalid procedure call or argument");
        type = std::string(common::page::Facts(k).block), position = p, firstIndex = e->vbIndex();
    }
    int SelectedCount() override { return static_cast<int>(selection.size()); }
    designer::SelectedEntry SelectedItem(int i) override { return selection.at(static_cast<std::size_t>(i - 1)); }
    designer::ActivePage* Page() override { return page; }
    void RepaintCanvas() override { ++repaints; }
    void FocusCanvas() override {}
    std::string PropertyWindowKind() override { return kind; }
    void SetPropertyWindowKind(const std::string& k) override { kind = k; }
};

// The page's row adder, pointed at the window once it exists.
struct Forward : designer::PropertyWindow {
    designer::PropertyWindow* to = nullptr;
    void AddPropertyRow(int row, const std::string& name, const std::string& note,
                        const std::string& value) override {
        if (to)
            to->AddPropertyRow(row, name, note, value);
    }
};

class PropertiesFixture : public pagetest::PageFixture {
protected:
    void SetUp() override {
        shownRows = &forward;
        PageFixture::SetUp();
        common::SetErrorSettings({common::ErrorStyle::ErrorsLog, folder.str() + "/Errors.log"});
        context.page = &page();
    }
    void TearDown() override { forward.to = nullptr; }

    // Opens the window (after the page has its elements), shown and active.
    designer::frmCtlProps& Open() {
        window = std::make_unique<designer::frmCtlProps>(context, nullptr);
        forward.to = window.get();
        window->resize(300, 500);
        window->show();
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
        return *window;
    }
    // Makes one element the active one and refreshes the window, as a click on it does.
    void Activate(common::page::Kind kind, int position) {
        context.selection.clear();
        context.SetActiveTo(kind, position);
        context.selection.push_back({kind, position});
        window->SetProperties();
    }
    void ShowPage() {
        context.type = "Form";
        context.kind = "Form";
        window->SetProperties();
    }

    QStringList Names() const {
        QStringList names;
        for (QLineEdit* cell : window->txtProp)
            names << cell->text();
        return names;
    }
    int Row(const QString& name) const {
        for (int i = 0; i < window->RowCount(); ++i)
            if (window->txtProp[static_cast<std::size_t>(i)]->text() == name)
                return i;
        ADD_FAILURE() << "no row " << name.toStdString();
        return 0;
    }
    QLineEdit* Value(const QString& name) const { return window->txtValue[static_cast<std::size_t>(Row(name))]; }
    // The value a row shows after the window was built again from the element.
    QString Reread(const QString& name) {
        window->SetProperties();
        return Value(name)->text();
    }
    // Puts the focus into a value cell and presses the name cell as the author does.
    void Press(const QString& name) {
        QLineEdit* cell = window->txtProp[static_cast<std::size_t>(Row(name))];
        QTest::mouseClick(cell, Qt::LeftButton, {}, QPoint(5, 5));
    }
    void ClickValue(const QString& name) {
        QLineEdit* cell = Value(name);
        cell->setFocus();
        QTest::mouseClick(cell, Qt::LeftButton, {}, QPoint(5, 5));
        QApplication::processEvents();
    }
    // Leaves the value cell for another control of the window.
    void Leave() { window->cboObjects->setFocus(); }

    Forward forward;
    Context context;
    std::unique_ptr<designer::frmCtlProps> window;
};

} // namespace propstest
