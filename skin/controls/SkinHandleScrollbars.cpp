/*
 * Lays a horizontal and a vertical scroll panel over a window the skin knows only by handle. The
 * panels are created once the base has attached. They move to the window's edges and repaint when
 * it is sized or its frame is painted, and they are freed when the skin is destroyed.
 */
#include "skin/controls/SkinHandleScrollbars.h"

TSkinScrollbarH::~TSkinScrollbarH() { FreePanels(); }

void TSkinScrollbarH::InitHandle(HWND handle, TSkinData* skinData, TSkinControlList* form, TCanvas* canvas) {
    // A second call keeps the panels already made.
    if (Initialized()) return;
    TSkinControl::InitHandle(handle, skinData, form, canvas);
    // The base may refuse the handle, and then no panels are made.
    if (!Initialized()) return;
    HorzBar = new TWScrollbar(this);
    HorzBar->AttachHandle(this, Handle(), kScrollPanelHorizontal);
    VertBar = new TWScrollbar(this);
    VertBar->AttachHandle(this, Handle(), kScrollPanelVertical);
}

void TSkinScrollbarH::FreePanels() {
    FreeScrollPanel(HorzBar);
    FreeScrollPanel(VertBar);
}

void TSkinScrollbarH::RepositionBars() { RepositionPanels(Handle(), {HorzBar, VertBar}); }

void TSkinScrollbarH::AfterProc(TChainedMessage& message) {
    // Whenever the window itself is hidden, the vertical panel is hidden too, before the message
    // is handled.
    if (VertBar != nullptr && Handle() != nullptr && !IsWindowVisible(Handle())) VertBar->HidePanel();
    switch (message.Msg) {
    case WM_SIZE:
    case WM_NCPAINT:
        RepositionBars();
        InvalidateShownPanels({HorzBar, VertBar});
        return;
    case WM_HSCROLL:
    case WM_VSCROLL:
        ShowScrolledPart(message.Msg, message.WParam, HorzBar, VertBar);
        return;
    default: TSkinControl::AfterProc(message);
    }
}

void TSkinScrollbarH::PaintControl(HDC dc, const TRect&) {
    // The panels repaint themselves, so only the corner between them is filled here.
    InvalidateShownPanels({HorzBar, VertBar});
    FillScrollCorner(*this, dc, HorzBar, VertBar);
}
