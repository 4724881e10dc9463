#pragma once
// The Properties window as the rest of the designer holds it: loaded by its first showing, floating over
// the main window, gone when the author closes it. The page fills its rows through this holder, which
// passes them on only while the window is loaded.
#include "designer/canvas/CtlPropsWindow.h"
#include "designer/properties/frmCtlProps.h"

#include <QPointer>

namespace designer {

class PropertiesWindowHost : public CtlPropsWindow, public PropertyWindow {
public:
    PropertiesWindowHost(PropertiesContext& context, QWidget* mainWindow);
    ~PropertiesWindowHost() override;
    PropertiesWindowHost(const PropertiesWindowHost&) = delete;
    PropertiesWindowHost& operator=(const PropertiesWindowHost&) = delete;

    bool IsLoaded() const override { return window_ != nullptr; }
    void Show() override;
    // Refreshes the window while it is loaded; loads nothing.
    void SetProperties() override;
    void GetBackToItem() override {}
    void Unload() override;
    void AddPropertyRow(int row, const std::string& name, const std::string& note,
                        const std::string& value) override;
    // The page's commit before a canvas action: the row being edited, while the window is loaded and a
    // row other than the first is current.
    void CommitPendingEdit();

    // The loaded window; nullptr while none is.
    frmCtlProps* Window() const { return window_; }

private:
    PropertiesContext& context_;
    QPointer<QWidget> mainWindow_;
    QPointer<frmCtlProps> window_;
};

} // namespace designer
