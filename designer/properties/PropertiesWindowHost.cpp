/*
 * Creates the Properties window on demand and forwards calls to it. Closing deletes the window,
 * and the QPointer then turns null, so each forwarding method tests it first.
 */
#include "designer/properties/PropertiesWindowHost.h"

namespace designer {

PropertiesWindowHost::PropertiesWindowHost(PropertiesContext& context, QWidget* mainWindow)
    : context_(context), mainWindow_(mainWindow) {}

PropertiesWindowHost::~PropertiesWindowHost() {
    Unload();
}

void PropertiesWindowHost::Show() {
    if (!window_) {
        window_ = new frmCtlProps(context_, mainWindow_);
        window_->setAttribute(Qt::WA_DeleteOnClose); // closing unloads it
    }
    window_->show();
    window_->raise();
}

void PropertiesWindowHost::SetProperties() {
    if (window_)
        window_->SetProperties();
}

void PropertiesWindowHost::Unload() {
    // Deleting null does nothing, so this may be called repeatedly and again from the destructor.
    delete window_.data();
}

void PropertiesWindowHost::AddPropertyRow(int row, const std::string& name, const std::string& note,
                                          const std::string& value) {
    if (window_)
        window_->AddPropertyRow(row, name, note, value);
}

void PropertiesWindowHost::CommitPendingEdit() {
    // Row 0 is left out, as is a negative index.
    if (window_ && window_->iIndex > 0)
        window_->ColumnUpdate();
}

} // namespace designer
