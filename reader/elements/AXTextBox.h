#pragma once
// The text field of a text box element: an inner multi-line edit box that applies the field type's
// typing rules, tidies and formats the value when the field is left, and shows its hints in the
// status line. A print look shows the text in a label instead.
//
// A page holds hundreds of boxes and a person edits a few of them, so a box shows its frame and text
// itself and makes its edit box only when a person comes to it (the focus, the mouse, keys, the wheel,
// a drag) or code asks for the edit box; a box kept for the next page lets its edit box go again.
#include "reader/elements/FieldValues.h"
#include "reader/elements/FontAsked.h"
#include "reader/elements/ListenedSignals.h"

#include "common/page/Values.h"

#include <QAccessible>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPalette>
#include <QPlainTextEdit>
#include <QTextLayout>
#include <QTextOption>
#include <QWidget>
#include <functional>
#include <optional>

namespace reader {

struct Session;

class AXTextBox : public QWidget, public FieldValues<common::page::TextBoxValues> {
    Q_OBJECT
    // Its place in its control array, which the array gives it at every load, read by name.
    Q_PROPERTY(int Index MEMBER index_)
public:
    void SetArrayIndex(int index) { index_ = index; }
    // The control works in `session`: its zoom, lock, changed flags and status line.
    explicit AXTextBox(Session& session, QWidget* parent = nullptr);

    // The element's values that the box shows are bound by Show and let go by Unbind and Reset. The
    // fill-in code's changes (tip, mask, length, read-only, frame, colours) go into them through the
    // setters below, which show them at once.
    int CanStretch() const { return Int(values_->CanStretch); }
    int Alignment() const { return Int(values_->Alignment); }

    QString Text() const; // line breaks as CR LF
    void SetText(const QString& text);
    void SetTipText(const QString& tip) { Values().TipText = common::ToAnsi(tip); }
    QString ConcealChar() const { return Displayed(values_->ConcealChar); }
    void SetConcealChar(const QString& c);
    int MaxNumOfChars() const { return Int(values_->MaxNumOfChars); }
    void SetMaxNumOfChars(int n);
    int IsReadOnly() const { return Int(values_->IsReadOnly); }
    void SetIsReadOnly(int v);
    int BorderStyle() const { return Int(values_->BorderStyle); }
    void SetBorderStyle(int v);
    int PrintMode() const { return printMode_; }
    void SetPrintMode(int v);
    // The colours shown, which the setters give the element's values as well.
    long long BackColor() const { return backColor_; }
    void SetBackColor(long long ole);
    long long ForeColor() const { return foreColor_; }
    void SetForeColor(long long ole);
    QString FontName() const { return InnerFont().family(); }
    void SetFontName(const QString& name);
    double FontSize() const { return InnerFont().pointSizeF(); }
    void SetFontSize(double points);
    bool FontBold() const { return InnerFont().bold(); }
    bool FontItalic() const { return InnerFont().italic(); }
    bool FontUnderline() const { return InnerFont().underline(); }
    bool FontStrikethrough() const { return InnerFont().strikeOut(); }
    void SetFontStyle(bool bold, bool italic, bool underline, bool strike);
    // Family, size (when above 0) and styles at once, as the three setters above leave them, each
    // widget given its new font once, and none when it holds that font already.
    void SetFont(const QString& name, double points, bool bold, bool italic, bool underline, bool strike);
    // Shows the tip text in grey when the field is empty (after loading and on leaving).
    void ApplyPlaceholder();
    // Lets go of every face drawn so far, as a closed document's are kept nowhere.
    static void ForgetFaces();
    // Binds the box to `v` and shows them; old documents' numeric type codes become their letters
    // in `v`, as the page is saved with them.
    void Show(common::page::TextBoxValues& v, float zoom);

    // Gives a box kept from the last page back the state a new box starts in, the surface's watching
    // and every connection to its signals taken off, ready for the next page's set-up. A box that Show
    // sets up at once keeps what Show gives every box anyway: text, font, frame, text options,
    // read-only and place, so that showing what it showed before costs next to nothing.
    enum class Next { Waits, Shows };
    void Reset(Next next = Next::Waits);

    // The checks of leaving the field; the cancel flag is never set.
    void axText_Validate(bool& cancel);

