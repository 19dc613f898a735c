// TComboxScrollBar: the scroll bar of a combo box's drop-down list, attached by handle (the combo
// box's skin finds the list with GetComboBoxInfo). The list is a popup whose bar the system draws
// in its non-client area; the skin paints the bar itself over that area after the list's own
// non-client painting and after every scroll and paint, never shows it hot or pressed, and drags
// the thumb with a loop of its own, since the system's tracking would draw its own thumb.
//
// The drag loop waits for messages and ends on the button's release, on losing the capture
// (WM_CAPTURECHANGED, WM_CANCELMODE), when the list is destroyed, or on WM_QUIT (posted again).
// It sends SB_THUMBTRACK as the position changes and SB_THUMBPOSITION on the release, and posts
// exactly one SB_ENDSCROLL whenever the list survives it.
#pragma once

#include <memory>

#include "framework/graphics/Bitmap.h"
#include "skin/controls/SkinControl.h"
#include "skin/model/SkinScrollGeometry.h"

class TComboxScrollBar : public TSkinControl {
    FV_CLASS(TComboxScrollBar, TSkinControl)
public:
    explicit TComboxScrollBar(TComponent* owner);
    ~TComboxScrollBar() override;

    bool BeforeProc(TChainedMessage& message) override;
    void AfterProc(TChainedMessage& message) override;
    void PaintControl(HDC dc, const TRect& rect) override;
    void SkinChanged() override;

    int ArrowSize = 0;
    int TrackLength = 0;
    int ThumbStart = 0;
    int ThumbEnd = 0;

    // The list message that tells a combo box's list to scroll; the system may never send it.
    static constexpr UINT kListScrollMessage = 0x1AE;

private:
    // WM_NCLBUTTONDOWN: true when it hit the thumb and the drag ran.
    bool DragThumb(const TMessage& message);
    // Set by the list's messages while a drag runs.
    bool dragging_ = false;
    bool dragEnded_ = false;
    TLiveness alive_;
    // The bar as last painted: a drop paints it over and over (the list's frame, its paint, its
    // scrolls) mostly unchanged, and making the image is most of a drop's cost.
    struct TBarLook {
        int Width = 0, Height = 0, ThumbStart = 0, ThumbEnd = 0, ArrowSize = 0;
        bool Enabled = false;
        const TSkinData* Skin = nullptr;
        bool operator==(const TBarLook&) const = default;
    };
    TBarLook paintedLook_;
    std::unique_ptr<TBitmap> paintedBar_;
};
