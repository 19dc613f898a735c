/*
 * Paints a menu button's face. After the button base prepares the face bitmap for the current
 * frame, the caption is measured against the width left of the drop-down part. A small downward
 * triangle is then filled in that part, the caption is centred in the remaining width with a focus
 * mark around it, and the face is copied to the target. The ink is window text, or button shadow
 * when disabled.
 */
#include "skin/controls/SkinMenuButton.h"

#include <algorithm>

#include "framework/graphics/Colors.h"
#include "framework/graphics/GdiHandles.h"
#include "framework/rtl/StringUtils.h"
#include "skin/drawing/SkinBitmapUtils.h"
#include "skin/window/SkinData.h"
#include "skin/model/SkinGeometry.h"
#include "skin/drawing/SkinPrimitives.h"
#include "skin/window/SkinSupport.h"

namespace {

constexpr int kDropDownWidth = 17;

TRect ToRect(const RECT& r) { return Rect(r.left, r.top, r.right, r.bottom); }

}  // namespace

void TSkinMenuButton::PaintControl(HDC dc, const TRect& rect) {
    ReadState();
    const int frame = SkinMenuButtonFrame(ButtonState());
    // When no face can be prepared, dc is left unpainted.
    if (!PrepareFace(rect, frame)) return;
    HDC face = FaceBitmap->Canvas().Handle();
    const TColor ink = Enabled() ? clWindowText : clBtnShadow;
    const UniqueBrush brush(CreateSolidBrush(ColorToRGB(ink)));
    const UniquePen pen(CreatePen(PS_SOLID, 1, ColorToRGB(ink)));
    {
        // Restored before the brush and pen are freed, however the painting ends.
        const SavedDCState saved(face);
        SelectCaptionFont(face, frame, false);
        const int width = rect.Width(), height = rect.Height();
        // Measured word-wrapped within the caption area, inset by 2 px on each side.
        const TPoint size = MeasureText(face, Text(), Inflated(Rect(0, 0, width - kDropDownWidth, height), -2), DT_WORDBREAK);
        SelectObject(face, brush.get());
        SelectObject(face, pen.get());
        const int cy = height / 2 + 2;
        // A downward triangle 6 px wide and 3 tall, 12 px from the right edge and 2 px below the
        // middle. For example, an 80x24 button gets (68,14), (65,11) and (71,11).
        const POINT triangle[] = {{width - 12, cy}, {width - 15, cy - 3}, {width - 9, cy - 3}};
        Polygon(face, triangle, 3);
        // Centred in the width left of the drop-down part and nudged 2 px right. For example, with
        // height 24 and text 13 tall, the top is (24-13+1)/2 = 6.
        const int left = (width - kDropDownWidth - size.X) / 2 + 2;
        const int top = (height - size.Y + 1) / 2;
        RECT target{left, top, left + size.X, top + size.Y};
        if (!Text().empty()) DrawTextWide(face, Text(), target, BiDiTextFlags(DT_WORDBREAK));
        // The focus mark hugs the text's rectangle, not the whole face.
        if (Focused()) DrawFocusAround(face, ToRect(target));
    }
    CopyFace(dc, rect);
}
