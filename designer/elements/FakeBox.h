#pragma once
// The fake box element: one picture of `rtx` standing in for a rich text box. It is never written to
// page text, never shown in the Properties window and never selected by itself.
#include "designer/elements/AXFakeBox.h"
#include "designer/elements/ControlCollection.h"
#include "designer/elements/SurfaceControls.h"

#include <QMetaObject>
#include <optional>
#include <string>

namespace designer {

class FakeBox : public ControlElement<AXFakeBox> {
public:
    using ControlElement::ControlElement;
    ~FakeBox() override;
    std::optional<common::page::Kind> ElementKind() const override { return std::nullopt; }
    void MakePropWindow() override {}
    void MakePropSetting(int, const std::string&, const std::string&) override {}

    RichTextControl* RealRTB = nullptr;

private:
    friend class FakeBoxes;
    QMetaObject::Connection unloaded_;
};

class FakeBoxes : public ControlCollection<FakeBox, AXFakeBox> {
public:
    using ControlCollection::ControlCollection;
    // Loads `rtx` member iArray (the next one above the highest for 0 or less) over `ctlRTB`, shows a
    // picture of the box on top of it and appends the element. A taken member or a key in use fails
    // with an exception; the element leaves the collection when its control is unloaded.
    FakeBox* Add(int iArray, RichTextControl& ctlRTB, const std::string& sKey = {});
    // An element over `rtx` member iArray without its box or control (a rebuild from the surface); it
    // too leaves the collection when that member is unloaded.
    FakeBox* ReAdd(int iArray, const std::string& sKey = {});
    void Remove(int position);

protected:
    ControlArray<AXFakeBox>& Array() const override;

private:
    void Forget(const FakeBox* element);
    void ForgetOnUnload(FakeBox& element, AXFakeBox* picture);
};

} // namespace designer
