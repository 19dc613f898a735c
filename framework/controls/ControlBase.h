// TControl: the base of every control, windowless or windowed, with the types its interface
// uses (alignment, shift states, cursors, mouse and key events). How messages reach it is told in
// Control.h.
#pragma once

#include <memory>
#include <vector>

#include "framework/classes/Component.h"
#include "framework/controls/Messages.h"
#include "framework/graphics/Canvas.h"

class TWinControl;
class TPopupMenu;

FV_ENUM(TAlign, alNone, alTop, alBottom, alLeft, alRight, alClient)
FV_ENUM(TAlignment, taLeftJustify, taRightJustify, taCenter)  // of text within a control
// Reading order and alignment of a control's text: bdRightToLeft reads right to left and mirrors
// the alignment; bdRightToLeftNoAlign and bdRightToLeftReadingOnly only read right to left.
FV_ENUM(TBiDiMode, bdLeftToRight, bdRightToLeft, bdRightToLeftNoAlign, bdRightToLeftReadingOnly)
FV_ENUM(TMouseButton, mbLeft, mbRight, mbMiddle)
FV_ENUM(TShiftStateItem, ssShift, ssAlt, ssCtrl, ssLeft, ssRight, ssMiddle, ssDouble)
using TShiftState = TSet<TShiftStateItem>;
FV_ENUM(TControlStyleItem, csAcceptsControls, csCaptureMouse, csClickEvents, csOpaque, csDoubleClicks,
        csSetCaption)
using TControlStyle = TSet<TControlStyleItem>;

// Cursors: crDefault leaves the choice to the parent or the window class.
using TCursor = int;
constexpr TCursor crDefault = 0;
constexpr TCursor crNone = -1;
constexpr TCursor crArrow = -2;
constexpr TCursor crCross = -3;
constexpr TCursor crIBeam = -4;
constexpr TCursor crSizeNESW = -6;
constexpr TCursor crSizeNS = -7;
constexpr TCursor crSizeNWSE = -8;
constexpr TCursor crSizeWE = -9;
constexpr TCursor crUpArrow = -10;
constexpr TCursor crHourGlass = -11;
constexpr TCursor crNo = -18;
constexpr TCursor crAppStart = -19;
constexpr TCursor crHelp = -20;
constexpr TCursor crHandPoint = -21;
constexpr TCursor crSizeAll = -22;
HCURSOR CursorHandle(TCursor cursor);  // the system cursor; 0 for crDefault and crNone

using TWndMethod = TMethod<void(TMessage& Message)>;
using TMouseEvent = TMethod<void(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y)>;
using TMouseMoveEvent = TMethod<void(TObject* Sender, TShiftState Shift, int X, int Y)>;
using TKeyEvent = TMethod<void(TObject* Sender, Word& Key, TShiftState Shift)>;  // Key 0 consumes it
using TKeyPressEvent = TMethod<void(TObject* Sender, wchar_t& Key)>;            // Key 0 consumes it

// The shift state of the keyboard now, and of a mouse message's wParam.
TShiftState KeyboardShiftState();
TShiftState MouseShiftState(WPARAM keys);

class TControl : public TComponent {
    FV_CLASS(TControl, TComponent)
public:
    explicit TControl(TComponent* owner);
    ~TControl() override;
    static void Publish(TPublisher<TControl>& p);

    // Every message goes through WindowProc; Perform builds one and returns its Result.
    TWndMethod WindowProc;
    LRESULT Perform(UINT msg, WPARAM wParam = 0, LPARAM lParam = 0);
    virtual void WndProc(TMessage& message);
    virtual void DefaultHandler(TMessage& message);

    TWinControl* Parent() const { return parent_; }
    virtual void SetParent(TWinControl* parent);

