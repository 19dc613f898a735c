/*
 * Implements the base control skin, which stands in front of one control's window and repaints it
 * from the current skin. InitControl joins a framework control through a TWindowProcLink, and
 * InitHandle joins a bare window through a TWindowSubclass. Either way, each message runs
 * NewWndProc, then BeforeProc, then the control (CallOldProc), then AfterProc, and AfterProc's
 * WM_PAINT hands the DC to the descendant's PaintControl. The attach saves the control's Color and
 * ParentBackground (colorApplied_, savedColor_, hadParentBackground_); WM_NCDESTROY gives them
 * back and TakeNewWindow applies them again to a recreated window. The rest are free helpers for
 * frames, text and glyphs, and by-name access to published properties through their description
 * text.
 */
#include "skin/controls/SkinControl.h"

#include <algorithm>
#include <optional>

#include "framework/classes/Description.h"
#include "framework/classes/PropertyAccess.h"
#include "framework/controls/ControlsScope.h"
#include "framework/controls/WindowCreatedSubscription.h"
#include "framework/graphics/Colors.h"
#include "framework/graphics/GdiHandles.h"
#include "framework/graphics/ImageList.h"
#include "framework/rtl/StringUtils.h"
#include "skin/window/SkinData.h"
#include "skin/window/SkinMessages.h"
#include "skin/drawing/SkinPrimitives.h"
#include "skin/window/SkinSupport.h"

namespace {

// Colour key passed to each TransparentBlit in this file: pixels of this value in a skin image are
// left out of the copy.
constexpr TColor kMagenta = 0xFF00FF;

// Strict comparisons, so a zero-width or zero-height rectangle does not count as inverted;
// StretchedFrame also tests IsEmpty for that case.
bool Inverted(const TRect& r) { return r.Right < r.Left || r.Bottom < r.Top; }

TRect ToRect(const RECT& r) { return Rect(r.left, r.top, r.right, r.bottom); }
RECT ToRECT(const TRect& r) { return RECT{r.Left, r.Top, r.Right, r.Bottom}; }

// A canvas's Handle() binds its DC but selects none of its objects: text drawn straight on the DC
// gets the canvas's font and font colour for the drawing, and the DC its previous font back.
class TCanvasFont {
public:
    TCanvasFont(TCanvas& canvas, HDC dc) : selected_(dc, canvas.Font().Handle()) {
        SetTextColor(dc, ColorToRGB(canvas.Font().Color()));
    }

private:
    SelectionGuard selected_;
};

// Text as the skins draw it: no background, the plain style, the shadow colour when disabled, the
// canvas font on the canvas's DC while this lives.
class TPlainText {
public:
    // dc_ is declared before font_, so Prepare has already set the disabled shadow colour when
    // TCanvasFont reads the canvas font colour for SetTextColor.
    TPlainText(TCanvas& canvas, bool enabled) : dc_(Prepare(canvas, enabled)), font_(canvas, dc_) {}
    HDC Dc() const { return dc_; }

private:
    // These changes stay on the canvas after the TPlainText ends: brush clear, font style empty
    // and, when disabled, font colour clBtnShadow.
    static HDC Prepare(TCanvas& canvas, bool enabled) {
        canvas.Brush().SetStyle(bsClear);
        canvas.Font().SetStyle({});
        if (!enabled) canvas.Font().SetColor(clBtnShadow);
        return canvas.Handle();
    }
    HDC dc_;
    TCanvasFont font_;
};

// Painting is the control's own business: whatever a skin raises while drawing, the control
// stays usable and the message goes on.
template <class F>
void PaintSilently(F&& paint) {
    // catch (...) takes every exception type, not only Exception.
    try {
        paint();
    } catch (...) {  // a skin never stops a paint
    }
}

// Frame n (from 1) of count side-by-side frames of bitmap, stretched into a new bitmap of rect's size.
std::unique_ptr<TBitmap> StretchedFrame(const TRect& rect, int frameCount, int frameNumber, TBitmap& bitmap) {
    // Example: a 90-pixel strip with frameCount 3 gives frameWidth 30, and frame 2 is copied from
    // source x 30 to 60. A frameCount of 0 or less counts as 1.
    if (Inverted(rect) || rect.IsEmpty() || bitmap.Empty()) return nullptr;
    const int count = std::max(frameCount, 1);
    if (frameNumber < 1 || frameNumber > count) return nullptr;
    const int frameWidth = bitmap.Width() / count;
    // The bitmap can be narrower than count, e.g. width 2 with 3 frames gives frameWidth 0, and
    // then nothing is returned.
    if (frameWidth <= 0) return nullptr;
    auto image = std::make_unique<TBitmap>(rect.Width(), rect.Height());
    HDC target = image->Canvas().Handle();
    // COLORONCOLOR drops pixels rather than blending them, so key-coloured pixels keep their exact
    // value through the stretch and stay transparent.
    SetStretchBltMode(target, COLORONCOLOR);
    StretchBlt(target, 0, 0, rect.Width(), rect.Height(), bitmap.Canvas().Handle(), (frameNumber - 1) * frameWidth, 0,
               frameWidth, bitmap.Height(), SRCCOPY);
    return image;
}

const TPropInfo* PublishedInfo(TObject* object, const String& name) {
    auto* persistent = dynamic_cast<TPersistent*>(object);
    // A null object fails the dynamic_cast and gets null. Dotted paths such as a sub-object's
    // property are refused; only a direct published property of a TPersistent is looked up.
    if (persistent == nullptr || name.empty() || name.find(L'.') != String::npos) return nullptr;
    return FindPropInfo(persistent->ClassType(), name);
}

// The property's value as its description would hold it; nothing when it has none.
std::optional<TValue> ReadValue(TObject* object, const String& name) {
    try {
        // Reads the property as text, then parses it as a description value. An Exception from
        // either step means no value; other exception types pass through.
        return ParseDescriptionValue(GetPropValue(object, name), name);
    } catch (const Exception&) {
        return std::nullopt;
    }
}

}  // namespace

