/*
 * Runs the picture features of the background editor on the ImageBox that belongs to the imaging
 * surface; the editor holds no picture of its own. A choice in the feature box reaches
 * ChooseFeature(), which either changes the picture at once or shows the row of controls that the
 * feature needs. The slider, rotate and trim handlers then act, with feature_ telling apart the
 * features that share a row. Edits stay in the box until closing, when closeEvent() closes the
 * surface and the surface saves the picture. Current() holds the single open editor and is also
 * how the two close handlers avoid calling each other endlessly.
 */
#include "designer/properties/frmImageEditor.h"

#include "common/Errors.h"
#include "common/dialogs/WaitCursor.h"
#include "common/text/WorkingFolder.h"
#include "designer/elements/ActivePage.h"
#include "designer/elements/frmDesign.h"
#include "designer/properties/frmImage.h"
#include "designer/support/Help.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPointer>
#include <QScreen>
#include <QShortcut>
#include <QVBoxLayout>
#include <cmath>
#include <stdexcept>

namespace designer {

namespace {
// Cleared at the start of closing, so a non-null entry means an editor that has not begun to
// close.
QPointer<frmImageEditor>& Current() {
    static QPointer<frmImageEditor> editor;
    return editor;
}

// ChooseFeature() reads the number from the first two characters of an entry, so "09) Rotate by
// Degrees" gives 9. The entries can be reordered, but each prefix must keep matching its case
// there and the tests on feature_.
const char* const kFeatures[] = {
    "01) Adjust Brightness", "02) Adjust Contrast",  "03) Adjust Sharpness",   "04) Crop to Fit Page",
    "05) Flip Horizontal",   "06) Flip Vertical",    "07) Invert Color Scheme", "08) Resize to Fit Page",
    "09) Rotate by Degrees", "10) Reset",            "11) Trim From Top",       "12) Pad On Top",
    "13) Trim From Left",    "14) Pad On Left",
};

// A box's text as a whole number, rounded to the nearest; throws when it holds no number.
int WholeNumber(const QComboBox* box) {
    bool ok = false;
    const double value = box->currentText().trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value))
        throw std::runtime_error("Type mismatch");
    // Halves round away from zero: "2.5" gives 3, "-2.5" gives -3 and "12.4" gives 12.
    return static_cast<int>(std::lround(value));
}

// Offers 0 to last inclusive, so last = 180 makes 181 entries. The list is only a help: the box is
// editable and other numbers can be typed, which WholeNumber() reads without a range check.
QComboBox* NumberBox(QWidget* parent, const char* name, int last) {
    auto* box = new QComboBox(parent);
    box->setObjectName(name);
    box->setEditable(true);
    for (int i = 0; i <= last; ++i)
        box->addItem(QString::number(i));
    // Adding the first entry selects it, so the selection and the text are cleared to start blank.
    // Until something is entered, WholeNumber() throws.
    box->setCurrentIndex(-1);
    box->setEditText({});
    return box;
}

QLabel* Label(const char* text, QWidget* parent) {
    return new QLabel(text, parent);
}
} // namespace

