#pragma once
// What the element objects need of the page they belong to: the design surface that holds their
// controls, the Properties window they fill, the undo snapshot that follows an edit, and the shell
// values that creation reads. The page object provides it; tests use a small stand-in.
#include <string>

namespace designer {

class frmDesign;
class PageControls;

// The rows of the Properties window, as the elements fill them.
class PropertyWindow {
public:
    virtual ~PropertyWindow() = default;
    virtual void AddPropertyRow(int row, const std::string& name, const std::string& note,
                                const std::string& value) = 0;
};

class ElementHost {
public:
    virtual ~ElementHost() = default;
    virtual frmDesign& Surface() = 0;
    virtual PageControls& Controls() = 0;
    // An undo snapshot of the page (the page save with True).
    virtual void TakeSnapshot() = 0;
    // The open Properties window; nullptr while none is shown.
    virtual PropertyWindow* Properties() = 0;
    // True while the designer's armed tool places a graphic signature: a picture drawn without data
    // then shows the signature picture.
    virtual bool PlacesSignature() const { return false; }
    // Where the designer's own pictures live (its program folder's Graphics folder), with a trailing "/".
    virtual std::string GraphicsFolder() const = 0;
    // The position a new picture was given; the surface places a drawn picture there again.
    virtual void SetLastBitmapPosition(float /*left*/, float /*top*/) {}
};

} // namespace designer