TSkinControl::TSkinControl(TComponent* owner) : TComponent(owner) {}

TSkinControl::~TSkinControl() = default;

// Order matters: the liveness ends first so any NewWndProc still on the stack stops touching
// members, then the recreation subscription goes, then the message hooks are removed, and only
// then does the skin leave its list, while the object is still whole.
void TSkinControl::BeforeDestruction() {
    alive_.End();
    windowCreated_.reset();
    if (link_) link_->Remove();
    link_.reset();
    if (subclass_) subclass_->Remove();
    subclass_.reset();
    if (form_ != nullptr) form_->RemoveSkinControl(this);
    form_ = nullptr;
    TComponent::BeforeDestruction();
}

// The subscription ends before the free is scheduled, so a window recreated meanwhile reaches no
// skin that is waiting to be deleted. Without a current controls scope, the skin is deleted at
// once.
void TSkinControl::Release() {
    windowCreated_.reset();
    if (TControlsScope* scope = TControlsScope::Current()) scope->FreeAfterDispatch(this);
    else delete this;
}

void TSkinControl::InitControl(TSkinControlList* form, TSkinData* skinData, bool useSkinColor, TCanvas* canvas) {
    // A skin already attached by either Init does nothing here.
    if (initialized_ || link_ || subclass_) return;
    // The owner must be a TControl; otherwise the skin stays unattached with its state unchanged.
    auto* control = dynamic_cast<TControl*>(Owner());
    if (control == nullptr) return;
    colorApplied_ = useSkinColor;
    auto* windowed = dynamic_cast<TWinControl*>(control);
    // A windowless control keeps whatever handle_ already holds (null unless a descendant set it).
    Bind(skinData, canvas, control, windowed != nullptr ? windowed->Handle() : handle_);
    unicode_ = handle_ != nullptr && IsWindowUnicode(handle_) != FALSE;
    link_ = std::make_unique<TWindowProcLink>(*control, [this](TChainedMessage& message) { NewWndProc(message); });
    Enlist(form);
    // SaveControlColor switches ParentBackground off before it reads the colour, and then the
    // skin's button face replaces it.
    if (colorApplied_) {
        SaveControlColor();
        if (skinData_ != nullptr) control_->SetColor(skinData_->Description().Colours.ButtonFace);
    }
    // hadParentBackground_ can only be set by SaveControlColor above. When it is set, it
    // overwrites the mode the maker gave with value 1.
    if (hadParentBackground_) mode_ = smOwnBackground;
    control_->Invalidate();
    MarkAttached();
    // Runs last, once the skin is attached, so only a fully joined skin follows later windows.
    FollowWindow();
}

void TSkinControl::FollowWindow() {
    // Subscribes once, and only for a windowed control while a controls scope is current;
    // otherwise a recreated window is not followed.
    if (windowCreated_ || dynamic_cast<TWinControl*>(control_) == nullptr || TControlsScope::Current() == nullptr) return;
    // The skin is the control's (or goes with it): Control outlives the subscription.
    windowCreated_ = std::make_unique<TWindowCreatedSubscription>(this, [this](TWinControl* control) {
        // The subscription reports windows made for any control, so only this skin's own control
        // triggers the takeover.
        if (control == control_) WindowRecreated();
    });
}