// Owned by the window the scan surface lies in, so that it stays above it.
frmImageEditor::frmImageEditor(frmImage& surface)
    : QWidget(surface.parentWidget() ? surface.parentWidget()->window() : nullptr), surface_(surface) {
    setObjectName("frmImageEditor");
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle("Background Image Editor");
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    auto* box = new QVBoxLayout(this);
    lblSelect = Label("Select a Feature", this);
    lblSelect->setObjectName("lblSelect");
    cboFeatures = new QComboBox(this);
    cboFeatures->setObjectName("cboFeatures");
    // Lets eventFilter() see the keys meant for this box before the box does.
    cboFeatures->installEventFilter(this);

    rowSlider = new QWidget(this);
    rowSlider->setObjectName("rowSlider");
    auto* sliderRow = new QHBoxLayout(rowSlider);
    vsChange = new QSlider(Qt::Horizontal, rowSlider);
    vsChange->setObjectName("vsChange");
    sliderRow->addWidget(Label("Slide to adjust", rowSlider));
    sliderRow->addWidget(vsChange);

    rowRotate = new QWidget(this);
    rowRotate->setObjectName("rowRotate");
    auto* rotateRow = new QHBoxLayout(rowRotate);
    cboRotate = NumberBox(rowRotate, "cboRotate", 180);
    cmdLeft = new QPushButton("Left", rowRotate);
    cmdLeft->setObjectName("cmdLeft");
    cmdRight = new QPushButton("Right", rowRotate);
    cmdRight->setObjectName("cmdRight");
    rotateRow->addWidget(Label("Rotate", rowRotate));
    rotateRow->addWidget(cboRotate);
    rotateRow->addWidget(Label("degrees", rowRotate));
    rotateRow->addWidget(cmdLeft);
    rotateRow->addWidget(cmdRight);

    rowTrim = new QWidget(this);
    rowTrim->setObjectName("rowTrim");
    auto* trimRow = new QHBoxLayout(rowTrim);
    lblTrim = Label("Trim by", rowTrim);
    lblTrim->setObjectName("lblTrim");
    cboPixels = NumberBox(rowTrim, "cboPixels", 100);
    cmdTrim = new QPushButton("Trim", rowTrim);
    cmdTrim->setObjectName("cmdTrim");
    trimRow->addWidget(lblTrim);
    trimRow->addWidget(cboPixels);
    trimRow->addWidget(Label("pixels", rowTrim));
    trimRow->addWidget(cmdTrim);

    // The three rows take the same place: one shows at a time.
    auto* rows = new QWidget(this);
    auto* stack = new QGridLayout(rows);
    for (QWidget* row : {rowSlider, rowRotate, rowTrim})
        stack->addWidget(row, 0, 0);

    auto* buttons = new QHBoxLayout;
    bttnHelp = new QPushButton("HELP", this);
    bttnHelp->setObjectName("bttnHelp");
    cmdClose = new QPushButton("CLOSE", this);
    cmdClose->setObjectName("cmdClose");
    buttons->addWidget(bttnHelp);
    buttons->addWidget(cmdClose);

    box->addWidget(lblSelect);
    box->addWidget(cboFeatures);
    box->addWidget(rows);
    box->addLayout(buttons);

    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    // Escape works as the HELP button here and does not close the window.
    connect(escape, &QShortcut::activated, bttnHelp, &QPushButton::click);

    common::Guarded("Form_Load", [this] {
        for (const char* entry : kFeatures)
            cboFeatures->addItem(entry);
        // No feature is preselected. Setting the index from code does not emit activated(), so
        // nothing is applied to the picture.
        cboFeatures->setCurrentIndex(-1);
        // The editor starts from the working file, the same state that feature 10 returns to.
        Reset();
        for (QWidget* row : {rowSlider, rowRotate, rowTrim})
            row->hide();
    });

    // activated() also comes when the entry already shown is picked again, so a feature such as
    // sharpening or flipping can be repeated.
    connect(cboFeatures, &QComboBox::activated, this,
            [this](int entry) { common::Guarded("cboFeatures_Click", [this, entry] { ChooseFeature(entry); }); });
    // Only dragging the thumb changes the picture; the arrows and the track just move it.
    connect(vsChange, &QSlider::sliderMoved, this, [this](int value) {
        common::Guarded("vsChange_Scroll", [this, value] {
            // Brightness and contrast share this slider; the feature chosen last decides which one
            // the value goes to.
            if (feature_ == 1)
                Box().Brightness(value, true, true, true);
            else if (feature_ == 2)
                Box().Contrast(value, true, true, true);
        });
    });
    // Left and right differ only in the sign of the angle; the name is passed along for error
    // reporting.
    connect(cmdLeft, &QPushButton::clicked, this, [this] { Rotate(-1, "cmdLeft_Click"); });
    connect(cmdRight, &QPushButton::clicked, this, [this] { Rotate(1, "cmdRight_Click"); });
    connect(cmdTrim, &QPushButton::clicked, this, [this] { TrimOrPad(); });
    connect(bttnHelp, &QPushButton::clicked, this, [] {
        common::Guarded("bttnHelp_Click", [] { GetHelpContext(QApplication::focusWidget()); });
    });
    connect(cmdClose, &QPushButton::clicked, this, [this] {
        common::Guarded("cmdClose_Click", [this] {
            surface_.Page().SetIsDirty(true);
            close();
        });
    });

    adjustSize();
    setFixedSize(sizeHint());
    // Centred on the primary screen's free area: the window's own centre offset is subtracted from
    // the area's centre, which needs the final size set above.
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    Current() = this;
}

frmImageEditor::~frmImageEditor() {
    // Covers an editor destroyed without a close event, for instance together with its owner
    // window.
    if (Current() == this)
        Current() = nullptr;
}

ImageBox& frmImageEditor::Box() const {
    return *surface_.ImageEditor;
}

bool frmImageEditor::eventFilter(QObject* watched, QEvent* event) {
    // The feature box is worked with the mouse only.
    if (watched == cboFeatures && (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease))
        return true;
    return QWidget::eventFilter(watched, event);
}

// Undoes all edits since the surface loaded its picture: the features change only the box, and the
// working file is not rewritten until the surface closes. A failed load is reported by Guarded()
// and not passed on to the caller.
void frmImageEditor::Reset() {
    if (!common::Guarded("Reset", [this] {
            Box().Clear();
            Box().LoadFile(WorkingImagePath());
        }))
        return;
}

