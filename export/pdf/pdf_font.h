#pragma once

#include <QByteArray>
#include <QFont>
#include <QHash>
#include <QRawFont>

#include <vector>

class PdfFile;

// One TrueType face of the system as a PDF font: glyphs are looked up by
// character and measured from the face's own tables, and the face is
// written whole (embedded) as a Type 0 font with Identity-H encoding, the
// widths of the glyphs used and a map from glyphs back to characters, so
// that the text can be searched and copied.
class PdfFont {
public:
    // The face `font` resolves to. Throws std::runtime_error when it is not
    // a TrueType face (no outlines of that kind). Needs a QGuiApplication.
    explicit PdfFont(const QFont& font);

    // The glyph of `c`, 0 when the face has none.
    quint16 glyph(char32_t c) {
        if (c < kCached) {
            const qint32 g = cached_[c];
            if (g >= 0) return static_cast<quint16>(g);
        }
        return look_up(c);
    }
    // The glyph's advance in thousandths of the font's size.
    int width(quint16 glyph) const { return glyph < widths_.size() ? widths_[glyph] : widths_.back(); }
    // Marks `glyph` as drawn for `c`: it gets its width and character in the file.
    void use(quint16 glyph, char32_t c) {
        if (glyph < used_.size() && !used_[glyph]) mark(glyph, c);
    }

    // Whether any glyph was drawn.
    bool used() const { return any_used_; }

    // Heights for a size in points: above the baseline, below it, and a
    // line's whole height with the face's line gap.
    double ascent(double size) const { return ascent_ * size / units_; }
    double line_height(double size) const { return (ascent_ + descent_ + gap_) * size / units_; }

    // Writes the font's objects, the Type 0 font as object `number`
    // (reserved by the caller) and the rest under numbers reserved here.
    void write(PdfFile& pdf, int number) const;

private:
    static constexpr char32_t kCached = 0x10000;
    quint16 look_up(char32_t c);
    void mark(quint16 glyph, char32_t c);
    QByteArray widths_array() const;
    QByteArray to_unicode() const;
    QByteArray descriptor() const;

    QRawFont raw_;
    QByteArray program_;  // the face as a TrueType file
    QByteArray name_;     // its PostScript name
    double units_ = 1000;
    double ascent_ = 0, descent_ = 0, gap_ = 0, cap_height_ = 0;
    int box_[4] = {0, 0, 0, 0};  // xMin yMin xMax yMax in thousandths
    std::vector<qint32> cached_;   // glyph by character below kCached; -1 not yet looked up
    QHash<char32_t, quint16> beyond_;
    std::vector<quint16> widths_;  // by glyph, in thousandths
    std::vector<bool> used_;
    bool any_used_ = false;
    std::vector<char32_t> chars_;  // by glyph: the character it was drawn for
};
