// The tab skins. TSkinTab paints a tab control (a page control, or a bare system tab control)
// whole: its row of tabs from the skin's Tabs strip (frame 2 for the focused tab, 1 for the
// others) and the frame around its pages from the Tabs border image or the skin's TabPane. Tabs
// on any side are drawn by one path: the row is drawn lying as if on top, then flipped (bottom)
// or turned (left, right), and the images are flipped or turned to match.
//
// A page control with Tag 7777 and its tabs on top gets a close box on every tab. A click on one
// asks the skinned window first (CM_SKINTABCLOSE, wParam the tab control, lParam the tab); an
// answer of 0 frees that tab's page, once the click has been dealt with. The boxes are forgotten
// with the page, so a second click queued behind the first closes nothing before the next paint.
//
// TSkinTabBtn paints a page control drawn as buttons from the skin's button strip;
// TSkinTabSheet gives the pages the skin's face behind their labels.
//
// Two skins serve controls of other libraries, through the properties they publish by name.
// TSkinTab31 paints a tab set (tabs hanging below a line: Tabs, TabIndex, StartMargin,
// EndMargin, FirstIndex) from the flipped tab strip, only the tabs that fit whole. TSkinAdvPage
// hands a page control that draws its own tabs the skin's tab faces as its TabBackGround and
// TabBackGroundActive bitmaps.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "framework/graphics/Bitmap.h"
#include "skin/SkinControl.h"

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

class TSkinTab31 : public TSkinControl {
    FV_CLASS(TSkinTab31, TSkinControl)
public:
    explicit TSkinTab31(TComponent* owner);
    ~TSkinTab31() override;

    // Joins the tab set's window procedure (not its WindowProc) and copies the tab image.
    void InitControl(TSkinControlList* form, TSkinData* skinData, bool useSkinColor, TCanvas* canvas) override;
    bool BeforeProc(TChainedMessage& message) override;
    void PaintControl(HDC dc, const TRect& rect) override;
    void SkinChanged() override;

    std::unique_ptr<TBitmap> TabImage;  // the Tabs strip upside down

private:
    void PrepareImage();
};

// The kind of page control that takes tab faces as bitmap properties.
constexpr int kSkinAdvancedPageKind = 4;

class TSkinAdvPage : public TSkinControl {
    FV_CLASS(TSkinAdvPage, TSkinControl)
public:
    explicit TSkinAdvPage(TComponent* owner) : TSkinControl(owner) {}

    void InitControl(TSkinControlList* form, TSkinData* skinData, bool useSkinColor, TCanvas* canvas) override;
    // Empties both tab backgrounds again.
    void RestoreControl() override;
    void SkinChanged() override;
    // Paints nothing: looks for the control's up-down child only.
    void PaintControl(HDC dc, const TRect& rect) override;
    // As TSkinTab's.
    bool AttachUpDown();

    int PageKind = 0;  // set by the creator
    TSkinUpDown* UpDown = nullptr;

protected:
    void Notification(TComponent* component, TOperation operation) override;
    // The old window's up-down went with it; the next paint finds the new one.
    void WindowRecreated() override;

private:
    void ApplyTabBackgrounds();
};

class TSkinTabBtn : public TSkinTab {
    FV_CLASS(TSkinTabBtn, TSkinTab)
public:
    explicit TSkinTabBtn(TComponent* owner) : TSkinTab(owner) {}

    bool BeforeProc(TChainedMessage& message) override;
    void PaintControl(HDC dc, const TRect& rect) override;
};

class TSkinTabSheet : public TSkinControl {
    FV_CLASS(TSkinTabSheet, TSkinControl)
public:
    explicit TSkinTabSheet(TComponent* owner) : TSkinControl(owner) {}

    bool BeforeProc(TChainedMessage& message) override;
    void PaintControl(HDC dc, const TRect& rect) override;
};
