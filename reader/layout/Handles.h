#pragma once
// Sizing handles of the reader's page: small square labels around a selected field, loaded into the
// handle label array `lbl` on the page surface. One grip among them, the bottom-middle handle of a text
// box that may stretch, makes the box taller or shorter; on release everything at or below the box's
// old lower edge follows by the same distance.
#include "reader/document/SelectedObjects.h"
#include "reader/elements/ControlArray.h"

#include <QLabel>
#include <QPointer>
#include <functional>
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
    // Gives the label back the look and place it had when it was made: blue, 150 twips square, no
    // frame, at the surface's corner, with no tag, text, tip or cursor of its own.
    void Reset();
    // Sets the fill colour when it differs from the one shown.
    void SetFill(const QColor& colour);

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
                    BottomLeft = 11, LeftMiddle = 12, FreeLineStart = 15, FreeLineEnd = 16 };

// The labels that mark one selected element: a contiguous index range of `lbl`. Text, drop-down,
// check, grid, push-button and audio-signature fields get the eight box handles, a free line one at
// each end; the other kinds are selected with none.
class HandleGroup : public SelectionHandles {
public:
    // The box handles around a windowed control.
    HandleGroup(ControlArray<HandleLabel>& labels, QWidget* control, bool multiple);
    // The handles of the control's element, by its kind. A free line's are placed from its segments
    // `first` to `last` of `segments`, whose 100 % values are shown times `zoom()`.
    HandleGroup(ControlArray<HandleLabel>& labels, const SurfaceControl& control, bool multiple,
                ControlArray<LineControl>* segments, int first, int last, std::function<float()> zoom);
    ~HandleGroup() override;
    HandleGroup(const HandleGroup&) = delete;
    HandleGroup& operator=(const HandleGroup&) = delete;

    int FirstSegment() const { return first_; }
    int LastSegment() const { return last_; }
    QWidget* Control() const { return control_; }
    int Count() const { return last_ - first_ + 1; }
    // Places every label again from the element's geometry and shows it.
    void Unhide() override;
    void Hide() override;
    // Unloads the labels, once: a removed group leaves the indices to whoever loads them next.
    void Remove() override;
    void Clear() { Remove(); }
    // The index of the label with that handle number, 0 when the group has none.
    int IndexOf(int number) const;

private:
    void Load(int number);
    QPointF PlaceOf(int number) const;

    ControlArray<HandleLabel>& labels_;
    std::optional<common::page::Kind> kind_;
    QPointer<QWidget> control_;
    bool multiple_ = false;
    ControlArray<LineControl>* segments_ = nullptr;
    int firstSegment_ = 0, lastSegment_ = 0;
    std::function<float()> zoom_;
    int first_ = 0, last_ = -1;
    bool cleared_ = false;
};

// The place of a handle's top-left corner around a box shown at (l, t, w, h).
QPointF HandlePlace(int number, double l, double t, double w, double h);

// The handle labels of the shown page and the stretch of a text box by its bottom-middle handle. While
// it lives, every element that joins the document's selection set gets its handle group here.
class SurfaceHandles {
public:
    explicit SurfaceHandles(ActiveDocument& document);
    ~SurfaceHandles();

    ControlArray<HandleLabel> lbl;

    // Makes a text box the current element, as a press on it does: its handles replace any others
    // (Shift held at the last press keeps them). False when it is no loaded text box.
    bool SelectTextBox(int txtIndex);
    // The handle group of the current text box; null when the current element is no selected text box.
    HandleGroup* Group() const;
    // Ends the selection set: every group's labels leave the page.
    void ReleaseSelection();
    // Places every selected element's handles again and shows them (after a mouse release).
    void PlaceHandles();

    // The label events; x and y are the pointer within the label, in twips.
    void lbl_MouseDown(int index, int button, int shift, int x, int y);
    void lbl_MouseMove(int index, int button, int shift, int x, int y);
    void lbl_MouseUp(int index, int button, int shift, int x, int y);

private:
    // Whether sets made from now on draw their entries' handles here.
    void DrawSelectedHandles(bool draw);
    std::unique_ptr<SelectionHandles> MakeGroup(const SurfaceControl& control, bool multiple, int first, int last);
    AXTextBox* StretchBox() const;
    bool IsGrip(int index) const;

    ActiveDocument& document_;
    int stretch_ = 0;
};

} // namespace reader
