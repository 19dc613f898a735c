// TSkinBitButton adds a glyph to the button's face (the Glyph strip, an image-list image, or with
// GraphicPropName a graphic property of that name) placed by Layout, Margin and Spacing.
#pragma once

#include "framework/graphics/Bitmap.h"
#include "skin/controls/SkinButton.h"

class TGraphic;

// Frame index of numGlyphs side-by-side images of glyph (frame 1 when there are fewer), drawn into
// target at rect's top-left with the colour of its bottom-left pixel transparent; frame 2 (the
// disabled image) is drawn grey. A count below 1 counts as 1.
void DrawGlyphFrame(TBitmap& target, const TRect& rect, int numGlyphs, int index, TBitmap& glyph);

class TSkinBitButton : public TSkinButton {
    FV_CLASS(TSkinBitButton, TSkinButton)
public:
    explicit TSkinBitButton(TComponent* owner) : TSkinButton(owner) {}
    void PaintControl(HDC dc, const TRect& rect) override;

    String GraphicPropName;  // set: the glyph is this graphic property instead of Glyph

protected:
    // The glyph (the Glyph strip's glyphIndex, an image-list image, or the named graphic) and the
    // caption beside it, onto the face. A speed button's layout rule, and only its Glyph: false
    // when it has none and nothing was drawn.
    bool DrawGlyphAndCaption(TBitmap& face, const TRect& rect, int frame, int glyphIndex, bool speedButton);
};
