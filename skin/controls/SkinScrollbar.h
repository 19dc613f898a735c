// TSkinScrollbar keeps a horizontal and a vertical scroll panel (SkinScrollPanel.h) over a
// framework control that scrolls (rich edits, list boxes, grids) and frames the control in the
// skin's colours. A disabled rich edit also gets the disabled look of an edit: the face colour
// and grey text.
//
// When the control's window is made anew (RecreateWnd, CM_RECREATEWND) the panels would follow a
// window that is gone: the skin posts CM_SKINSCROLLBARRESET to the skinned window, which replaces
// the skin.
#pragma once

#include "skin/controls/SkinPanelOwner.h"
#include "skin/controls/SkinScrollPanel.h"

class TSkinScrollbar : public TSkinPanelOwner {
    FV_CLASS(TSkinScrollbar, TSkinPanelOwner)
public:
    explicit TSkinScrollbar(TComponent* owner) : TSkinPanelOwner(owner) {}
    ~TSkinScrollbar() override;

    // The dispatch attaches through InitControl, which is InitScrollbar for the owning control.
    void InitControl(TSkinControlList* form, TSkinData* skinData, bool useSkinColor, TCanvas* canvas) override;
    virtual void InitScrollbar(TControl* control, TSkinData* skinData, TSkinControlList* form, TCanvas* canvas);
    void RestoreControl() override;
    bool BeforeProc(TChainedMessage& message) override;
    void AfterProc(TChainedMessage& message) override;
    void PaintControl(HDC dc, const TRect& rect) override;
    void SkinChanged() override;

    TWScrollbar* HorzBar = nullptr;  // owned
    TWScrollbar* VertBar = nullptr;  // owned
    bool DrawBorder = false;

protected:
    // Asks the skinned window for a new skin (CM_SKINSCROLLBARRESET).
    void WindowRecreated() override;
    void FreePanels() override;
    void RepositionBars();
    // The control's frame in the skin's shadow and face colours.
    void PaintBorder();

private:
    // The control's window, client and scroll bars, in screen coordinates.
    struct TScrollFrame {
        RECT Window{}, Client{};
        SCROLLBARINFO Horizontal{}, Vertical{};
        bool HorizontalShown = false, VerticalShown = false;
        RECT Corner() const;  // between two shown bars; empty otherwise
    };
    bool ReadFrame(TScrollFrame& frame) const;
    // True when the border, the panels and the corner together cover the whole frame, so that the
    // system's frame paint (scroll bars included) can be left out.
    bool PanelsCoverFrame() const;
    // The corner between two bars, in the face colour the control's paint gives it.
    void PaintScrollCorner();

    // A rich edit shows the face colour and grey text while it is disabled, as a disabled edit
    // does; the colours the control is given meanwhile are kept for when it is enabled again.
    void ShowEnabledState();
    void SetRichColours(COLORREF background, COLORREF text);
    bool richEdit_ = false;
    bool greyed_ = false;
    COLORREF enabledBackground_ = 0;
    COLORREF enabledText_ = 0;
};