    int Left() const { return left_; }
    int Top() const { return top_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    void SetLeft(int value) { SetBounds(value, top_, width_, height_); }
    void SetTop(int value) { SetBounds(left_, value, width_, height_); }
    void SetWidth(int value) { SetBounds(left_, top_, value, height_); }
    void SetHeight(int value) { SetBounds(left_, top_, width_, value); }
    virtual void SetBounds(int left, int top, int width, int height);
    TRect BoundsRect() const { return Bounds(left_, top_, width_, height_); }
    void SetBoundsRect(const TRect& r) { SetBounds(r.Left, r.Top, r.Width(), r.Height()); }
    // The client area in client coordinates (a windowless control: its own size).
    virtual TRect ClientRect() const;
    int ClientWidth() const { return ClientRect().Width(); }
    int ClientHeight() const { return ClientRect().Height(); }
    virtual void SetClientWidth(int value);
    virtual void SetClientHeight(int value);
    TPoint ClientToScreen(TPoint p) const;
    TPoint ScreenToClient(TPoint p) const;
    // The offset of this control's client area from its window's client area (windowless: its position).
    TPoint ClientOrigin() const;

    TAlign Align() const { return align_; }
    void SetAlign(TAlign align);

    bool Visible() const { return visible_; }
    virtual void SetVisible(bool visible);
    void Show() { SetVisible(true); }
    void Hide() { SetVisible(false); }
    // Visible here and in every parent up to a window that is on screen.
    virtual bool Showing() const;
    bool Enabled() const { return enabled_; }
    virtual void SetEnabled(bool enabled);

    TColor Color() const { return color_; }
    void SetColor(TColor color);
    bool ParentColor() const { return parentColor_; }
    void SetParentColor(bool value);
    TFont* Font() const { return font_.get(); }
    void SetFont(const TFont& font) { font_->Assign(font); }
    bool ParentFont() const { return parentFont_; }
    void SetParentFont(bool value);

    // Caption and Text are the same text; classes publish whichever name they use.
    String Caption() const { return GetText(); }
    void SetCaption(const String& text) { SetText(text); }
    String Text() const { return GetText(); }
    virtual String GetText() const;
    virtual void SetText(const String& text);

    const String& Hint() const { return hint_; }
    void SetHint(const String& hint) { hint_ = hint; }
    bool ShowHint() const { return showHint_; }
    void SetShowHint(bool value);
    bool ParentShowHint() const { return parentShowHint_; }
    void SetParentShowHint(bool value);
    // With ParentBiDiMode the control follows its parent's BiDiMode; setting BiDiMode clears it.
    // Classes that lay their text out by it publish both.
    TBiDiMode BiDiMode() const { return bidiMode_; }
    void SetBiDiMode(TBiDiMode value);
    bool ParentBiDiMode() const { return parentBiDiMode_; }
    void SetParentBiDiMode(bool value);
    bool UseRightToLeftAlignment() const { return bidiMode_ == bdRightToLeft; }
    bool UseRightToLeftReading() const { return bidiMode_ != bdLeftToRight; }
    // A mode of the control's own is stored; one followed from the parent is not.
    bool IsBiDiModeStored() const { return !parentBiDiMode_; }
    TCursor Cursor() const { return cursor_; }
    void SetCursor(TCursor cursor);
    TPopupMenu* PopupMenu() const { return popupMenu_; }
    void SetPopupMenu(TPopupMenu* menu);
    TControlStyle ControlStyle() const { return controlStyle_; }
    void SetControlStyle(TControlStyle style) { controlStyle_ = style; }
    // A TWinControl (has or can have a window of its own).
    bool IsWindowed() const { return windowed_; }

    // Repaints: Invalidate queues, Update paints what is queued, Repaint does both.
    virtual void Invalidate();
    virtual void Update();
    void Repaint() { Invalidate(); Update(); }
    void Refresh() { Repaint(); }
    void BringToFront();
    void SendToBack();

    virtual void Click();
    virtual void DblClick();
    // Mouse handlers the framework calls; public so that skins can forward a press.
    virtual void MouseDown(TMouseButton button, TShiftState shift, int x, int y);
    virtual void MouseUp(TMouseButton button, TShiftState shift, int x, int y);
    virtual void MouseMove(TShiftState shift, int x, int y);

    TNotifyEvent OnClick;
    TNotifyEvent OnDblClick;
    TMouseEvent OnMouseDown;
    TMouseEvent OnMouseUp;
    TMouseMoveEvent OnMouseMove;

protected:
    bool HasParent() const override { return parent_ != nullptr; }
    TComponent* GetParentComponent() const override;
    void SetParentComponent(TComponent* parent) override;
    void Notification(TComponent* component, TOperation operation) override;
    void Loaded() override;
    // Leaves the parent, then frees the owned components.
    void BeforeDestruction() override;

    void SetParentFontFlag(bool parentFont) { parentFont_ = parentFont; }
    // Called when the font or colour changed, after the CM_ message went out.
    virtual void FontChanged();
    virtual void ColorChanged();
    // Called when BiDiMode changed, after the CM_ message went out.
    virtual void BiDiModeChanged();
    // The window this control is drawn in (its own, or its parent's for a windowless control).
    virtual HWND ContainingWindow() const;
    void InvalidateBounds(const TRect& r);
    void SetMouseCapture(bool capture);

    int left_ = 0;
    int top_ = 0;
    int width_ = 0;
    int height_ = 0;
    String text_;
    bool windowed_ = false;
    TControlStyle controlStyle_{csCaptureMouse, csClickEvents, csSetCaption, csDoubleClicks};

private:
    friend class TWinControl;
    void HandleMouseMessage(TMessage& message);
    void FontChangedEvent(TObject*);
    void SetFontFromParent();
    void SetColorFromParent();
    void SetBiDiModeFromParent();

    TWinControl* parent_ = nullptr;
    TAlign align_ = alNone;
    bool visible_ = true;
    bool enabled_ = true;
    TColor color_ = clWindow;
    bool parentColor_ = false;
    std::unique_ptr<TFont> font_;
    bool parentFont_ = true;
    bool fontFromParent_ = false;
    String hint_;
    bool showHint_ = false;
    bool parentShowHint_ = true;
    TBiDiMode bidiMode_ = bdLeftToRight;
    bool parentBiDiMode_ = true;
    TCursor cursor_ = crDefault;
    TPopupMenu* popupMenu_ = nullptr;
    bool clicked_ = false;
    friend class TWindowProcLink;
    // WindowProc links that ended while another WindowProc sat over them (WindowProcLink.h).
    std::vector<std::unique_ptr<TComponent>> windowProcPassThroughs_;
};

// The control the mouse is over (windowless included), as CM_MOUSEENTER/CM_MOUSELEAVE report it.
TControl* MouseControl();
// Ends the enter/leave tracking of a control that goes away or is hidden.
void ForgetMouseControl(TControl* control);
