/*
 * Fills the size grip's whole rectangle with FillFace on the given DC.
 */
#include "skin/controls/SkinSizer.h"

void TSkinSizer::PaintControl(HDC dc, const TRect& rect) { FillFace(dc, rect); }