void TSkinControl::WindowRecreated() {
    TakeNewWindow();
    Redraw();
}

void TSkinControl::TakeNewWindow() {
    auto* windowed = dynamic_cast<TWinControl*>(control_);
    // Nothing happens until the windowed control has a handle.
    if (windowed == nullptr || !windowed->HandleAllocated()) return;
    handle_ = windowed->HandleIfAllocated();
    unicode_ = IsWindowUnicode(handle_) != FALSE;
    // The old window's subclass ended with it; a WindowProc link stays with the control.
    if (subclass_) SubclassHandle();
    // A skin switched off (CM_SKINENABLE) saw no WM_NCDESTROY and gave nothing back.
    if (state_ != TSkinControlState::Destroyed) return;
    // WM_NCDESTROY gave the colour back, so the attach's colour work is done again on the new
    // window and the skin is switched back on.
    if (colorApplied_) {
        SaveControlColor();
        if (skinData_ != nullptr) control_->SetColor(skinData_->Description().Colours.ButtonFace);
    }
    active_ = true;
    state_ = TSkinControlState::Attached;
}

// The free notification is removed first, so the child's destruction no longer notifies this skin.
void TSkinControl::ReleaseChildSkin(TSkinControl* child) {
    if (child == nullptr) return;
    RemoveFreeNotification(child);
    if (child->form_ != nullptr) child->form_->RemoveSkinControl(child);
    child->ReleaseDelisted();
}

void TSkinControl::ReleaseDelisted() {
    // form_ is cleared before the free so BeforeDestruction does not ask a list that already
    // dropped this skin to remove it.
    form_ = nullptr;
    Release();
}

void TSkinControl::Bind(TSkinData* skinData, TCanvas* canvas, TControl* control, HWND handle) {
    skinData_ = skinData;
    canvas_ = canvas;
    control_ = control;
    handle_ = handle;
}

void TSkinControl::Enlist(TSkinControlList* form) {
    form_ = form;
    if (form_ != nullptr) form_->AddSkinControl(this);
}

// The Init guards also test link_ and subclass_, so a skin that has a hook but is not yet marked
// attached is still refused a second Init.
void TSkinControl::MarkAttached() {
    initialized_ = true;
    state_ = TSkinControlState::Attached;
}

void TSkinControl::SaveColor(TColor color) {
    savedColor_ = color;
    colorApplied_ = true;
}

void TSkinControl::SaveControlColor() {
    colorApplied_ = true;
    SwitchParentBackground(true);
    savedColor_ = control_->Color();
}

void TSkinControl::SetMouseFlag(Byte flag, bool on) {
    // The cast is needed because | and & promote to int. Example: flags 3 with kSkinMouseDown
    // turned off gives 3 & ~2 = 1.
    mouseFlags_ = static_cast<Byte>(on ? mouseFlags_ | flag : mouseFlags_ & ~flag);
}

void TSkinControl::LinkWindowProc(TControl& control) {
    // Shares link_ with InitControl, so a skin joined that way cannot link an overlay as well.
    if (link_ || subclass_) return;
    link_ = std::make_unique<TWindowProcLink>(control, [this](TChainedMessage& message) { NewWndProc(message); });
}

void TSkinControl::UnlinkWindowProc() {
    // link_ is kept after Remove, so a later LinkWindowProc still does nothing.
    if (link_) link_->Remove();
}

void TSkinControl::InitHandle(HWND handle, TSkinData* skinData, TSkinControlList* form, TCanvas* canvas) {
    if (initialized_ || link_ || subclass_) return;
    skinData_ = skinData;
    canvas_ = canvas;
    handle_ = handle;
    // A bare window counts as enabled, and its mode is reset to smPlain whatever the maker set.
    enabled_ = true;
    mode_ = smPlain;
    Enlist(form);
    unicode_ = IsWindowUnicode(handle_) != FALSE;
    // The text is read once at attach; later changes are seen only through SetText.
    text_ = GetWindowTextWide(handle_);
    SubclassHandle();
    InvalidateRect(handle_, nullptr, TRUE);
    MarkAttached();
    // A framework control joined by its window (a tab set) gets its new window joined too.
    FollowWindow();
}

void TSkinControl::SubclassHandle() {
    // The old subclass is removed before the new one is made, so the skin never sits twice in a
    // window's chain.
    if (subclass_) subclass_->Remove();
    subclass_ = std::make_unique<TWindowSubclass>(handle_, this, [this](TChainedMessage& message) { NewWndProc(message); });
}

