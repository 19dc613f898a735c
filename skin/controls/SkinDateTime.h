// TSkinDateTime frames a drop-down date-time picker with a ring of the skin's shadow colour and a
// white ring inside it, and lays a TArrowButton over the picker's own arrow: the skin's combo
// arrow, hot under the pointer, which opens the picker's calendar when pressed. A picker in
// up-down mode is an edit to the dispatch (TSkinEdit with its TSkinUpDown).
#pragma once

#include "framework/controls/CustomControl.h"
#include "skin/controls/SkinControl.h"

class TSkinDateTime;

// The arrow over a picker's drop-down button; a child window of the picker, no tab stop.
class TArrowButton : public TCustomControl {
    FV_CLASS(TArrowButton, TCustomControl)
public:
    explicit TArrowButton(TComponent* owner);

    // Places the button over picker's arrow (at its left with WS_EX_LEFTSCROLLBAR).
    void Attach(TSkinDateTime* skin, TWinControl* picker);

    void WndProc(TMessage& message) override;

    int ButtonSize = 0;  // the system's scroll-arrow width
    TWinControl* Picker = nullptr;
    TSkinDateTime* Skin = nullptr;
    HWND PickerHandle = nullptr;
    Byte MouseFlags = 0;  // kSkinMouseHot

protected:
    void Paint() override;
};

class TSkinDateTime : public TSkinControl {
    FV_CLASS(TSkinDateTime, TSkinControl)
public:
    explicit TSkinDateTime(TComponent* owner) : TSkinControl(owner) {}

    void InitControl(TSkinControlList* form, TSkinData* skinData, bool useSkinColor, TCanvas* canvas) override;
    void PaintControl(HDC dc, const TRect& rect) override;
    // The arrow, a window of its own, is drawn anew too.
    void SkinChanged() override;

    TArrowButton* ArrowButton = nullptr;  // owned

protected:
    // The arrow goes over the new window (a picker is made again when its format changes).
    void WindowRecreated() override;
};
