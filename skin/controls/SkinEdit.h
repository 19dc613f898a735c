// TSkinEdit frames an edit (and any control the dispatch treats as one, a date picker in up-down
// mode say) with a ring of the skin's shadow colour and two white rings inside it, over the
// control's own border; a control without a border keeps its look. At its first paint it looks
// for a spin window among the control's children and gives it a TSkinUpDown that keeps clear of
// the frame.
//
// A disabled edit shows the system's disabled look in the skin's colours: the face colour inside
// the frame and grey text (the control's own colour answers only while it is enabled).
//
// CM_SKINPAINTCLIENT (wParam a DC, lParam kSkinHandshake) makes the control paint its client
// area into that DC, for callers outside that render a skinned window; it answers kSkinHandshake.
#pragma once

#include "framework/graphics/GdiHandles.h"
#include "skin/controls/SkinControl.h"

class TSkinUpDown;

class TSkinEdit : public TSkinControl {
    FV_CLASS(TSkinEdit, TSkinControl)
public:
    explicit TSkinEdit(TComponent* owner) : TSkinControl(owner) {}

    bool BeforeProc(TChainedMessage& message) override;
    void AfterProc(TChainedMessage& message) override;
    void PaintControl(HDC dc, const TRect& rect) override;

    // The skin of the spin child; null until one is found (and again once it is freed).
    TSkinUpDown* UpDown = nullptr;

protected:
    void Notification(TComponent* component, TOperation operation) override;
    // The old window's spin child went with it; the next paint looks for a new one.
    void WindowRecreated() override;

private:
    void AttachSpinChild();
    // The face-coloured brush a disabled edit is painted with, made anew when the colour changes.
    HBRUSH DisabledBrush();
    // The border drawn after the control has printed itself into dc (the window's own DC when null).
    void PrintBorder(HDC dc);

    UniqueBrush disabledBrush_;
    COLORREF disabledColour_ = 0;
    bool askedColours_ = false;  // the control paints with the colours it asks for (an edit does)
};

// A spin window, by its class name: msctls_updown32, or any name holding "spin" or "updown".
bool IsSpinClassName(const String& className);