// Hides all three rows first, so features that act at once leave none showing and the others show
// just their own.
void frmImageEditor::ChooseFeature(int entry) {
    for (QWidget* row : {rowSlider, rowRotate, rowTrim})
        row->hide();
    const int number = entry >= 0 ? cboFeatures->itemText(entry).left(2).toInt() : 0;
    if (number < 1 || number > 14)
        return;
    // Kept after this call because the slider handler and TrimOrPad() need to know which feature
    // their shared controls serve.
    feature_ = number;
    const long pageWidth = surface_.Page().Width(), pageHeight = surface_.Page().Height();
    switch (number) {
    case 1:
    case 2:
        vsChange->setRange(45, 55);
        vsChange->setSingleStep(1);
        vsChange->setPageStep(5);
        // 50 is the middle of the range 45 to 55. Setting it from code does not emit
        // sliderMoved(), so the picture stays as it is until the thumb is dragged.
        vsChange->setValue(50);
        rowSlider->show();
        break;
    case 3: Box().Sharpen(); break;
    case 4: CropToPage(); break;
    case 5: Box().Flip(0); break;
    case 6: Box().Flip(1); break;
    case 7: Box().Invert(); break;
    case 8: Box().Resize(static_cast<int>(pageWidth), static_cast<int>(pageHeight)); break;
    case 9: rowRotate->show(); break;
    case 10: Reset(); break;
    // Top and left use the same row and button; TrimOrPad() picks the side from feature_.
    case 11:
    case 13:
        lblTrim->setText("Trim by");
        cmdTrim->setText("Trim");
        rowTrim->show();
        break;
    case 12:
    case 14:
        lblTrim->setText("Pad by");
        cmdTrim->setText("Pad");
        rowTrim->show();
        break;
    }
}

void frmImageEditor::CropToPage() {
    const QWidget& canvas = surface_.Page().Surface();
    // The marked rectangle takes the canvas widget's size, while the page rectangle below takes
    // the page's own width and height; the two measures are not interchangeable.
    Box().MarkRectangle(0, 0, canvas.width(), canvas.height());
    Box().SetRectangleSwitch(true);
    Box().PageRectangle(0, 0, static_cast<int>(surface_.Page().Width()), static_cast<int>(surface_.Page().Height()));
    Box().ClosingCall();
}

void frmImageEditor::Rotate(int sign, const char* procedure) {
    // With 90 entered, Left turns by -90 and Right by 90. A blank or non-numeric box throws before
    // the picture is touched, and Guarded() reports it.
    common::Guarded(procedure, [this, sign] { Box().Rotate(static_cast<float>(sign * WholeNumber(cboRotate))); });
}

void frmImageEditor::TrimOrPad() {
    // Each step is reported on its own and the steps after a failing one still run.
    const auto step = [](const std::function<void()>& body) { common::Guarded("cmdTrim_Click", body); };
    // Features 11 and 12 work on the top edge, 13 and 14 on the left.
    const bool top = feature_ == 11 || feature_ == 12;
    switch (feature_) {
    case 11:
    case 13:
        step([this, top] {
            const int n = WholeNumber(cboPixels);
            const int w = static_cast<int>(Box().WidthTwips()), h = static_cast<int>(Box().HeightTwips());
            // With 10 entered, feature 11 marks from (0, 10) and feature 13 from (10, 0); the size
            // arguments are the same for both.
            if (top)
                Box().MarkRectangle(0, n, w, h);
            else
                Box().MarkRectangle(n, 0, w, h);
        });
        step([this] { Box().SetRectangleSwitch(true); });
        step([this] { Box().CutToRectangle(); });
        break;
    case 12:
    case 14: {
        // Unlike trimming, padding takes a blank or non-numeric entry as 0 and shows no message
        // for it.
        int n = 0;
        try {
            n = WholeNumber(cboPixels);
        } catch (const std::exception&) {
        }
        const std::string pad = common::WorkingFolder() + "temp.bmp";
        // The copy must be saved before the brightening below, as it becomes the only unchanged
        // picture. The brightened one stays in the box as the ground onto which the copy is drawn,
        // shifted by the offset.
        step([this, pad] { Box().SaveFile(pad); });
        for (int i = 0; i < 3; ++i)
            step([this] { Box().Brightness(100, true, true, true); });
        step([this] { Box().SetOverlayMode(1); });
        // The offsets stay set in the control: the other one goes back to nothing.
        step([this, n, top] {
            // Padding the top by 20 sets top 20 and left 0; padding the left by 20 sets top 0 and
            // left 20.
            Box().SetOverlayTop(top ? n : 0);
            Box().SetOverlayLeft(top ? 0 : n);
        });
        step([this, pad] { Box().DrawImageFile(pad); });
        break;
    }
    default: break;
    }
}

void frmImageEditor::closeEvent(QCloseEvent* event) {
    if (Current() == this) {
        // Cleared before the surface is closed, so that the surface's close handler finds no open
        // editor and does not close this one again. When the surface began the closing, its own
        // closed flag stops the second round.
        Current() = nullptr;
        const common::WaitCursor busy;
        surface_.close();
    }
    QWidget::closeEvent(event);
}

frmImageEditor* OpenImageEditor() {
    return Current();
}

frmImageEditor* ShowImageEditor() {
    frmImage* surface = OpenImageSurface();
    if (!surface)
        return nullptr;
    frmImageEditor* editor = Current();
    // An editor already open is reused with its chosen feature and controls as they were; a new
    // one is made only when there is none.
    if (!editor)
        editor = new frmImageEditor(*surface);
    editor->show();
    editor->raise();
    editor->activateWindow();
    return editor;
}

} // namespace designer
