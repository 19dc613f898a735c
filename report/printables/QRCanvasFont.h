// Putting a printable's font on a canvas. Assigning a font makes the canvas a new font handle
// even when nothing differs, and on a page each new handle is three more metafile records, a
// measuring surface has to find the face again: a font that is the canvas's already stays.
#pragma once

#include "framework/graphics/Canvas.h"

// Whether two fonts make the same text: face, height at the same resolution, style, colour,
// character set and pitch.
bool SameFont(const TFont& a, const TFont& b);
// Gives the canvas font unless the canvas has that font already.
void UseFont(TCanvas& canvas, const TFont& font);