void TSkinControl::RestoreControl() {
    // Nothing was saved unless the attach applied colours to a framework control.
    if (!colorApplied_ || control_ == nullptr) return;
    // ParentBackground is switched back on only if the attach switched it off.
    SwitchParentBackground(false);
    control_->SetColor(savedColor_);
}

void TSkinControl::SkinChanged() {
    // The face colour is pushed again only when the attach applied colours; otherwise the control
    // keeps its own.
    if (colorApplied_ && control_ != nullptr && skinData_ != nullptr)
        control_->SetColor(skinData_->Description().Colours.ButtonFace);
    Redraw();
}

void TSkinControl::NewWndProc(TChainedMessage& message) {
    // Handled before the active_ test so that a switched-off skin can be switched back on. A
    // WParam above zero means on, and the message is not passed to the control.
    if (message.Msg == CM_SKINENABLE) {
        active_ = message.WParam > 0;
        if (active_) Redraw();
        return;
    }
    // While off, WM_NCDESTROY also passes untouched, so state_ does not become Destroyed;
    // TakeNewWindow relies on this.
    if (!active_) {
        CallOldProc(message);
        return;
    }
    // The token is taken before any handling. If BeforeProc or the control frees the skin, the
    // token tests false and no member is used afterwards.
    const TLivenessToken alive = alive_.Token();
    if (!BeforeProc(message) || !alive) return;
    CallOldProc(message);
    if (alive) AfterProc(message);
}

void TSkinControl::CallOldProc(TChainedMessage& message) { message.PassOn(); }

bool TSkinControl::BeforeProc(TChainedMessage& message) {
    switch (message.Msg) {
    case WM_NCDESTROY:
        // The control destroys its window first; the colours are restored after that.
        CallOldProc(message);
        active_ = false;
        state_ = TSkinControlState::Destroyed;
        RestoreControl();
        // Returning false keeps NewWndProc from passing the message a second time or running
        // AfterProc on a dead window.
        return false;
    case CM_SKINQUERY:
        // Result 1 tells the sender that a skin stands in front of this window; the control never
        // sees the query.
        message.Result = 1;
        return false;
    default:
        return true;
    }
}

void TSkinControl::AfterProc(TChainedMessage& message) {
    switch (message.Msg) {
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
    case WM_ENABLE:
    case WM_SETTEXT:
    case CM_ENABLEDCHANGED:
        Redraw();
        break;
    case WM_PAINT:
        // The control has painted already, so the skin paints over it, into the DC from WParam or,
        // when that is 0, the window DC.
        PaintWindow(reinterpret_cast<HDC>(message.WParam));
        break;
    case CM_SKINENABLE:
        active_ = message.WParam > 0;
        break;
    default:
        break;
    }
}

void TSkinControl::PaintWindow(HDC dc) {
    RECT r;
    if (handle_ == nullptr || !GetWindowRect(handle_, &r)) return;
    // Uses the whole window, non-client area included, moved to the origin. Example: a window at
    // (100,50)-(180,75) gives 0,0,80,25.
    const TRect rect = Rect(0, 0, r.right - r.left, r.bottom - r.top);
    PaintSilently([&] {
        if (dc != nullptr) {
            PaintControl(dc, rect);
        } else {
            // The window DC covers the non-client area too, which matches the rectangle above.
            const UniqueWindowDC windowDC = WindowDC(handle_);
            if (windowDC) PaintControl(windowDC.get(), rect);
        }
    });
}

void TSkinControl::PaintControl(HDC, const TRect&) {}

void TSkinControl::Redraw() {
    // An overlay is only invalidated, so it repaints later; the control's own window is not
    // touched.
    if (overlay_ != nullptr) {
        overlay_->Invalidate();
        return;
    }
    if (handle_ == nullptr) return;
    InvalidateRect(handle_, nullptr, TRUE);
    // UpdateWindow sends WM_PAINT at once instead of waiting for the queue.
    UpdateWindow(handle_);
}

void TSkinControl::SwitchParentBackground(bool value) {
    if (control_ == nullptr) return;
    // With the skin option xoParentBackGround, ParentBackground is never changed, so
    // hadParentBackground_ stays false.
    if (skinData_ != nullptr && skinData_->Options().Contains(xoParentBackGround)) return;
    const TPropInfo* info = PublishedInfo(control_, L"ParentBackground");
    if (info == nullptr) return;
    if (value) {
        // Acts only when the property is currently True, compared as identifier text without
        // regard to case.
        if (SameText(GetEnumPropByName(control_, L"ParentBackground"), L"True")) {
            hadParentBackground_ = true;
            SetPropByName(control_, L"ParentBackground", L"False");
        }
    } else if (hadParentBackground_) {
        // hadParentBackground_ is not cleared, so each later restore sets True again.
        SetPropByName(control_, L"ParentBackground", L"True");
    }
}

