#pragma once
// Sizing handles of the reader's page: small square labels around a selected field, loaded into the
// handle label array `lbl` on the page surface. One grip among them, the bottom-middle handle of a text
// box that may stretch, makes the box taller or shorter; on release everything at or below the box's
// old lower edge follows by the same distance.
#include "reader/elements/ControlArray.h"

#include <QLabel>
#include <QPointer>
#include <string>

namespace reader {

class ActiveDocument;
class AXTextBox;

// A handle label; Tag is its handle number.
class HandleLabel : public QLabel {
    Q_OBJECT
public:
    explicit HandleLabel(QWidget* parent = nullptr);
    int Tag = 0;

signals:
    void pressed(int index, int button, int shift, int x, int y);
    void moved(int index, int button, int shift, int x, int y);
    void released(int index, int button, int shift, int x, int y);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
};

// Handle numbers, in the order a box's handles are loaded.
enum HandleNumber { TopLeft = 1, TopMiddle = 3, TopRight = 5, RightMiddle = 6, BottomRight = 7, BottomMiddle = 9,
                    BottomLeft = 11, LeftMiddle = 12 };

// The labels that mark one selected element: a contiguous index range of `lbl`.
class HandleGroup {
public:
    HandleGroup(ControlArray<HandleLabel>& labels, QWidget* control, bool multiple);
    ~HandleGroup();
    HandleGroup(const HandleGroup&) = delete;
    HandleGroup& operator=(const HandleGroup&) = delete;

    int FirstSegment() const { return first_; }
    int LastSegment() const { return last_; }
    QWidget* Control() const { return control_; }
    // Places every label again from the control's geometry and shows it.
    void Unhide();
    // Unloads the labels, once.
    void Clear();
    // The index of the label with that handle number, 0 when the group has none.
    int IndexOf(int number) const;

private:
    ControlArray<HandleLabel>& labels_;
    QPointer<QWidget> control_;
    int first_ = 0, last_ = -1;
    bool cleared_ = false;
};

// The place of a handle's top-left corner around a box shown at (l, t, w, h).
QPointF HandlePlace(int number, double l, double t, double w, double h);

// The stretch of a text box by its bottom-middle handle.
class SurfaceHandles {
public:
    explicit SurfaceHandles(ActiveDocument& document);
    ~SurfaceHandles();

    ControlArray<HandleLabel> lbl;

    // Selects a text box: its handles replace any others. False when it is no loaded text box.
    bool SelectTextBox(int txtIndex);
    HandleGroup* Group() const { return group_.get(); }
    void ReleaseSelection();

    // The label events; x and y are the pointer within the label, in twips.
    void lbl_MouseDown(int index, int button, int shift, int x, int y);
    void lbl_MouseMove(int index, int button, int shift, int x, int y);
    void lbl_MouseUp(int index, int button, int shift, int x, int y);

private:
    AXTextBox* StretchBox() const;
    bool IsGrip(int index) const;

    ActiveDocument& document_;
    std::unique_ptr<HandleGroup> group_;
    QPointer<AXTextBox> box_;
    int stretch_ = 0;
};

} // namespace reader
