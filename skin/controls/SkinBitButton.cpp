/*
 * Paints bit buttons: the push-button face from TSkinButton, then a glyph and the caption. The
 * glyph is a frame of the Glyph strip, an image-list image or a named graphic property, and
 * PlaceGlyphAndText places it from the owner's Layout, Margin, Spacing and Alignment, read by
 * property name. DrawGlyphFrame cuts one frame out of a side-by-side strip and copies it with a
 * colour key. PaintControl reads the state, prepares FaceBitmap, draws into it under a saved DC
 * state and copies the result to the target DC.
 */
#include "skin/controls/SkinBitButton.h"

#include <algorithm>

#include "framework/graphics/Colors.h"
#include "framework/graphics/GdiHandles.h"
#include "framework/graphics/ImageList.h"
#include "framework/rtl/StringUtils.h"
#include "skin/drawing/SkinBitmapUtils.h"
#include "skin/window/SkinData.h"
#include "skin/model/SkinGeometry.h"
#include "skin/drawing/SkinPrimitives.h"
#include "skin/window/SkinSupport.h"

namespace {

RECT ToRECT(const TRect& r) { return RECT{r.Left, r.Top, r.Right, r.Bottom}; }

}  // namespace

void DrawGlyphFrame(TBitmap& target, const TRect& rect, int numGlyphs, int index, TBitmap& glyph) {
    if (glyph.Empty()) return;
    const int count = SkinFrameCount(numGlyphs);
    // An index outside 1..count falls back to frame 1; for example index 3 of a two-glyph strip
    // draws frame 1.
    const int frame = index < 1 || count < index ? 1 : index;
    // A 36-pixel strip with 2 glyphs gives frames 18 wide, so frame 2 starts at x = 18.
    const int width = glyph.Width() / count;
    const int height = glyph.Height();
    // A strip narrower than its glyph count gives width 0, and nothing is drawn.
    if (width <= 0 || height <= 0) return;
    const TRect dest = Bounds(rect.Left, rect.Top, width, height);
    const int left = (frame - 1) * width;
    // Fast path for every frame but the grey one, and only for 24- and 32-bit strips, whose pixels
    // can be read straight from the scan lines.
    if (index != 2 && (glyph.PixelFormat() == pf24bit || glyph.PixelFormat() == pf32bit)) {
        // Straight from the strip: a bitmap cut out per paint costs more than the whole face.
        GdiFlush();
        // ScanLine(height - 1) is the bottom row, so this points at the frame's bottom-left pixel;
        // the bytes are blue, green, red, hence the reversed order passed to RGBColor.
        const Byte* corner = static_cast<const Byte*>(glyph.ScanLine(height - 1)) + left * (glyph.PixelFormat() == pf24bit ? 3 : 4);
        // The source offset (left, 0) picks the frame inside the strip without copying it.
        TransparentCopy(target, dest, glyph, RGBColor(corner[2], corner[1], corner[0]), Point(left, 0));
        return;
    }
    // Other formats, and frame 2, which must be greyed, go through a bitmap holding just that
    // frame, so the grey conversion touches only it.
    TBitmap cut(width, height);
    BitBlt(cut.Canvas().Handle(), 0, 0, width, height, glyph.Canvas().Handle(), left, 0, SRCCOPY);
    if (index == 2) GrayScaleBitmap(cut);
    // This path keys on the cut bitmap's own transparent colour instead of the bottom-left pixel
    // read above.
    TransparentCopy(target, dest, cut, cut.TransparentColor());
}

// ---------------------------------------------------------------------------------------------
// TSkinBitButton

void TSkinBitButton::PaintControl(HDC dc, const TRect& rect) {
    // The state is read on every paint, so the chosen frame follows the current focus, enabled
    // style and caption.
    ReadState();
    const int frame = SkinButtonFrame(ButtonState());
    if (!PrepareFace(rect, frame)) return;
    {
        // Restores the face DC's font and text settings when the block ends, before CopyFace.
        const SavedDCState saved(FaceBitmap->Canvas().Handle());
        // With bareFontAlways set, the window's WM_GETFONT font is selected first and an owner's
        // font then replaces it.
        SelectCaptionFont(FaceBitmap->Canvas().Handle(), frame, true);
        DrawGlyphAndCaption(*FaceBitmap, Rect(0, 0, rect.Width(), rect.Height()), frame,
                            SkinButtonGlyphIndex(frame), false);
    }
    CopyFace(dc, rect);
}