    // The inner edit box, made on first use with everything the box shows.
    QPlainTextEdit* axText();
    // Takes the inner box's place while a conceal character is set; made on first use, as few fields
    // ever conceal their text.
    QLineEdit* axSecret();
    // Shows the text in place of the inner box for printing; made on first use.
    QLabel* lblPrint();

signals:
    void FocusIn();
    void KeyDownEvent(int keyCode, int shift);
    // An inner widget made after the box was built, for whoever watches the box's inner widgets.
    void InnerWidgetMade(QWidget* inner);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent*) override;
    // Without its edit box the box paints its face; what would have reached the edit box makes it and
    // goes on to it.
    void paintEvent(QPaintEvent*) override;
    void focusInEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    // Keys sent to the box itself (as to a window's focus field while the window is not active) go on
    // to the edit box, made for them.
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void changeEvent(QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void connectNotify(const QMetaMethod& signal) override;

private:
    int index_ = 0;
    Session& session_;
    // The signals whose listeners a reset lets go: nothing of ours listens to them.
    enum Listened { kFocusIn, kKeyDown };
    static const std::array<QMetaMethod, 2>& ListenedOnes();
    ListenedSignals<2> listened_{ListenedOnes()};
    bool TypeCharacter(QChar c); // false: the character is refused
    int LineHeightTwips() const;
    void Layout();
    bool ShowsPlaceholder() const;
    QString Raw() const;
    void SetRaw(const QString& text);
    bool ShowsAlready(const QString& text) const; // the inner box holds exactly this text
    void ShowPlain(const QString& text);
    const QFont& InnerFont() const;
    void ResolveFaceFont();
    void SetInnerFont(const QFont& f);
    void SetOption(const QTextOption& option);
    void SetFrame(QFrame::Shape shape);
    // Where the edit box stands (the concealed box too) and whether it shows.
    QRect FaceRect() const;
    QRect TextPage() const;
    // How far the text stands below the page's top and above its foot; FitMargins gives the edit box it.
    int VerticalMargin() const;
    void FitMargins();
    void LayBlocks(const QRect& page, const std::function<bool(const QTextLayout&, qreal, bool)>& take) const;
    void DrawFace(QPainter& painter) const;
    bool FaceOverflows() const;
    void ShowFace(bool shown);
    bool FaceShown() const { return !face_.hidden; }
    // Gives the edit box everything the box shows; RetireEditor lets it go.
    void MakeEditor(std::optional<Qt::FocusReason> focus = {});
    void RetireEditor();
    void PassMouse(QMouseEvent* event);
    void PassKey(QKeyEvent* event);
    void PassDrop(QDropEvent* event);

    // What SetFont was last asked for, while neither the box's font nor the inner one has changed.
    std::optional<FontAsked> fontAsked_;
    // What the constructor leaves, for Reset.
    struct Fresh {
        QRect geometry;
        Qt::FocusPolicy focusPolicy = Qt::NoFocus;
    } fresh_;
    // What the edit box shows, held here while there is none: the text as its document holds it (every
    // line break a paragraph mark), its own font, text options, frame and read-only state, and whether
    // it is hidden behind the concealed box or the print look.
    struct Face {
        QString raw;
        QFont font;
        bool fontSet = false;
        QFont shown; // the font resolved over the box's, which the face shows
        std::optional<QTextOption> option;
        QFrame::Shape frame = QFrame::NoFrame;
        bool readOnly = false;
        bool hidden = false;
        int width = 100; // kept when the box is too narrow to give it one
    } face_;
    class InnerEdit;
    InnerEdit* editor_ = nullptr;
    // What assistive technology reads of a box without its edit box: a text field and its text.
    class Access;
    friend class Access;
    static QAccessibleInterface* AccessOf(const QString& className, QObject* object);
    static void OfferAccess();
    QLineEdit* secret_ = nullptr;
    QLabel* print_ = nullptr;
    // Whether the concealed box stands in for the inner box, and whether a frame style was given.
    bool Concealed() const { return secret_ && focusProxy() == secret_; }
    int printMode_ = 0;
    bool borderSet_ = false;
    long long backColor_ = 0xFFFFFF, foreColor_ = 0;
};

} // namespace reader
