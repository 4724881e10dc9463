#include "reader/elements/frmDesign.h"

#include "reader/elements/Session.h"

#include "common/Text.h"

#include <QFontMetrics>
#include <QPainter>

namespace reader {

namespace {

Qt::PenStyle PenStyle(int borderStyle) {
    switch (borderStyle) {
    case 0:
        return Qt::NoPen;
    case 2:
        return Qt::DashLine;
    case 3:
        return Qt::DotLine;
    case 4:
        return Qt::DashDotLine;
    case 5:
        return Qt::DashDotDotLine;
    default:
        return Qt::SolidLine;
    }
}

} // namespace

frmDesign::frmDesign(QWidget* parent)
    : QWidget(parent), txt("txt", [this](int) { return new AXTextBox(this); }),
      cbo("cbo", [this](int) { return new AXCombo(this); }),
      chk("chk", [this](int) { return new AXCheckBox(this); }),
      grd("grd", [this](int index) { return index == 0 ? new QWidget(this) : GridFactory()(this); }),
      sgn("sgn", [this](int) { return new AudioSign(this); }),
      cmd("cmd", [this](int) { return new ButtonControl(this); }),
      rtb("rtb", [this](int) { return new RichTextControl(this); }),
      pic("pic", [this](int) { return new ImageControl(this); }),
      lab("lab", [this](int) { return new LabelControl(this); }),
      shp("shp", [](int) { return new ShapeControl; }), lin("lin", [](int) { return new LineControl; }),
      fln("fln", [](int) { return new LineControl; }) {
    setObjectName("frmDesign");
    setAutoFillBackground(true);
    img = new QLabel(this);
    img->setObjectName("img");
    img->hide();
    LstMenu = new QListWidget(this);
    LstMenu->setObjectName("LstMenu");
    LstMenu->hide();
    prn = new QWidget(this);
    prn->setObjectName("prn");
    prn->hide();
    txtMulti = new QWidget(this);
    txtMulti->setObjectName("txtMulti");
    txtMulti->hide();
    txtSingle = new QWidget(this);
    txtSingle->setObjectName("txtSingle");
    txtSingle->hide();
    pic[0]->show(); // the image template shows nothing but is not hidden
    connect(LstMenu, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { ChooseFromList(LstMenu->row(item)); });
    SetBackColor(0xFFFFFF);
}

frmDesign::~frmDesign() = default;

std::function<QWidget*(QWidget* parent)>& frmDesign::GridFactory() {
    static std::function<QWidget*(QWidget*)> factory = [](QWidget* parent) { return new QWidget(parent); };
    return factory;
}

void frmDesign::SetBackColor(long long ole) {
    backColor_ = ole;
    QPalette p = palette();
    p.setColor(QPalette::Window, common::ColorFromOle(ole));
    setPalette(p);
}

void frmDesign::Wire(AXTextBox*) {}

void frmDesign::Wire(AXCombo* control) {
    connect(control, &AXCombo::ButtonPressed, this, [this, control] { ToggleList(cbo.IndexOf(control)); });
}

void frmDesign::Wire(AXCheckBox* control) {
    connect(control, &AXCheckBox::MouseDown, this, [this, control](int, int) {
        if (!CurrentSession().IsLocked && optionGroupOf && checkBoxesOfGroup) {
            const QString group = optionGroupOf(control);
            if (!group.trimmed().isEmpty())
                for (AXCheckBox* box : checkBoxesOfGroup(group))
                    box->SetValue(0);
        }
        CurrentSession().PageDirty();
    });
}

void frmDesign::Wire(ButtonControl* control) {
    connect(control, &QPushButton::clicked, this,
            [this, control] { emit OptionClick(cmd.IndexOf(control)); });
}

void frmDesign::ToggleList(int cboIndex) {
    if (!LstMenu->isHidden()) {
        LstMenu->clear();
        LstMenu->hide();
        return;
    }
    if (!cbo.IsLoaded(cboIndex))
        return;
    AXCombo* combo = cbo[cboIndex];
    LstMenu->clear();
    LstMenu->setProperty("Tag", QString::number(cboIndex));
    QFont f = combo->txtEdit->font();
    LstMenu->setFont(f);
    const QStringList entries = combo->ShownEntries();
    LstMenu->addItems(entries);
    const int c = QFontMetrics(font()).height();
    const int n = static_cast<int>(entries.size());
    LstMenu->setGeometry(combo->x(), combo->y() + combo->height(), combo->width(),
                         n > 9 ? 9 * c : (n + 2) * c);
    LstMenu->show();
    LstMenu->raise();
}

void frmDesign::ChooseFromList(int row) {
    bool ok = false;
    const int index = LstMenu->property("Tag").toString().toInt(&ok);
    if (!ok || !cbo.IsLoaded(index))
        return;
    if (LstMenu->count() == 0) {
        LstMenu->hide();
        return;
    }
    if (row < 0 || row >= LstMenu->count())
        return;
    AXCombo* combo = cbo[index];
    combo->Choose(row);
    LstMenu->clear();
    LstMenu->hide();
    PressButtons(combo);
    combo->setFocus();
}

void frmDesign::PressButtons(AXCombo* combo) {
    const QString names = combo->PressButton.trimmed();
    if (names.isEmpty())
        return;
    auto press = [this](const QString& caption) {
        for (auto& [index, button] : cmd.Members())
            if (index > 0 && button->text().compare(caption, Qt::CaseInsensitive) == 0) {
                emit OptionClick(index);
                return;
            }
    };
    if (!names.contains('|')) {
        press(names);
        return;
    }
    for (const QString& pair : names.split('|')) {
        const QStringList parts = pair.split('=');
        if (parts.size() < 2)
            continue;
        if (parts[0].compare(combo->SelectValue, Qt::CaseInsensitive) == 0)
            press(parts[1]);
    }
}

void frmDesign::ClearPage() {
    hide();
    txt.UnloadAll();
    cbo.UnloadAll();
    chk.UnloadAll();
    grd.UnloadAll();
    sgn.UnloadAll();
    cmd.UnloadAll();
    rtb.UnloadAll();
    pic.UnloadAll();
    lab.UnloadAll();
    shp.UnloadAll();
    lin.UnloadAll();
    fln.UnloadAll();
    LstMenu->clear();
    LstMenu->hide();
    img->setPixmap(QPixmap());
    img->hide();
    SetBackColor(0xFFFFFF);
    update();
}

void frmDesign::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const float f = CurrentSession().SizeFactor;
    for (auto& [index, s] : shp.Members()) {
        if (index == 0 || !s->Visible)
            continue;
        QPen pen(common::ColorFromOle(s->BorderColor));
        pen.setWidthF(std::max(1.0f, s->BorderWidth * f));
        pen.setStyle(PenStyle(s->BorderStyle));
        p.setPen(pen);
        QBrush brush = s->BackStyle ? QBrush(common::ColorFromOle(s->BackColor)) : QBrush(Qt::NoBrush);
        p.setBrush(brush);
        QRectF r(s->Left * f, s->Top * f, s->Width * f, s->Height * f);
        if (s->Shape == 2 || s->Shape == 3)
            p.drawEllipse(r);
        else if (s->Shape == 4 || s->Shape == 5)
            p.drawRoundedRect(r, 8 * f, 8 * f);
        else
            p.drawRect(r);
    }
    for (auto* array : {&lin, &fln}) {
        for (auto& [index, l] : array->Members()) {
            if (index == 0 || !l->Visible)
                continue;
            QPen pen(common::ColorFromOle(l->BorderColor));
            pen.setWidthF(std::max(1.0f, l->BorderWidth * f));
            pen.setStyle(PenStyle(l->BorderStyle));
            p.setPen(pen);
            p.drawLine(QPointF(l->X1 * f, l->Y1 * f), QPointF(l->X2 * f, l->Y2 * f));
        }
    }
}

} // namespace reader
