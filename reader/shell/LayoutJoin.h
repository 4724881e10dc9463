#pragma once
// The join of the page layout to the main window: the push buttons' layout statements go to the
// document's PageLayout, and the page surface's presses and releases select a text box and place the
// sizing handles again before the fill-in handlers see them.
#include "reader/elements/frmDesign.h"
#include "reader/fillin/CommandHandlers.h"

namespace reader {

class GroupCommands;
class SurfaceHandles;

// ControlGroupInsert, ControlGroupRemove and DocumentSectionInsert, run on the shown page.
class LayoutStatements : public LayoutCommands {
public:
    explicit LayoutStatements(GroupCommands& commands) : commands_(commands) {}
    void Run(const std::string& keyword, const std::string& parameter, CommandState& state) override;

private:
    GroupCommands& commands_;
};

// Stands between the page surface and the fill-in handlers: every event goes on to them unchanged; a
// press on a text box selects it, a press anywhere else releases the selection, and every release
// places the handles again.
class SurfaceHooks : public SurfaceHandlers {
public:
    SurfaceHooks(SurfaceHandlers& inner, SurfaceHandles& handles) : inner_(inner), handles_(handles) {}

    void GotFocus(ControlKind kind, int index) override { inner_.GotFocus(kind, index); }
    void MouseDown(ControlKind kind, int index, int button, int shift, int x, int y) override;
    void MouseUp(ControlKind kind, int index) override;
    void KeyDown(ControlKind kind, int index, int keyCode, int shift) override {
        inner_.KeyDown(kind, index, keyCode, shift);
    }
    bool KeyPress(ControlKind kind, int index, int keyAscii) override {
        return inner_.KeyPress(kind, index, keyAscii);
    }
    void Click(ControlKind kind, int index) override { inner_.Click(kind, index); }
    void Validate(ControlKind kind, int index) override { inner_.Validate(kind, index); }
    void ListMenuDown() override { inner_.ListMenuDown(); }
    void ListMenuUp(int row) override { inner_.ListMenuUp(row); }
    void BackgroundDown(int button, int shift, int x, int y) override;
    void BackgroundUp() override;

private:
    SurfaceHandlers& inner_;
    SurfaceHandles& handles_;
};

} // namespace reader
