// The frame a skinned window gets (TSkinForm owns one): its sizes, the border pieces, the title
// bar with its caption and title-bar buttons, the menu strip, painted from SkinFrameLayout's
// decisions; the window's icon as the title bar shows it; the window's region, cut to the border
// pieces' opaque pixels; and the frame's hot object, the one title-bar button or menu-bar item
// that is hot or pressed (SkinNCObject.h). What a button does when released stays with the window.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "framework/graphics/GdiHandles.h"
#include "framework/rtl/WinApi.h"
#include "skin/model/SkinFrameLayout.h"
#include "skin/window/SkinNCObject.h"

class TBitmap;
class TCanvas;
class TSkinForm;

class TSkinFormFrame {
public:
    // Not copyable: it owns its buttons and bitmaps.
    explicit TSkinFormFrame(TSkinForm& form);
    ~TSkinFormFrame();

    // ---- sizes ----
    // The four frame sizes from the skin's border pieces (none for a frameless window), and one
    // title-bar button object per button the skin defines.
    void UpdateMetrics();
    const TSkinFrameMetrics& Metrics() const { return metrics_; }
    // The menu strip's height below the caption (0 without one).
    int MenuBarHeight() const { return menuBarHeight_; }
    void SetMenuBarHeight(int height) { menuBarHeight_ = height; }
    // The system caption font.
    HFONT CaptionFont() const { return captionFont_.get(); }
    // A screen point in frame coordinates (a minimized window's frame is its title bar).
    POINT ScreenToFrame(POINT point) const;

    // ---- painting ----
    // Paints the frame into dc, or into the window's own DC when dc is null: the side and bottom
    // pieces, the title bar, and the menu strip in the face colour. A minimized window shows its
    // title bar only. The hot object is forgotten.
    void Paint(HDC dc);
    // One button in a new state, on the window's DC.
    void PaintSysButton(TWinSysButton& button, int state);
    // The caption text's rectangle at the last painting (frame coordinates).
    const TRect& CaptionTextRect() const { return captionTextRect_; }
    // The window's rectangle now, kept as the one the frame was last painted at.
    RECT RecordWindowRect();
    // The window's rectangle at the last painting (or RecordWindowRect).
    const RECT& PaintedWindowRect() const { return paintedWindowRect_; }
    // The window's small icon (its big one at the small size when it has no small one, its
    // class's when it was given none).
    void LoadWindowIcon();

    // ---- the title-bar buttons and the hot object ----
    // Frees the title-bar button objects (the skin is about to change); the hot object goes too.
    void ClearSysButtons();
    std::size_t SysButtonCount() const { return sysButtons_.size(); }
    TWinSysButton& SysButton(std::size_t index) { return *sysButtons_[index]; }
    // The first visible button that acts and contains point (frame coordinates), or null.
    TWinSysButton* SysButtonAt(TPoint point) const;
    // The title-bar button, else the menu-bar item, at point (frame coordinates); null for none.
    TNCObject* ObjectAt(TPoint point) const;
    // The hot or pressed object, null when none. The objects themselves take turns in it
    // (TNCObject::MouseEnter and the others).
    TNCObject* HotObject() const { return hotObject_; }
    // An object about to be freed is the hot one no more.
    void ForgetHotObject(const TNCObject& object);
    // None is hot any more; the object is left as it looks (the frame is about to change).
    void ForgetHotObject() { hotObject_ = nullptr; }
    // The hot object, if any, leaves (normal again) and none is hot.
    void LeaveHotObject();

    // ---- the region ----
    // Cuts the window to the border pieces' opaque pixels (again only when its size changed).
    void UpdateRegion();
    // Gives the window its rectangle back when the region is the frame's.
    void ClearRegion();
    // Gives the window its rectangle back whoever cut it, and repaints it (skinning ends).
    void DropRegion();
    bool OwnsRegion() const { return ownsRegion_; }

    static constexpr const wchar_t* CaptionPrefix = L"  ";
    static constexpr const wchar_t* CaptionSuffix = L" ";

private:
    friend class TNCObject;  // the objects take turns as the hot one
    void SetHotObject(TNCObject* object) { hotObject_ = object; }
    void PaintTitleBar(HDC dc);
    // The caption text and its backing in title (frame coordinates); sets CaptionTextRect.
    void PaintCaption(TCanvas& canvas, const TRect& title);
    // One border piece rendered opaque to rect: frame 1 while active, 2 when not.
    void PaintBorder(TSkinBorderPiece piece, const TRect& rect, HDC dc);
    // Decides which title-bar buttons show and where, and the caption clip.
    void LayoutSysButtons();
    // Whether button index shows now (also decides whether it is enabled).
    bool IsSysButtonVisible(std::size_t index);
    // The buttons onto the title bar's bitmap as a repaint shows them: frame 1, or 4 while inactive.
    void PaintSysButtons(TBitmap& title);
    void DrawWindowIcon(HDC dc, const TRect& rect);
    TSysButtonFacts ButtonFacts() const;
    UniqueRegion PieceRegion(TSkinBorderPiece piece, const TRect& area);
    static UniqueFont MakeCaptionFont();

    TSkinForm& form_;
    UniqueFont captionFont_;
    TSkinFrameMetrics metrics_;
    int menuBarHeight_ = 0;
    std::vector<std::unique_ptr<TWinSysButton>> sysButtons_;
    TNCObject* hotObject_ = nullptr;
    HICON iconHandle_ = nullptr;  // the window's, not owned
    UniqueIcon smallIcon_;        // a copy of it at the small-icon size
    int iconSize_ = 16;
    std::unique_ptr<TBitmap> iconBitmap_;
    std::unique_ptr<TBitmap> titleBitmap_;
    TRect captionTextRect_;
    int captionClip_ = 0;
    RECT paintedWindowRect_{};
    int paintedWidth_ = 0, paintedHeight_ = 0;
    bool ownsRegion_ = false;
    int regionWidth_ = 0, regionHeight_ = 0;
};
