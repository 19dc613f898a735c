/*
 * Skins a track bar by answering its custom-draw notifications. BeforeProc picks out NM_CUSTOMDRAW
 * sent by the bar itself and passes it to CustomDraw. At prepaint, CustomDraw asks for per-part
 * notifications, then paints the channel and thumb itself and leaves the ticks to the control.
 * DrawChannel asks the control for its channel rectangle and stretches three slices of the Track
 * or TrackVert image into it. DrawThumb asks for the thumb rectangle and draws the thumb element,
 * falling back to a plain outline. Both read the window style on every paint, so the vertical
 * images follow the current style.
 */
#include "skin/controls/SkinTrackBar.h"

#include "framework/controls/Messages.h"
#include "framework/graphics/Colors.h"
#include "framework/graphics/GdiHandles.h"
#include "skin/window/SkinData.h"
#include "skin/model/SkinGeometry.h"
#include "skin/rules/SkinRangeRules.h"

namespace {

// Copies each slice's Source rectangle of image onto its Dest rectangle, stretching when the sizes
// differ. When shrinking, COLORONCOLOR deletes pixel rows and columns instead of combining them,
// so the skin's colours are kept. A slice with an empty source or destination is skipped rather
// than passed to StretchBlt.
void DrawSlices(HDC dc, const std::array<TSkinImageSlice, 3>& slices, TBitmap& image) {
    HDC source = image.Canvas().Handle();
    SetStretchBltMode(dc, COLORONCOLOR);
    for (const TSkinImageSlice& s : slices) {
        if (s.Dest.IsEmpty() || s.Source.IsEmpty()) continue;
        StretchBlt(dc, s.Dest.Left, s.Dest.Top, s.Dest.Width(), s.Dest.Height(), source, s.Source.Left, s.Source.Top,
                   s.Source.Width(), s.Source.Height(), SRCCOPY);
    }
}

}  // namespace

bool TSkinTrackBar::BeforeProc(TChainedMessage& message) {
    if (message.Msg == WM_NOTIFY || message.Msg == CN_NOTIFY) {
        const auto* header = reinterpret_cast<const NMHDR*>(message.LParam);
        // Only the bar's own drawing: a tool tip of the bar custom-draws too.
        if (header != nullptr && header->code == static_cast<UINT>(NM_CUSTOMDRAW) && header->hwndFrom == Handle()) {
            // Result carries the custom-draw answer back to the control, and the false return
            // keeps the message from going further down the chain.
            message.Result = CustomDraw(*reinterpret_cast<const NMCUSTOMDRAW*>(message.LParam));
            return false;
        }
    }
    return TSkinControl::BeforeProc(message);
}

LRESULT TSkinTrackBar::CustomDraw(const NMCUSTOMDRAW& draw) {
    // At prepaint the bar is asked to send a CDDS_ITEMPREPAINT for each part. Without
    // CDRF_NOTIFYITEMDRAW those item stages never come and nothing is skinned. Every other stage,
    // postpaint included, is left to the control.
    if (draw.dwDrawStage == CDDS_PREPAINT) return CDRF_NOTIFYITEMDRAW;
    if (draw.dwDrawStage != CDDS_ITEMPREPAINT) return CDRF_DODEFAULT;
    switch (draw.dwItemSpec) {
    case TBCD_THUMB:
        DrawThumb(draw.hdc);
        // CDRF_SKIPDEFAULT keeps the control from drawing this part, so the skin's drawing is not
        // painted over.
        return CDRF_SKIPDEFAULT;
    case TBCD_CHANNEL:
        DrawChannel(draw.hdc);
        return CDRF_SKIPDEFAULT;
    default:  // the ticks
        return CDRF_DODEFAULT;
    }
}

void TSkinTrackBar::DrawChannel(HDC dc) {
    if (SkinData() == nullptr || Handle() == nullptr) return;
    const TSkinDescription& d = SkinData()->Description();
    RECT reported{};
    SendMessageW(Handle(), TBM_GETCHANNELRECT, 0, reinterpret_cast<LPARAM>(&reported));
    const bool vertical = (GetWindowLongAW(Handle(), GWL_STYLE) & TBS_VERT) != 0;
    if (vertical) {
        TBitmap& image = SkinData()->Elements().Images(d.TrackVert).Bitmap;
        if (image.Empty()) return;
        // Windows reports a vertical bar's channel as a lying one; a standing one (Wine's) is
        // taken as it is.
        const bool lying = reported.right - reported.left > reported.bottom - reported.top;
        const TRect channel = lying ? Rect(reported.top, reported.left, reported.bottom, reported.right)
                                    : Rect(reported.left, reported.top, reported.right, reported.bottom);
        // This is the width of one frame of the strip: a 60-pixel-wide image of three frames gives
        // 20.
        const int width = image.Width() / SkinFrameCount(d.TrackVert.Frame);
        DrawSlices(dc,
                   SkinTrackChannelSlicesVert(channel, width, image.Height(), d.TrackVert.TopHeight,
                                              d.TrackVert.BottomHeight),
                   image);
        return;
    }
    TBitmap& image = SkinData()->Elements().Images(d.Track).Bitmap;
    if (image.Empty()) return;
    const TRect channel = Rect(reported.left, reported.top, reported.right, reported.bottom);
    const int width = image.Width() / SkinFrameCount(d.Track.Frame);
    DrawSlices(dc, SkinTrackChannelSlices(channel, width, image.Height(), d.Track.LeftWidth, d.Track.RightWidth),
               image);
}

void TSkinTrackBar::DrawThumb(HDC dc) {
    if (SkinData() == nullptr || Handle() == nullptr || !IsWindow(Handle())) return;
    RECT r{};
    SendMessageW(Handle(), TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(&r));
    const TRect thumb = Rect(r.left, r.top, r.right, r.bottom);
    const TSkinDescription& d = SkinData()->Description();
    const bool vertical = (GetWindowLongAW(Handle(), GWL_STYLE) & TBS_VERT) != 0;
    // A vertical bar uses TrackThumbVert when the skin has one. Without it, and for every
    // horizontal bar, TrackThumbHorz is used.
    const auto& element = vertical && d.TrackThumbVert ? d.TrackThumbVert : d.TrackThumbHorz;
    if (element) {
        TBitmap& image = SkinData()->Elements().Images(*element).Bitmap;
        if (!image.Empty()) {
            DrawBitmapFrameDC(dc, thumb, 5, 2, image);
            return;
        }
    }
    // This is the fallback when there is no thumb element or its bitmap is empty: a one-pixel
    // ButtonShadow outline round the thumb rectangle. The brush is freed when UniqueBrush goes out
    // of scope.
    const UniqueBrush shadow(CreateSolidBrush(ColorToRGB(d.Colours.ButtonShadow)));
    FrameRect(dc, &r, shadow.get());
}

void TSkinTrackBar::SkinChanged() {
    // Redrawn in place: moving the focus through the bar and back, as a way to have it redraw,
    // would run the form's enter and exit handlers and fails on a hidden bar.
    TSkinControl::SkinChanged();
}
