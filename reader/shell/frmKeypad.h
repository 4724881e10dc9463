#pragma once
// The touch keypad along the bottom of the main window: 36 character keys with a plain and a shifted
// layer, a block of ten keys that shows numbers or cursor moves, and the function tiles Space, Back,
// Delete, Tab, Shift, Enter and Navigate. A touch types its caption into the text or drop-down field
// that is current on the page surface. Every caption comes from config.ini; a caption is both the text
// shown and the text typed ("&&" stands for one ampersand).
#include <QFrame>
#include <QString>
#include <array>

class QLabel;
class QWidget;

namespace reader {

class frmMain;

class frmKeypad : public QFrame {
    Q_OBJECT
public:
    // Builds the keypad inside the window's keypad strip and follows the window: the keypad option
    // switched on and every document opened while it is on show it with fresh captions, and a resize
    // of the window rescales it while the option is on.
    explicit frmKeypad(frmMain& main);

    static constexpr int kKeys = 46;   // 0..9 the number block, 10..45 the character keys
    static constexpr int kTiles = 7;   // Space, Back, Delete, Tab, Shift, Enter, Navigate
    enum Tile { Space, Back, Delete, Tab, Shift, Enter, Navigate };

    std::array<QFrame*, kKeys> pctKey{};
    std::array<QLabel*, kKeys> lblKey{};
    std::array<QFrame*, kTiles> pctNav{};
    std::array<QLabel*, kTiles> lblNav{};

    // "L" while the shifted layer shows, "U" after switching back; empty before the first Shift.
    QString ShiftLayer;
    // "U" while the number block moves the cursor; empty or "L" while it types numbers.
    QString NumberPadMode;
    double WidthRatio = 0, HeightRatio = 0, FontRatio = 0;

    // Shows the strip, gives every key its plain look and captions the number block and the plain layer.
    void SetTouchScreenKeyboard();
    // Sizes the tiles to the window: geometry by the width and height ratios to the window at load,
    // fonts by the smaller ratio.
    void ScaleKeypad();

    // The touch of a key (0..45) or a function tile; the release does the work.
    void KeyDown(int index);
    void KeyUp(int index);
    void TileDown(Tile tile);
    void TileUp(Tile tile);

    // The caption a key types: "&&" becomes "&".
    static QString TypedText(const QString& caption);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Geometry {
        int width, left, height, top; // twips
    };
    void Build();
    void Place(QFrame* tile, QLabel* label, const Geometry& g, double wr, double hr);
    void Caption(int index, const QString& caption);
    void CaptionKeys(int first, int last, const char* section);
    void SetNumberFont(double points);
    // The pressed key's tile turns red when a text or drop-down field is current; otherwise the
    // recipient is told to pick one and the tile keeps its colour.
    void MarkKeyDown(QFrame* tile);
    bool FieldIsCurrent() const;
    void NavigationKey(const QString& caption);
    // The staged text goes into the current field with the caret at `position`.
    void ApplyStagedText(int position);
    QString CurrentText() const;
    // The page surface's field gets the keyboard focus back, so that the keys reach it.
    void ActivateSurface();
    QWidget* FocusTarget() const;
    void SendText(const QString& text);
    void SendKey(int key, const QString& text = {});
    static void Paint(QWidget* tile, const QColor& colour);

    frmMain& main_;
    std::array<Geometry, kKeys> keyGeometry_{};
    std::array<Geometry, kTiles> tileGeometry_{};
};

} // namespace reader
