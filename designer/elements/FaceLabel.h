#pragma once
// The label that forms the face of most design-time controls. It keeps the face values exactly as they
// were given (colours as Windows colour numbers, the font size to four decimals) and shows them.
#include <QLabel>
#include <string>

namespace designer {

class FaceLabel : public QLabel {
public:
    explicit FaceLabel(QWidget* parent);

    const std::string& Text() const { return text_; }
    void SetText(const std::string& text);
    long long BackColor() const { return backColor_; }
    void SetBackColor(long long colour);
    long long ForeColor() const { return foreColor_; }
    void SetForeColor(long long colour);
    bool Transparent() const { return transparent_; }
    void SetTransparent(bool on);
    int Alignment() const { return alignment_; } // 0 left, 1 right, 2 centre
    void SetAlignment(int value);
    int BorderStyle() const { return borderStyle_; } // 0 none, 1 single line
    void SetBorderStyle(int value);
    int Appearance() const { return appearance_; } // 0 flat, 1 three-dimensional
    void SetAppearance(int value);

    std::string FontName() const;
    void SetFontName(const std::string& name);
    double FontSize() const { return fontSize_; } // points, kept to four decimals
    void SetFontSize(double points);
    bool FontBold() const { return font().bold(); }
    void SetFontBold(bool on);
    bool FontItalic() const { return font().italic(); }
    void SetFontItalic(bool on);
    bool FontUnderline() const { return font().underline(); }
    void SetFontUnderline(bool on);
    bool FontStrikethrough() const { return font().strikeOut(); }
    void SetFontStrikethrough(bool on);

private:
    void ApplyColours();
    void ApplyFrame();
    std::string text_;
    long long backColor_ = static_cast<long long>(static_cast<int>(0x80000005u));
    long long foreColor_ = static_cast<long long>(static_cast<int>(0x80000008u));
    bool transparent_ = false;
    int alignment_ = 0, borderStyle_ = 0, appearance_ = 0;
    double fontSize_ = 8;
};

// System colour numbers (top bit set) as the signed values that page text writes.
inline constexpr long long kSysWindow = static_cast<int>(0x80000005u);
inline constexpr long long kSysWindowText = static_cast<int>(0x80000008u);
inline constexpr long long kSysButtonFace = static_cast<int>(0x8000000Fu);

} // namespace designer
