// TSkinTrackBar draws a track bar's channel and thumb through the control's custom-draw
// notifications: the channel from the skin's Track (TrackVert for a vertical bar) in three
// slices, the thumb as the second frame of TrackThumbHorz (TrackThumbVert); the control still
// draws its ticks. The notifications reach the skin as CN_NOTIFY (a framework control, whose
// parent hands them back) or WM_NOTIFY.
#pragma once

#include "skin/controls/SkinControl.h"

#include <commctrl.h>  // after the Windows headers SkinControl.h brings

class TSkinTrackBar : public TSkinControl {
    FV_CLASS(TSkinTrackBar, TSkinControl)
public:
    explicit TSkinTrackBar(TComponent* owner) : TSkinControl(owner) {}

    bool BeforeProc(TChainedMessage& message) override;
    // Repaints the control, which asks for the skin's drawing again.
    void SkinChanged() override;

    // The answer to one custom-draw notification of the control.
    LRESULT CustomDraw(const NMCUSTOMDRAW& draw);

private:
    void DrawChannel(HDC dc);
    void DrawThumb(HDC dc);
};
