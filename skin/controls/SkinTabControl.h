// TSkinTab paints a tab control (a page control, or a bare system tab control) whole: its row
// of tabs from the skin's Tabs strip (frame 2 for the focused tab, 1 for the others) and the
// frame around its pages from the Tabs border image or the skin's TabPane. Tabs on any side are
// drawn by one path: the row is drawn lying as if on top, then flipped (bottom) or turned (left,
// right), and the images are flipped or turned to match.
//
// A page control with Tag 7777 and its tabs on top gets a close box on every tab. A click on one
// asks the skinned window first (CM_SKINTABCLOSE, wParam the tab control, lParam the tab); an
// answer of 0 frees that tab's page, once the click has been dealt with. The boxes are forgotten
// with the page, so a second click queued behind the first closes nothing before the next paint.
//
// The other tab skins (SkinTabButtons.h, SkinTabSet.h, SkinAdvancedPages.h) share the helpers
// at the end.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "framework/graphics/Bitmap.h"
#include "skin/controls/SkinControl.h"

class TSkinUpDown;

// Orientation: which side the tabs are on.
constexpr Byte kSkinTabsTop = 0;
constexpr Byte kSkinTabsBottom = 1;
constexpr Byte kSkinTabsLeft = 2;
constexpr Byte kSkinTabsRight = 3;

// The tag that gives a page control's tabs close boxes.
constexpr int kSkinTabCloseTag = 7777;

// The side the tabs of a tab control with this window style are on.
Byte SkinTabOrientation(LONG_PTR style);

class TSkinTab : public TSkinControl {
    FV_CLASS(TSkinTab, TSkinControl)
public:
    explicit TSkinTab(TComponent* owner);
    ~TSkinTab() override;

    void InitControl(TSkinControlList* form, TSkinData* skinData, bool useSkinColor, TCanvas* canvas) override;
    void InitHandle(HWND handle, TSkinData* skinData, TSkinControlList* form, TCanvas* canvas) override;
    bool BeforeProc(TChainedMessage& message) override;
    void PaintControl(HDC dc, const TRect& rect) override;
    void SkinChanged() override;

    // Copies the skin's tab and pane images, turned to the tabs' side.
    void PrepareImages();
    // Whether the tab control has an up-down child (a row of tabs too long for it) that is
    // visible; the child gets its skin the first time it is found.
    bool AttachUpDown();
    // A click at point (control coordinates): on a close box, asks the skinned window and, on an
    // answer of 0, frees the page; true when a close box was hit.
    bool HitCloseBox(TPoint point);

    Byte Orientation = kSkinTabsTop;
    std::unique_ptr<TBitmap> TabImage, PaneImage, StripBitmap;
    bool CloseBoxes = false;
    std::vector<TRect> CloseRects;  // one per tab, control coordinates; empty until painted
    TSkinUpDown* UpDown = nullptr;  // the up-down child's skin; null until found (and once freed)

protected:
    void Notification(TComponent* component, TOperation operation) override;
    // The new window's orientation and up-down (a page control is made again when its tabs move).
    void WindowRecreated() override;
    // The display area inflated by 4 and moved one pixel away from the tabs.
    TRect PaneRect(const TRect& rect) const;
    // Text and image index of a tab; false when the control has no such tab.
    bool ReadTab(int index, String& text, int& image) const;
    // The canvas font of StripBitmap: the control's, else the window's WM_GETFONT.
    void SelectStripFont();
    // Walks the first count tabs the control can tell of: drawFace paints one (its index, its
    // rectangle as the control reports it, whether it has the focus) and returns where its image
    // and text go on canvas.
    void DrawTabs(TCanvas& canvas, int count, const std::function<TRect(int, const RECT&, bool)>& drawFace);

private:
    TRect margins_, paneMargins_;  // the Tabs and pane margins, turned with their images
    void DrawTabRow(const TRect& rect, const TRect& strip);
    void DrawCloseBox(HDC dc, const TRect& tab);
    void FreePageOfTab(int index);
};

// The margins of an element's image.
TRect ElementMargins(const TSkinElement& element);
// The margins of an image after it was flipped or turned for the tabs' side: the edge that lay
// toward the tabs still does.
TRect TurnedMargins(const TRect& m, Byte orientation);
// A 24-bit copy of source (an empty bitmap for an empty one).
std::unique_ptr<TBitmap> CopyTo24Bit(TBitmap& source);
// Whether window has a visible up-down child; the child gets its skin (in skin) when it has none.
bool AttachUpDownChild(HWND window, TSkinUpDown*& skin, TComponent* owner, TSkinControl& watcher);
