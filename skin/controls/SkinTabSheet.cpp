/*
 * TSkinTabSheet paints a page of a page control with the skin's face colour and then draws its
 * windowless children, such as labels, over it. Before anything else, a move that shows the page
 * lets the form skin the page's controls. Its own painting applies only when the inherited handler
 * lets the message through and the mode is smPlain; otherwise the inherited answer is returned
 * unchanged.
 */
#include "skin/controls/SkinTabSheet.h"

#include "skin/window/SkinData.h"

bool TSkinTabSheet::BeforeProc(TChainedMessage& message) {
    // Its controls are skinned before the page first paints.
    if (message.Msg == WM_WINDOWPOSCHANGING && Form() != nullptr &&
        (reinterpret_cast<const WINDOWPOS*>(message.LParam)->flags & SWP_SHOWWINDOW) != 0)
        if (auto* page = dynamic_cast<TWinControl*>(Control())) Form()->PageShowing(*page);
    // The inherited handler runs first, and its result decides whether plain painting takes over.
    const bool inherited = TSkinControl::BeforeProc(message);
    if (!inherited || Mode() != smPlain) return inherited;
    switch (message.Msg) {
    case WM_PAINT:
    case WM_PRINT:
        PaintOnWMPaint(message);
        return false;
    case WM_ERASEBKGND: {
        RECT r{};
        GetClientRect(Handle(), &r);
        // The erase fills the whole client area with the skin's face brush and reports it as done;
        // with no skin data the background is left as it was.
        if (SkinData() != nullptr) FillRect(reinterpret_cast<HDC>(message.WParam), &r, SkinData()->FaceBrush());
        message.Result = 1;
        return false;
    }
    default:
        return inherited;
    }
}

void TSkinTabSheet::PaintControl(HDC dc, const TRect& rect) {
    if (SkinData() == nullptr) return;
    FillSolidRect(dc, rect, SkinData()->Description().Colours.ButtonFace);
    // Windowless children have no window of their own, so they are painted here over the face;
    // without this the face fill would hide the page's labels.
    if (auto* windowed = dynamic_cast<TWinControl*>(Control())) PaintWindowlessChildren(*windowed, dc);
}