TColor TSkinControl::GetParentColor(TColor fallback) const {
    if (control_ == nullptr || control_->Parent() == nullptr) return fallback;
    const TPropInfo* info = PublishedInfo(control_->Parent(), L"Color");
    // Only an Integer or Color published Color counts; any other kind falls back.
    if (info == nullptr || (info->Kind != TTypeKind::Integer && info->Kind != TTypeKind::Color)) return fallback;
    return static_cast<TColor>(GetOrdPropByName(control_->Parent(), L"Color"));
}

void TSkinControl::FillFace(HDC dc, const TRect& rect) const {
    // Without skin data, the system button face is used.
    FillSolidRect(dc, rect, skinData_ != nullptr ? skinData_->Description().Colours.ButtonFace : clBtnFace);
}

void TSkinControl::FillParentColor(HDC dc, const TRect& rect) const {
    FillSolidRect(dc, rect, GetParentColor(skinData_ != nullptr ? skinData_->Description().Colours.ButtonFace : clBtnFace));
}

LONG_PTR TSkinControl::GetWindowLongAW(HWND window, int index) const {
    // Chooses the A or W call by this skin's window, whatever window is passed.
    return unicode_ ? GetWindowLongPtrW(window, index) : GetWindowLongPtrA(window, index);
}

void TSkinControl::DrawTextFocusRect(HDC dc, UINT flags, const TRect& rect) const {
    if (Inverted(rect)) return;
    RECT measured = ToRECT(rect);
    // DT_CALCRECT only measures; it keeps the left and top and sets the width and height of text_.
    DrawTextWide(dc, text_, measured, flags | DT_CALCRECT | DT_NOCLIP);
    TRect r = ToRect(measured);
    const int dx = rect.Width() - r.Width();
    const int dy = rect.Height() - r.Height();
    // Example: rect 0,0,100,20 with text 40x14 gives dx 60 and dy 6. Centred, the text box is 30,2
    // to 70,16, and the focus rect 28,1 to 72,17 after clamping to rect.
    if (flags & DT_CENTER) {
        r = Bounds(r.Left + dx / 2, r.Top + dy / 2 - 1, r.Width(), r.Height());
    } else if (flags & DT_RIGHT) {
        r = Bounds(r.Left + dx, r.Top, r.Width(), r.Height());
    }
    RECT focus{std::max(r.Left - 2, rect.Left), std::max(r.Top - 1, rect.Top), std::min(r.Right + 2, rect.Right),
               std::min(r.Bottom + 1, rect.Bottom)};
    DrawFocusRect(dc, &focus);
}

void TSkinControl::ForwardMouseDown(const TMessage& message) {
    if (control_ == nullptr) return;
    TPoint p{message.XPos(), message.YPos()};
    // Mouse positions in a message are 16-bit; past 0x8000 pixels they can wrap, so the cursor's
    // screen position converted to client coordinates is used instead.
    if (control_->Width() > 0x8000 || control_->Height() > 0x8000) {
        POINT cursor{};
        GetCursorPos(&cursor);
        p = control_->ScreenToClient(TPoint{cursor.x, cursor.y});
    }
    control_->MouseDown(mbLeft, MouseShiftState(message.WParam), p.X, p.Y);
}

bool TSkinControl::PaintAllOf(TMessage& message) {
    if (message.Msg == WM_PAINT) PaintOnWMPaint(message);
    else if (message.Msg == WM_ERASEBKGND) message.Result = 1;
    else return false;
    return true;
}

void TSkinControl::PaintOnWMPaint(TMessage& message) {
    RECT r{};
    // The rectangle is the whole window at the origin, as in PaintWindow.
    const bool haveRect = handle_ != nullptr && GetWindowRect(handle_, &r);
    const TRect rect = Rect(0, 0, r.right - r.left, r.bottom - r.top);
    if (message.WParam == 0 && handle_ != nullptr) {
        // BeginPaint runs even when the window rect failed, so the update region is still taken.
        const UniquePaintDC dc = BeginPaintDC(handle_);
        if (haveRect) PaintSilently([&] { PaintControl(dc.get(), rect); });
    } else if (haveRect) {
        PaintSilently([&] { PaintControl(reinterpret_cast<HDC>(message.WParam), rect); });
    }
    // 0 reports WM_PAINT as handled.
    message.Result = 0;
}

