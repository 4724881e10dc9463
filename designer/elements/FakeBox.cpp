#include "designer/elements/FakeBox.h"

#include "designer/elements/frmDesign.h"

namespace designer {

FakeBox::~FakeBox() {
    QObject::disconnect(unloaded_);
}

ControlArray<AXFakeBox>& FakeBoxes::Array() const {
    return host_.Surface().rtx();
}

FakeBox* FakeBoxes::Add(int iArray, RichTextControl& ctlRTB, const std::string& sKey) {
    ControlArray<AXFakeBox>& rtx = Array();
    const int index = iArray > 0 ? iArray : rtx.UBound() + 1;
    AXFakeBox* picture = rtx.Load(index);
    picture->SetBounds(ctlRTB.Left(), ctlRTB.Top(), ctlRTB.Width(), ctlRTB.Height());
    picture->CaptureBox(ctlRTB);
    picture->show();
    picture->raise();
    auto element = std::make_unique<FakeBox>(host_);
    element->SetvbIndex(index);
    element->SetvbControl(picture);
    element->RealRTB = &ctlRTB;
    FakeBox& added = Append(std::move(element), sKey); // a key in use throws, the picture stays shown
    ForgetOnUnload(added, picture);
    return &added;
}

FakeBox* FakeBoxes::ReAdd(int iArray, const std::string& sKey) {
    FakeBox& added = ReAddControl(iArray, sKey);
    if (AXFakeBox* picture = Array().Find(iArray))
        ForgetOnUnload(added, picture);
    return &added;
}

// A picture that is unloaded (the handles' release, the release on a fake box, a delete) takes its
// element with it, so the press path's key is free again for the next press.
void FakeBoxes::ForgetOnUnload(FakeBox& element, AXFakeBox* picture) {
    element.unloaded_ = QObject::connect(picture, &QObject::destroyed, [this, e = &element] { Forget(e); });
}

void FakeBoxes::Forget(const FakeBox* element) {
    for (int position = 1; position <= Count(); ++position)
        if (Item(position) == element) {
            Erase(position);
            return;
        }
}

void FakeBoxes::Remove(int position) {
    FakeBox& element = *Item(PositionOf(position));
    QObject::disconnect(element.unloaded_);
    if (Array().IsLoaded(element.vbIndex()))
        Array().Unload(element.vbIndex());
    Erase(position);
}

} // namespace designer
