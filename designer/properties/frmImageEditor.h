#pragma once
// The background editor: a floating tool window whose features act on the picture held by the
// imaging surface. Closing it closes the surface, which hands the picture to the page.
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QWidget>

namespace designer {

class frmImage;
class ImageBox;

class frmImageEditor : public QWidget {
public:
    explicit frmImageEditor(frmImage& surface);
    ~frmImageEditor() override;

    QLabel* lblSelect;
    QComboBox* cboFeatures;
    QWidget* rowSlider;
    QSlider* vsChange;
    QWidget* rowRotate;
    QComboBox* cboRotate;
    QPushButton* cmdLeft;
    QPushButton* cmdRight;
    QWidget* rowTrim;
    QLabel* lblTrim;
    QComboBox* cboPixels;
    QPushButton* cmdTrim;
    QPushButton* bttnHelp;
    QPushButton* cmdClose;

    // The feature chosen last, 0 for none.
    int Feature() const { return feature_; }

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    ImageBox& Box() const;
    void Reset();
    void ChooseFeature(int entry);
    void CropToPage();
    void Rotate(int sign, const char* procedure);
    void TrimOrPad();

    frmImage& surface_;
    int feature_ = 0;
};

// Shows the editor on the open surface, or brings it to the front when it is open; null when no
// surface is open.
frmImageEditor* ShowImageEditor();
frmImageEditor* OpenImageEditor();

} // namespace designer