void TSkinControl::EraseWithParent(TMessage& message) {
    const HDC dc = reinterpret_cast<HDC>(message.WParam);
    PaintSilently([&] {
        // A framework control gets its parent's real background; a bare window gets only a fill of
        // its client area in the parent colour.
        if (control_ != nullptr) {
            PaintParentBackground(*control_, dc);
        } else if (handle_ != nullptr) {
            RECT r;
            GetClientRect(handle_, &r);
            FillParentColor(dc, ToRect(r));
        }
    });
    message.Result = 1;
}

void TSkinControl::DrawSkinObject(HDC dc, const TRect& rect, int frameCount, int frameNumber,
                                  const TSkinElement& element) const {
    if (Inverted(rect) || skinData_ == nullptr) return;
    TBitmap& strip = skinData_->Elements().Images(element).Bitmap;
    // Not a rectangle but the four fixed border widths of the nine-slice, given as left, top,
    // right, bottom.
    const TRect margins = Rect(element.LeftWidth, element.TopHeight, element.RightWidth, element.BottomHeight);
    // Tile 1 tiles the middle parts instead of stretching them.
    const auto image = BuildSkinImage(rect, strip, margins, frameNumber, frameCount, element.Tile == 1, false);
    if (!image) return;
    // Trans 1 uses the keyed copy; any other value copies opaquely.
    if (element.Trans == 1)
        TransparentBlit(dc, rect, *image, kMagenta);
    else
        BitBlt(dc, rect.Left, rect.Top, rect.Width(), rect.Height(), image->Canvas().Handle(), 0, 0, SRCCOPY);
}

UINT TSkinControl::BiDiTextFlags(UINT flags) const {
    // Either the control or the overlay being right-to-left adds DT_RTLREADING; a bare window has
    // neither and gets the flags unchanged.
    for (TControl* control : {control_, overlay_})
        if (control != nullptr && SameText(GetEnumPropByName(control, L"BiDiMode"), L"bdRightToLeft"))
            return flags | DT_RTLREADING;
    return flags;
}

void TSkinControl::DrawCaption(TCanvas& canvas, const TRect& rect, UINT flags, bool enabled, const String& text) const {
    if (Inverted(rect)) return;
    const TPlainText plain(canvas, enabled);
    HDC dc = plain.Dc();
    SetBkMode(dc, TRANSPARENT);
    RECT measured = ToRECT(rect);
    DrawTextWide(dc, text, measured, flags | DT_CALCRECT | DT_NOCLIP | DT_EXPANDTABS);
    TRect r = ToRect(measured);
    // Example: rect height 20 with text 14 high gives dy = 6 / 2 - 1 = 2.
    const int dy = (rect.Height() - r.Height()) / 2 - 1;
    // An exact match: DT_CENTER combined with any other flag takes the full-width branch.
    if (flags == DT_CENTER)
        r = Bounds(r.Left + (rect.Width() - r.Width()) / 2, r.Top + dy, r.Width(), r.Height());
    else
        r = Rect(rect.Left, r.Top + dy, rect.Right, r.Bottom + dy);
    RECT target = ToRECT(r);
    DrawTextWide(dc, text, target, BiDiTextFlags(flags | DT_EXPANDTABS));
}

void TSkinControl::DrawGlyphText(TCanvas& canvas, const TRect& rect, int alignment, const String& text,
                                 int imageIndex, TImageList* imageList) const {
    DrawGlyphText(canvas, rect, alignment, text, imageIndex, imageList != nullptr ? imageList->Handle() : nullptr);
}

