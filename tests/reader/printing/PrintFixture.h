#pragma once
// A page surface with controls placed by hand, a main window holding the commands that printing
// disables, and the host that joins them for the renderer.
#include "reader/elements/frmDesign.h"
#include "reader/grid/AXGridBox.h"
#include "reader/printing/Targets.h"
#include "reader/printing/modPrint.h"

#include <QAction>
#include <QMainWindow>
#include <QMenuBar>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <ostream>
#include <memory>

// Recorded calls read as text in failure messages.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace printfixture {

using namespace reader;
using namespace reader::printing;

inline bool InstallGrids() {
    frmDesign::GridFactory() = [](Session& session, QWidget* parent) {
        return new AXGridBox(session, parent);
    };
    return true;
}

// Buttons and strips as widgets, menus as actions, named as the main window names them.
class MainWindowStub : public QMainWindow {
public:
    MainWindowStub() {
        for (const QString& name : modPrint::DisabledCommands()) {
            if (name.startsWith("mnu")) {
                auto* a = menuBar()->addAction(name);
                a->setObjectName(name);
            } else {
                auto* w = new QWidget(this);
                w->setObjectName(name);
            }
        }
    }
    // Every command enabled and both strips shown.
    bool AllOn() const {
        for (const QString& name : modPrint::DisabledCommands()) {
            QObject* o = findChild<QObject*>(name);
            if (auto* w = qobject_cast<QWidget*>(o); w && (!w->isEnabled() || !w->isVisible()))
                return false;
            if (auto* a = qobject_cast<QAction*>(o); a && (!a->isEnabled() || !a->isVisible()))
                return false;
        }
        return true;
    }
};

class SurfaceHost : public PrintHost {
public:
    explicit SurfaceHost(frmDesign& surface, QWidget* window) : surface_(surface), window_(window) {}
    QWidget* MainWindow() override { return window_; }
    frmDesign& Surface() override { return surface_; }
    std::string BackImage() override { return back; }
    void EnableDocumentTools(bool enabled) override { toolsEnabled = enabled; }
    int CurrentPageNumber() override { return page; }
    int PageCount() override { return 1; }
    void PageNavigate(int p) override { page = p; }
    double Zoom() override { return 1.0; }
    void SetZoom(double) override {}

    std::string back;
    bool toolsEnabled = false;
    int page = 1;

private:
    frmDesign& surface_;
    QWidget* window_;
};

class RenderTest : public ::testing::Test {
protected:
    RenderTest() : host(surface, &window) {
        surface.resize(768, 1024);
        window.show();
    }

    template <class T> T* Place(ControlArray<T>& array, int index, QRect geometry) {
        T* c = array.Load(index);
        c->setGeometry(geometry);
        c->show();
        return c;
    }
    AXGridBox* PlaceGrid(int index, QRect geometry) {
        surface.grd.Load(index);
        AXGridBox* g = GridControl(surface, index);
        g->setGeometry(geometry);
        g->show();
        return g;
    }
    // The recorded calls from the first that starts with `from` on.
    std::vector<QString> Calls(const QString& prefix = {}) const {
        std::vector<QString> out;
        for (const QString& c : target.calls)
            if (prefix.isEmpty() || c.startsWith(prefix))
                out.push_back(c);
        return out;
    }

    bool grids = InstallGrids();
    MainWindowStub window;
    frmDesign surface;
    SurfaceHost host;
    RecordingTarget target;
};

} // namespace printfixture
