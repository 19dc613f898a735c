/*
 * Converts between 24-bit bitmaps and TSkinPixels grids, so that pixel edits run on plain arrays
 * and are written back. Rewrite is the shared read, transform and write path for grayscale, key
 * colour, mirroring, flipping and rotation, and it leaves an empty bitmap alone. The file also
 * binds BlendColors to the system colours and hands out one gradient cache through ScopeObject.
 * GradientFillRect uses that kind of cache to fill a gradient line by line, only where the DC's
 * clip box allows.
 */
#include "skin/drawing/SkinBitmapUtils.h"

#include <cstdint>

#include "framework/classes/ComponentScope.h"

namespace {

struct TSharedGradients {
    TGradientCache Cache;
};

// Resolves system colour indices for BlendColors through GetSysColor.
TColor SystemColorValue(int index) { return static_cast<TColor>(GetSysColor(index)); }

template <typename Transform>
void Rewrite(TBitmap& bitmap, Transform transform) {
    if (bitmap.Empty()) return;
    WriteSkinPixels(bitmap, transform(ReadSkinPixels(bitmap)));
}

}  // namespace

TSkinPixels ReadSkinPixels(TBitmap& bitmap) {
    if (bitmap.Empty()) return {};
    // Forcing pf24bit gives scan lines of 3 bytes per pixel in B, G, R order, which are repacked
    // as R | G << 8 | B << 16. For example, the bytes 10, 20, 30 give 0x0A141E.
    bitmap.SetPixelFormat(pf24bit);
    TSkinPixels pixels(bitmap.Width(), bitmap.Height());
    for (int y = 0; y < pixels.Height; ++y) {
        const auto* row = static_cast<const std::uint8_t*>(bitmap.ScanLine(y));
        for (int x = 0; x < pixels.Width; ++x, row += 3) pixels.At(x, y) = row[2] | (row[1] << 8) | (row[0] << 16);
    }
    return pixels;
}

void WriteSkinPixels(TBitmap& bitmap, const TSkinPixels& pixels) {
    bitmap.SetPixelFormat(pf24bit);
    // The bitmap is resized first, so a grid of a different size fits, such as one whose width and
    // height were swapped by a rotation. An empty grid leaves an empty bitmap with nothing to
    // write.
    bitmap.SetSize(pixels.Width, pixels.Height);
    if (bitmap.Empty()) return;
    for (int y = 0; y < pixels.Height; ++y) {
        auto* row = static_cast<std::uint8_t*>(bitmap.ScanLine(y));
        for (int x = 0; x < pixels.Width; ++x, row += 3) {
            const TColor p = pixels.At(x, y);
            row[0] = static_cast<std::uint8_t>(p >> 16);
            row[1] = static_cast<std::uint8_t>(p >> 8);
            row[2] = static_cast<std::uint8_t>(p);
        }
    }
}

void GrayScaleBitmap(TBitmap& bitmap) {
    Rewrite(bitmap, [](TSkinPixels p) {
        GrayScalePixels(p);
        return p;
    });
}

void ReplaceKeyColor(TBitmap& bitmap, TColor color) {
    Rewrite(bitmap, [color](TSkinPixels p) {
        ReplaceKeyPixels(p, color);
        return p;
    });
}

void MirrorBitmap(TBitmap& bitmap) { Rewrite(bitmap, [](const TSkinPixels& p) { return MirroredPixels(p); }); }
void FlipBitmap(TBitmap& bitmap) { Rewrite(bitmap, [](const TSkinPixels& p) { return FlippedPixels(p); }); }
void RotateBitmapLeft(TBitmap& bitmap) { Rewrite(bitmap, [](const TSkinPixels& p) { return RotatedLeftPixels(p); }); }
void RotateBitmapRight(TBitmap& bitmap) { Rewrite(bitmap, [](const TSkinPixels& p) { return RotatedRightPixels(p); }); }

TColor BlendColors(TColor c1, TColor c2, int weight) { return BlendColors(c1, c2, weight, &SystemColorValue); }

TGradientCache& SharedGradientCache() { return ScopeObject<TSharedGradients>().Cache; }

void GradientFillRect(HDC dc, const TRect& rect, TColor start, bool vertical, TColor end, TGradientCache& cache) {
    const RECT area{rect.Left, rect.Top, rect.Right, rect.Bottom};
    // Nothing is computed when no part of the rectangle is visible in the DC.
    if (!RectVisible(dc, &area)) return;
    // ColorToRGB turns system colours into plain RGB before they are interpolated.
    const TColor from = static_cast<TColor>(ColorToRGB(start));
    const TColor to = static_cast<TColor>(ColorToRGB(end));
    const int length = vertical ? rect.Height() : rect.Width();
    if (length <= 0) return;
    RECT clip{};
    GetClipBox(dc, &clip);
    // Only lines inside the clip box are drawn. GradientLineSpan gives the first and last line
    // index, counted from the rectangle's start, that fall between the clip edges.
    const TLineSpan lines = vertical ? GradientLineSpan(rect.Top, length, clip.top, clip.bottom)
                                     : GradientLineSpan(rect.Left, length, clip.left, clip.right);
    // The run for this length and colour pair comes from the cache, with run[i] giving the colour
    // of line i.
    const int slot = cache.GetGradientColors(length, from, to);
    const std::vector<TColor>& run = cache.Slot(slot);
    for (int i = lines.First; i <= lines.Last; ++i) {
        const RECT line = vertical ? RECT{rect.Left, rect.Top + i, rect.Right, rect.Top + i + 1}
                                   : RECT{rect.Left + i, rect.Top, rect.Left + i + 1, rect.Bottom};
        // One brush per line, freed by UniqueBrush at the end of each pass.
        UniqueBrush brush(CreateSolidBrush(static_cast<COLORREF>(run[static_cast<std::size_t>(i)])));
        FillRect(dc, &line, brush.get());
    }
}