void TSkinControl::DrawGlyphText(TCanvas& canvas, const TRect& rect, int alignment, const String& text,
                                 int imageIndex, HIMAGELIST imageList) const {
    if (Inverted(rect)) return;
    int listWidth = 0, listHeight = 0;
    // An image list whose icon size cannot be read is treated as none.
    if (imageList != nullptr && !ImageList_GetIconSize(imageList, &listWidth, &listHeight)) imageList = nullptr;
    // An image is drawn only when it is narrower than rect and imageIndex is not -1.
    const bool withImage = imageList != nullptr && imageIndex != -1 && listWidth < rect.Width();
    const int imageWidth = withImage ? listWidth : 0;
    const int imageHeight = withImage ? listHeight : 0;
    constexpr UINT kTextFlags = DT_SINGLELINE | DT_EXPANDTABS | DT_END_ELLIPSIS;
    const TPlainText plain(canvas, enabled_);
    HDC dc = plain.Dc();
    RECT measured{rect.Left, rect.Top, rect.Right, rect.Bottom};
    if (!text.empty()) DrawTextWide(dc, text, measured, kTextFlags | DT_CALCRECT);
    const int textWidth = text.empty() ? 0 : measured.right - measured.left;
    const int textHeight = text.empty() ? 0 : measured.bottom - measured.top;
    int x = 3;
    // Example: rect width 100, icon 16 and text 40 give x = 22 centred (alignment 1) and x = 42
    // right-aligned (alignment 2, leaving 2 pixels). Alignment 0 and any other value start at 3.
    if (alignment == 1) x = (rect.Width() - imageWidth - textWidth) / 2;
    else if (alignment == 2) x = rect.Width() - imageWidth - textWidth - 2;
    // A content wider than rect makes x negative; any x under 2 becomes 1.
    if (x < 2) x = 1;
    if (withImage)
        ImageList_Draw(imageList, imageIndex, dc, rect.Left + x, rect.Top + (rect.Height() - imageHeight) / 2,
                       ILD_TRANSPARENT);
    if (text.empty()) return;
    SetBkMode(dc, TRANSPARENT);
    const int left = rect.Left + x + imageWidth;
    const int top = rect.Top + (rect.Height() - textHeight) / 2;
    // The text box is clipped to rect horizontally; DT_END_ELLIPSIS shortens what no longer fits.
    RECT target{std::max(left, rect.Left), top, std::min(left + textWidth, rect.Right), top + textHeight};
    DrawTextWide(dc, text, target, BiDiTextFlags(kTextFlags));
}

bool IsPopupWindow(HWND window) {
    if ((GetWindowLongPtrW(window, GWL_STYLE) & WS_POPUP) != 0) return true;
    // A window parented directly by the desktop counts as a popup even without WS_POPUP.
    return GetParent(window) == GetDesktopWindow();
}

String GetWindowTextWide(HWND window) {
    const int length = GetWindowTextLengthW(window);
    if (length <= 0) return String();
    // One extra character leaves room for GetWindowTextW's terminator.
    String text(static_cast<size_t>(length) + 1, L'\0');
    const int copied = GetWindowTextW(window, text.data(), length + 1);
    // The string is cut to what was actually copied, which drops the terminator and any shortfall;
    // a failed copy gives an empty string.
    text.resize(static_cast<size_t>(std::max(copied, 0)));
    return text;
}

void FillSolidRect(HDC dc, const TRect& rect, TColor color) {
    if (Inverted(rect)) return;
    // A new brush is made for each fill and released by UniqueBrush when the fill ends.
    const UniqueBrush brush(CreateSolidBrush(ColorToRGB(color)));
    const RECT r = ToRECT(rect);
    FillRect(dc, &r, brush.get());
}

void DrawBitmapFrameDC(HDC dc, const TRect& rect, int frameCount, int frameNumber, TBitmap& bitmap) {
    // Nothing is drawn when StretchedFrame returns null (inverted or empty rect, empty bitmap,
    // frame out of range); the temporary frame is freed when the if ends.
    if (const auto frame = StretchedFrame(rect, frameCount, frameNumber, bitmap))
        TransparentBlit(dc, rect, *frame, kMagenta);
}

void DrawBitmapFrameCanvas(TCanvas& canvas, const TRect& rect, int frameCount, int frameNumber, TBitmap& bitmap) {
    if (const auto frame = StretchedFrame(rect, frameCount, frameNumber, bitmap))
        TransparentBlit(canvas.Handle(), rect, *frame, kMagenta);
}

void DrawBitmapFrameKeyed(HDC dc, const TRect& rect, int frameCount, int frameNumber, TBitmap& bitmap) {
    if (const auto frame = StretchedFrame(rect, frameCount, frameNumber, bitmap))
        TransparentBlit(dc, rect, *frame, kMagenta);
}

