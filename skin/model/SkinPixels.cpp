/*
 * Transforms a TSkinPixels image by index arithmetic on its row-major pixels. Grey scale and
 * key-colour replacement change it in place, while the mirror, flip and rotations build a new
 * image.
 */
#include "skin/model/SkinPixels.h"

#include <algorithm>

void GrayScalePixels(TSkinPixels& image) {
    for (TColor& p : image.Pixels) {
        // The sum is divided by 3 and truncated: 0x0000FF gives 85, 0x55.
        const int v = ((p & 0xFF) + ((p >> 8) & 0xFF) + ((p >> 16) & 0xFF)) / 3;
        p = v | (v << 8) | (v << 16);
    }
}

void ReplaceKeyPixels(TSkinPixels& image, TColor color) {
    // Only the low 24 bits are kept, so a negative system colour contributes its raw bytes, not a
    // looked-up value. Only pixels exactly 0xFF00FF change.
    const TColor replacement = color & 0xFFFFFF;
    std::replace(image.Pixels.begin(), image.Pixels.end(), TColor{0xFF00FF}, replacement);
}

TSkinPixels MirroredPixels(const TSkinPixels& image) {
    TSkinPixels result(image.Width, image.Height);
    for (int y = 0; y < image.Height; ++y)
        for (int x = 0; x < image.Width; ++x) result.At(x, y) = image.At(image.Width - 1 - x, y);
    return result;
}

TSkinPixels FlippedPixels(const TSkinPixels& image) {
    TSkinPixels result(image.Width, image.Height);
    for (int y = 0; y < image.Height; ++y)
        for (int x = 0; x < image.Width; ++x) result.At(x, y) = image.At(x, image.Height - 1 - y);
    return result;
}

TSkinPixels RotatedLeftPixels(const TSkinPixels& image) {
    // Width and height swap, and result (x, y) reads image (W - 1 - y, x), so result (0, 0) is the
    // old top-right pixel.
    TSkinPixels result(image.Height, image.Width);
    for (int y = 0; y < result.Height; ++y)
        for (int x = 0; x < result.Width; ++x) result.At(x, y) = image.At(image.Width - 1 - y, x);
    return result;
}

TSkinPixels RotatedRightPixels(const TSkinPixels& image) {
    // Result (x, y) reads image (y, H - 1 - x), so result (0, 0) is the old bottom-left pixel.
    TSkinPixels result(image.Height, image.Width);
    for (int y = 0; y < result.Height; ++y)
        for (int x = 0; x < result.Width; ++x) result.At(x, y) = image.At(y, image.Height - 1 - x);
    return result;
}
