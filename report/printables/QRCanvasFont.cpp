/*
 * Compares two fonts field by field and assigns a font to a canvas only when some compared field
 * differs.
 */
#include "report/printables/QRCanvasFont.h"

bool SameFont(const TFont& a, const TFont& b) {
    return a.Height() == b.Height() && a.PixelsPerInch() == b.PixelsPerInch() && a.Style() == b.Style() &&
           a.Color() == b.Color() && a.Charset() == b.Charset() && a.Pitch() == b.Pitch() && a.Name() == b.Name();
}

void UseFont(TCanvas& canvas, const TFont& font) {
    if (!SameFont(canvas.Font(), font)) canvas.SetFont(font);
}
