/*
 * Subclasses one popup-menu window and paints its frame from the skin's MenuBackground element.
 * MenuWndProc always answers CM_SKINQUERY and passes everything else on while the skinning
 * callback is empty or false. Otherwise it routes erase, non-client paint, paint and print to
 * handlers. The painting handlers check CanPaint and then build Background at the window's size.
 * Background stays held after a paint for the menu items to draw on, and only Detach frees it.
 */
#include "skin/window/SkinPopMenu.h"

#include <utility>

#include "skin/window/SkinData.h"
#include "skin/window/SkinMessages.h"
#include "skin/drawing/SkinPrimitives.h"

namespace {

// The window's class and style decide the DC's attributes (the SDK headers leave it out).
constexpr DWORD kDcxUseStyle = 0x00010000;

TRect Margins(const TSkinElement& element) {
    return Rect(element.LeftWidth, element.TopHeight, element.RightWidth, element.BottomHeight);
}

// Copies the border of image (width pixels on each side) to dc at (0, 0).
void CopyBorder(HDC dc, TBitmap& image, int width) {
    HDC source = image.Canvas().Handle();
    const int w = image.Width(), h = image.Height();
    // Four strips are copied: top and bottom at full width, then left and right at full height, so
    // the corners are copied twice. For a 120x80 image and width 3, the bottom strip starts at row
    // 77.
    BitBlt(dc, 0, 0, w, width, source, 0, 0, SRCCOPY);
    BitBlt(dc, 0, h - width, w, width, source, 0, h - width, SRCCOPY);
    BitBlt(dc, 0, 0, width, h, source, 0, 0, SRCCOPY);
    BitBlt(dc, w - width, 0, width, h, source, w - width, 0, SRCCOPY);
}

}  // namespace

TSkinPopMenu::TSkinPopMenu() = default;

TSkinPopMenu::~TSkinPopMenu() { Detach(); }

void TSkinPopMenu::Attach(HWND window, TSkinData* skin, HMENU menu, std::function<bool()> skinning) {
    window_ = window;
    skinData_ = skin;
    skinning_ = std::move(skinning);
    MenuHandle = menu;
    subclass_ = std::make_unique<TWindowSubclass>(window, this, [this](TChainedMessage& message) { MenuWndProc(message); });
}

void TSkinPopMenu::Detach() {
    if (subclass_ == nullptr) return;
    subclass_.reset();
    background_.reset();
}

void TSkinPopMenu::MenuWndProc(TChainedMessage& message) {
    // Answered before the skinning check, so the window reads as skinned even while painting is
    // switched off.
    if (message.Msg == CM_SKINQUERY) {
        message.Result = 1;
        return;
    }
    if (!skinning_ || !skinning_()) {
        message.PassOn();
        return;
    }
    switch (message.Msg) {
    case WM_DESTROY:
        Detach();
        message.PassOn();
        break;
    case WM_ERASEBKGND:
        EraseBackground(message);
        break;
    case WM_NCPAINT:
        PaintFrame(message);
        break;
    case WM_PAINT:
        PaintOverOwnBorder(message);
        break;
    case WM_PRINT:
        Print(message);
        break;
    default:
        message.PassOn();
        break;
    }
}

void TSkinPopMenu::EraseBackground(TChainedMessage& message) {
    // Without the xoMenuBG option the original erases first. In either case the message reports
    // the background as erased.
    if (skinData_ == nullptr || !skinData_->Options().Contains(xoMenuBG)) message.PassOn();
    message.Result = 1;
}

bool TSkinPopMenu::CanPaint() const {
    if (skinData_ == nullptr || skinData_->SkinNotLoaded()) return false;
    const auto& element = skinData_->Description().MenuBackground;
    return element.has_value() && !skinData_->Elements().Images(*element).Bitmap.Empty();
}

bool TSkinPopMenu::BuildBackground() {
    RECT r{};
    if (!GetWindowRect(window_, &r)) return false;
    const TSkinElement& element = *skinData_->Description().MenuBackground;
    background_ = BuildSkinImage(Rect(0, 0, r.right - r.left, r.bottom - r.top),
                                 skinData_->Elements().Images(element).Bitmap, Margins(element), 1, 1,
                                 element.Tile == 1, false);
    return background_ != nullptr;
}

void TSkinPopMenu::PaintFrame(TChainedMessage& message) {
    if (!CanPaint()) {
        message.PassOn();
        return;
    }
    // The system takes the region given to GetDCEx: it gets a copy of the update region.
    DWORD flags = DCX_WINDOW | kDcxUseStyle;
    HRGN clip = nullptr;
    // A WParam of 1 stands for the whole window. A larger value is an update region, which is
    // copied so that the region handed to GetDCEx is this function's own.
    if (message.WParam > 1) {
        clip = CreateRectRgn(0, 0, 0, 0);
        if (clip != nullptr && CombineRgn(clip, reinterpret_cast<HRGN>(message.WParam), nullptr, RGN_COPY) != ERROR) {
            flags |= DCX_INTERSECTRGN;
        } else if (clip != nullptr) {
            // When the copy fails, painting goes on through an unclipped window DC.
            DeleteObject(clip);
            clip = nullptr;
        }
    }
    const UniqueWindowDC dc(GetDCEx(window_, clip, flags), ReleaseWindowDC{window_});
    if (dc && BuildBackground()) {
        CopyBorder(dc.get(), *background_, kFrameWidth);
        BitBlt(dc.get(), 0, 0, background_->Width(), background_->Height(), background_->Canvas().Handle(), 0, 0,
               SRCCOPY);
    }
    // Result is 0 whether or not anything was drawn, so the original frame is not painted once
    // CanPaint holds.
    message.Result = 0;
}

void TSkinPopMenu::PaintOverOwnBorder(TChainedMessage& message) {
    RECT window{}, client{};
    GetWindowRect(window_, &window);
    GetClientRect(window_, &client);
    // A window rectangle the same size as the client rectangle means there is no non-client area,
    // so the menu draws its own border in WM_PAINT.
    const bool ownBorder = window.right - window.left == client.right && window.bottom - window.top == client.bottom;
    if (!ownBorder || !CanPaint()) {
        message.PassOn();
        return;
    }
    // Built first: the items painted by the original find it.
    BuildBackground();
    const TLivenessToken alive = alive_.Token();
    message.PassOn();
    // The original paint may lead the manager to drop this object, so the token decides whether
    // members may still be touched.
    if (!alive || background_ == nullptr) return;
    const UniqueWindowDC dc = WindowDC(window_);
    if (dc) CopyBorder(dc.get(), *background_, kFrameWidth);
}

void TSkinPopMenu::Print(TChainedMessage& message) {
    HDC dc = reinterpret_cast<HDC>(message.WParam);
    if (!CanPaint() || dc == nullptr || !BuildBackground()) {
        message.PassOn();
        return;
    }
    BitBlt(dc, 0, 0, background_->Width(), background_->Height(), background_->Canvas().Handle(), 0, 0, SRCCOPY);
    const int oldMode = SetBkMode(dc, TRANSPARENT);
    // Clips to the inside of the 3-pixel border, so the original printing draws only over the
    // background inside it. On a 120x80 menu this is 3,3 to 117,77.
    const UniqueRegion inner(CreateRectRgn(kFrameWidth, kFrameWidth, background_->Width() - kFrameWidth,
                                           background_->Height() - kFrameWidth));
    SelectClipRgn(dc, inner.get());
    message.PassOn();
    SelectClipRgn(dc, nullptr);
    SetBkMode(dc, oldMode);
}
