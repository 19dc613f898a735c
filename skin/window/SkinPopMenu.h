// One skinned popup-menu window ("#32768"): a window subclass that draws the menu's frame and
// background from the skin's MenuBackground element. The skin manager makes one when the CBT hook
// sees the window made (SkinManage.h) and drops it when the window is destroyed.
//
// Where the frame is painted depends on the system's menu window: one with a non-client area
// gets its frame in WM_NCPAINT (the whole image copied through a window DC limited to the update
// region); one without (Wine's, whose 3-pixel border is drawn by its own WM_PAINT) gets the
// image's 3-pixel border over its own, through the window DC, after the original WM_PAINT.
// Background holds the image at the window's size; the skinned menu items paint on it
// (TSkinManage::GetMenuBackground).
#pragma once

#include <functional>
#include <memory>

#include "framework/controls/WindowSubclass.h"
#include "framework/graphics/Bitmap.h"
#include "skin/window/SkinLiveness.h"

class TSkinData;

class TSkinPopMenu : public TObject {
public:
    TSkinPopMenu();
    ~TSkinPopMenu() override;
    String ClassName() const override { return L"TSkinPopMenu"; }

    // Subclasses window; the menu paints only while skinning says its maker skins. The manager
    // may drop the object while one of the window's messages runs: what the message does after
    // passing it on, it does only while the object lives.
    void Attach(HWND window, TSkinData* skin, HMENU menu, std::function<bool()> skinning);
    // Gives the window its procedure back (when attached) and empties Background.
    void Detach();
    bool Attached() const { return subclass_ != nullptr && subclass_->Attached(); }

    HWND Window() const { return window_; }
    TSkinData* SkinData() const { return skinData_; }
    HMENU MenuHandle = nullptr;
    // The MenuBackground element at the window's size; null until the first paint.
    TBitmap* Background() const { return background_.get(); }

    // The border the frame painting copies, in pixels.
    static constexpr int kFrameWidth = 3;

private:
    void MenuWndProc(TChainedMessage& message);
    void EraseBackground(TChainedMessage& message);
    void PaintFrame(TChainedMessage& message);
    void PaintOverOwnBorder(TChainedMessage& message);
    void Print(TChainedMessage& message);
    // Whether the skin has a MenuBackground image to draw.
    bool CanPaint() const;
    // Background := the element nine-sliced to the window's size; false when nothing was drawn.
    bool BuildBackground();

    HWND window_ = nullptr;
    TSkinData* skinData_ = nullptr;
    std::function<bool()> skinning_;
    std::unique_ptr<TBitmap> background_;
    std::unique_ptr<TWindowSubclass> subclass_;
    TLiveness alive_;
};
