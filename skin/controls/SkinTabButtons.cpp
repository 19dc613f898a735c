/*
 * Paints the tab strip of a tab control whose tabs look like buttons. Each tab is drawn from the
 * skin's button image into StripBitmap, and the strip is copied to the DC in one BitBlt.
 */
#include "skin/controls/SkinTabButtons.h"

#include <commctrl.h>

#include "skin/window/SkinData.h"
#include "skin/model/SkinGeometry.h"
#include "skin/drawing/SkinPrimitives.h"

bool TSkinTabBtn::BeforeProc(TChainedMessage& message) {
    // Every other message goes to TSkinControl::BeforeProc, which skips TSkinTab's close-box
    // handling.
    if (message.Msg != WM_PAINT) return TSkinControl::BeforeProc(message);
    PaintOnWMPaint(message);
    return false;
}

void TSkinTabBtn::PaintControl(HDC dc, const TRect& rect) {
    if (SkinData() == nullptr || Handle() == nullptr || rect.IsEmpty()) return;
    const TSkinButtonsElement& buttons = SkinData()->Description().Buttons;
    TBitmap& face = SkinData()->Elements().Images(buttons).Bitmap;
    if (face.Empty()) return;
    SetEnabled(Control() != nullptr ? Control()->Enabled() : IsWindowEnabled(Handle()) != FALSE);
    RECT display{rect.Left, rect.Top, rect.Right, rect.Bottom};
    // TCM_ADJUSTRECT turns the window rectangle into the display area; the strip ends 3 pixels
    // above its top, e.g. a display top of 30 gives a strip bottom of 27.
    SendMessageW(Handle(), TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&display));
    const TRect strip = Rect(rect.Left, rect.Top, rect.Right, display.top - 4 + 1);
    if (strip.IsEmpty()) return;

    StripBitmap->SetPixelFormat(pf24bit);
    StripBitmap->SetSize(strip.Width(), strip.Height());
    TCanvas& canvas = StripBitmap->Canvas();
    HDC target = canvas.Handle();
    FillSolidRect(target, Rect(0, 0, strip.Width(), strip.Height()), SkinData()->Description().Colours.ButtonFace);
    SelectStripFont();
    const int count = static_cast<int>(SendMessageW(Handle(), TCM_GETITEMCOUNT, 0, 0));
    DrawTabs(canvas, count, [&](int, const RECT& r, bool focused) {
        // Tab rectangles are moved into strip coordinates and down one pixel; the focused tab uses
        // frame 2 of the button image and the others frame 1.
        const TRect tab = Rect(r.left, r.top + 1 - strip.Top, r.right, r.bottom + 1 - strip.Top);
        DrawSkinImage(target, tab, face, ElementMargins(buttons), focused ? 2 : 1, SkinFrameCount(buttons.Frame),
                      buttons.Trans == 1, buttons.Tile == 1, false);
        // Text is black unless the skin gives a normal or pressed colour for that state.
        TColor colour = clBlack;
        if (!focused && buttons.HasNormalColour2) colour = buttons.NormalColour2;
        if (focused && buttons.HasPressedColour2) colour = buttons.PressedColour2;
        canvas.Font().SetColor(colour);
        return tab;
    });
    BitBlt(dc, strip.Left, strip.Top, strip.Width(), strip.Height(), target, 0, 0, SRCCOPY);
}