void DrawCenteredText(TCanvas& canvas, const TRect& rect, const String& text, int alignment, bool enabled) {
    if (Inverted(rect)) return;
    static constexpr UINT kAlign[] = {DT_LEFT, DT_RIGHT, DT_CENTER};
    // Any alignment outside 0 to 2 becomes DT_LEFT.
    const UINT align = alignment >= 0 && alignment <= 2 ? kAlign[alignment] : DT_LEFT;
    const TPlainText plain(canvas, enabled);
    HDC dc = plain.Dc();
    SetBkMode(dc, TRANSPARENT);
    RECT measured = ToRECT(rect);
    DrawTextWide(dc, text, measured, DT_SINGLELINE | DT_EXPANDTABS | DT_CALCRECT | DT_NOCLIP);
    const int width = measured.right - measured.left;
    const int height = measured.bottom - measured.top;
    const int left = rect.Left + (rect.Width() - width) / 2;
    const int top = rect.Top + (rect.Height() - height) / 2;
    // The measured text box is centred in rect both ways. Example: rect 0,0,100,20 with text 40x14
    // gives 30,3 to 70,17.
    RECT target{left, top, left + width, top + height};
    DrawTextWide(dc, text, target, DT_SINGLELINE | DT_EXPANDTABS | align);
}

Int64 GetOrdPropByName(TObject* object, const String& name) {
    const TPropInfo* info = PublishedInfo(object, name);
    if (info == nullptr || (info->Kind != TTypeKind::Integer && info->Kind != TTypeKind::Color)) return -1;
    const std::optional<TValue> value = ReadValue(object, name);
    if (!value) return -1;
    // A plain number comes back as it is, and an identifier such as a named colour goes through
    // IdentToColor; anything else is -1.
    if (value->Type == TValue::vaInteger) return value->Int;
    Int64 color = 0;
    if (value->Type == TValue::vaIdent && IdentToColor(value->Text, color)) return color;
    return -1;
}

String GetEnumPropByName(TObject* object, const String& name) {
    const TPropInfo* info = PublishedInfo(object, name);
    if (info == nullptr || (info->Kind != TTypeKind::Enumeration && info->Kind != TTypeKind::Boolean)) return String();
    const std::optional<TValue> value = ReadValue(object, name);
    // Returns the identifier as it appears in the description, e.g. True for a Boolean.
    return value && value->Type == TValue::vaIdent ? value->Text : String();
}

String GetStrPropByName(TObject* object, const String& name) {
    const TPropInfo* info = PublishedInfo(object, name);
    if (info == nullptr || info->Kind != TTypeKind::String) return String();
    const std::optional<TValue> value = ReadValue(object, name);
    return value && value->Type == TValue::vaString ? value->Text : String();
}

TObject* GetObjectPropByName(TObject* object, const String& name, TClass cls) {
    const TPropInfo* info = PublishedInfo(object, name);
    // The property must have an object getter; a null object or a missing property gives null
    // through PublishedInfo.
    if (info == nullptr || !info->GetObject) return nullptr;
    auto* held = dynamic_cast<TPersistent*>(info->GetObject(object));
    // A null cls gives null, as does an object not derived from cls.
    if (held == nullptr || cls == nullptr || !held->ClassType()->InheritsFrom(cls)) return nullptr;
    return held;
}

void SetPropByName(TObject* object, const String& name, const String& value) {
    const TPropInfo* info = PublishedInfo(object, name);
    if (info == nullptr || !info->Writable()) return;
    String text;
    switch (info->Kind) {
    case TTypeKind::Integer:
    case TTypeKind::Color:
    case TTypeKind::Enumeration:
    case TTypeKind::Boolean:
        // Ordinal kinds are written as their trimmed text, a number or an identifier.
        text = Trim(value);
        break;
    case TTypeKind::String: {
        TValue quoted;
        quoted.Type = TValue::vaString;
        quoted.Text = value;
        // A string is quoted in description form so that SetPropValue parses it back to exactly
        // value.
        text = FormatDescriptionValue(quoted);
        break;
    }
    default:
        return;
    }
    try {
        SetPropValue(object, name, text);
    } catch (const Exception&) {  // a value that does not fit the property leaves it as it was
    }
}

void PaintWindowlessChildren(TWinControl& control, HDC dc) {
    for (int i = 0; i < control.ControlCount(); ++i) {
        TControl* child = control.Controls(i);
        // Windowed children paint themselves; only visible windowless ones are drawn here, in
        // index order, so later children cover earlier ones.
        if (child->IsWindowed() || !child->Visible()) continue;
        // Restores the viewport and clip after each child, so the offsets do not add up across
        // children.
        const SavedDCState saved(dc);
        POINT origin{};
        GetViewportOrgEx(dc, &origin);
        // Moves the origin to the child's top-left so the child paints in its own coordinates, and
        // the clip keeps it inside its bounds.
        SetViewportOrgEx(dc, origin.x + child->Left(), origin.y + child->Top(), nullptr);
        IntersectClipRect(dc, 0, 0, child->Width(), child->Height());
        child->Perform(WM_PAINT, reinterpret_cast<WPARAM>(dc), 0);
    }
}