bool TSkinBitButton::DrawGlyphAndCaption(TBitmap& face, const TRect& rect, int frame, int glyphIndex,
                                         bool speedButton) {
    TCanvas& canvas = face.Canvas();
    // Properties are read from the framework control or, when there is none, from the overlay.
    TControl* owner = Control() != nullptr ? Control() : Overlay();
    TBitmap* glyph = nullptr;
    TGraphic* graphic = nullptr;
    TImageList* images = nullptr;
    // The same SkinFrameCount as DrawGlyphFrame uses, so the glyph width measured here matches the
    // frame it draws.
    const int numGlyphs = SkinFrameCount(static_cast<int>(GetOrdPropByName(owner, L"NumGlyphs")));
    const int imageIndex = static_cast<int>(GetOrdPropByName(owner, L"ImageIndex"));
    TSkinGlyphLayoutInput in;
    if (GraphicPropName.empty()) {
        glyph = dynamic_cast<TBitmap*>(GetObjectPropByName(owner, L"Glyph", TBitmap::StaticClass()));
        // An empty Glyph counts as none, so the image list can supply the glyph instead.
        if (glyph != nullptr && glyph->Empty()) glyph = nullptr;
        // Speed buttons never draw from Images.
        images = speedButton ? nullptr
                             : dynamic_cast<TImageList*>(GetObjectPropByName(owner, L"Images", TImageList::StaticClass()));
        if (glyph != nullptr) {
            // One frame's width: a 32-pixel strip with NumGlyphs 2 lays out a 16-wide glyph.
            in.GlyphWidth = glyph->Width() / numGlyphs;
            in.GlyphHeight = glyph->Height();
        } else if (images != nullptr && imageIndex != -1) {
            in.GlyphWidth = images->Width();
            in.GlyphHeight = images->Height();
        }
    } else {
        graphic = dynamic_cast<TGraphic*>(GetObjectPropByName(owner, GraphicPropName, TGraphic::StaticClass()));
        if (graphic != nullptr && graphic->Empty()) graphic = nullptr;
        if (graphic != nullptr) {
            in.GlyphWidth = graphic->Width();
            in.GlyphHeight = graphic->Height();
        }
    }
    // A speed button without a Glyph draws nothing and reports false, so its caller can paint its
    // caption some other way.
    if (speedButton && glyph == nullptr) return false;

    HDC dc = canvas.Handle();
    // Only the first "||" becomes a line break: "A||B||C" draws "A" above "B||C".
    const String caption = ReplaceFirst(Text(), L"||", L"\r\n");
    in.Width = rect.Width();
    in.Height = rect.Height();
    in.Layout = SkinGlyphLayoutIndex(GetEnumPropByName(owner, L"Layout"));
    // The caption is measured with word breaks inside the box SkinGlyphTextBox leaves beside the
    // glyph, so a long caption wraps there and the layout uses its wrapped size.
    const TPoint textSize =
        MeasureText(dc, caption, SkinGlyphTextBox(in.Width, in.Height, in.GlyphWidth, in.GlyphHeight, in.Layout),
                    DT_WORDBREAK);
    in.TextWidth = textSize.X;
    in.TextHeight = textSize.Y;
    in.Margin = static_cast<int>(GetOrdPropByName(owner, L"Margin"));
    in.Spacing = static_cast<int>(GetOrdPropByName(owner, L"Spacing"));
    in.Centered = SameText(GetEnumPropByName(owner, L"Alignment"), L"taCenter");
    in.SpeedButton = speedButton;
    const TSkinGlyphPlacement at = PlaceGlyphAndText(in);

    // The placement is relative to rect, so its origin is added for both glyph and text.
    const int gx = rect.Left + at.Glyph.X, gy = rect.Top + at.Glyph.Y;
    if (glyph != nullptr) {
        DrawGlyphFrame(face, Bounds(gx, gy, in.GlyphWidth, in.GlyphHeight), numGlyphs, glyphIndex, *glyph);
    } else if (graphic != nullptr) {
        canvas.Draw(gx, gy, *graphic);
    } else if (images != nullptr) {
        // When disabled, DisabledIndex is used if it is not -1; for example DisabledIndex 5 draws
        // image 5, while -1 draws ImageIndex, in both cases with enabled false.
        const bool enabled = frame != kSkinButtonDisabled;
        const int disabledIndex = static_cast<int>(GetOrdPropByName(owner, L"DisabledIndex"));
        const int index = enabled || disabledIndex == -1 ? imageIndex : disabledIndex;
        if (index != -1) images->Draw(canvas, gx, gy, index, enabled);
    }

    UINT flags = DT_WORDBREAK;
    // Left alignment is the default; only Right and Center add a flag.
    if (at.Align == TSkinTextAlign::Right) flags |= DT_RIGHT;
    else if (at.Align == TSkinTextAlign::Center) flags |= DT_CENTER;
    const TRect textRect = Bounds(rect.Left + at.Text.X, rect.Top + at.Text.Y, in.TextWidth, in.TextHeight);
    // The focus rectangle goes only around a non-empty caption.
    if (!caption.empty()) {
        RECT target = ToRECT(textRect);
        DrawTextWide(dc, caption, target, BiDiTextFlags(flags));
        if (Focused()) DrawFocusAround(dc, textRect);
    }
    // True whenever the button got this far, even when no glyph source existed and only the
    // caption was drawn.
    return true;
}
