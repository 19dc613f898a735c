/*
 * Paints the control by filling the whole given rectangle through FillFace.
 */
#include "skin/SkinSizer.h"

void TSkinSizer::PaintControl(HDC dc, const TRect& rect) { FillFace(dc, rect); }
