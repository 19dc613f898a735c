#include "framework/controls/DateTimePicker.h"

#include <cmath>
#include <commctrl.h>

#include "framework/controls/ComCtrls.h"
#include "framework/controls/ControlDrawing.h"
#include "framework/rtl/DateTime.h"

namespace {

SYSTEMTIME ToSystemTime(TDateTime value) {
    SYSTEMTIME st{};
    Word year, month, day, hour, minute, second, msec;
    DecodeDate(value, year, month, day);
    DecodeTime(value, hour, minute, second, msec);
    st.wYear = year;
    st.wMonth = month;
    st.wDay = day;
    st.wDayOfWeek = static_cast<WORD>(DayOfWeek(value) - 1);
    st.wHour = hour;
    st.wMinute = minute;
    st.wSecond = second;
    st.wMilliseconds = msec;
    return st;
}

TDateTime FromSystemTime(const SYSTEMTIME& st) {
    TDateTime date = EncodeDate(st.wYear, st.wMonth, st.wDay);
    const TDateTime time = EncodeTime(st.wHour, st.wMinute, st.wSecond, st.wMilliseconds);
    return date >= 0 ? date + time : date - time;
}

TDateTime WholeDays(TDateTime value) { return std::trunc(value); }

}  // namespace

TDateTimePicker::TDateTimePicker(TComponent* owner) : TWinControl(owner), value_(::Date()) {
    SetBounds(0, 0, 186, 21);
    SetTabStop(true);
    SetColor(clWindow);
}

void TDateTimePicker::Publish(TPublisher<TDateTimePicker>& p) {
    p.Property(L"Kind", &TDateTimePicker::Kind, &TDateTimePicker::SetKind).Default(dtkDate);
    p.Property(L"Date", &TDateTimePicker::Date, &TDateTimePicker::SetDate);
    p.Property(L"Time", &TDateTimePicker::Time, &TDateTimePicker::SetTime);
    p.Property(L"DateMode", &TDateTimePicker::DateMode, &TDateTimePicker::SetDateMode).Default(dmComboBox);
    p.Property(L"DateFormat", &TDateTimePicker::DateFormat, &TDateTimePicker::SetDateFormat).Default(dfShort);
    p.Event(L"OnChange", &TDateTimePicker::OnChange);
}

void TDateTimePicker::CreateParams(TCreateParams& params) {
    InitCommonControlClasses(ICC_DATE_CLASSES);
    TWinControl::CreateParams(params);
    CreateSubClass(params, DATETIMEPICK_CLASSW);
    params.Style |= WS_TABSTOP;
    if (kind_ == dtkTime) params.Style |= DTS_TIMEFORMAT;
    else params.Style |= dateFormat_ == dfLong ? DTS_LONGDATEFORMAT : DTS_SHORTDATEFORMAT;
    if (dateMode_ == dmUpDown) params.Style |= DTS_UPDOWN;
    params.ExStyle |= WS_EX_CLIENTEDGE;
}

void TDateTimePicker::CreateHandleDone() {
    TWinControl::CreateHandleDone();
    ApplyValue();
}

void TDateTimePicker::ApplyValue() {
    if (!HandleAllocated()) return;
    SYSTEMTIME st = ToSystemTime(value_);
    applying_ = true;
    SendMessageW(HandleIfAllocated(), DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&st));
    applying_ = false;
}

TDateTime TDateTimePicker::DateTime() const {
    if (HandleAllocated()) {
        SYSTEMTIME st{};
        if (SendMessageW(HandleIfAllocated(), DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&st)) == GDT_VALID)
            return FromSystemTime(st);
    }
    return value_;
}

void TDateTimePicker::SetDateTime(TDateTime value) {
    value_ = value;
    ApplyValue();
}

TDateTime TDateTimePicker::Date() const { return WholeDays(DateTime()); }

void TDateTimePicker::SetDate(TDateTime value) {
    const TDateTime current = DateTime();
    SetDateTime(WholeDays(value) + (current - WholeDays(current)));
}

TDateTime TDateTimePicker::Time() const {
    const TDateTime current = DateTime();
    return std::fabs(current - WholeDays(current));
}

void TDateTimePicker::SetTime(TDateTime value) {
    const TDateTime days = Date();
    const TDateTime fraction = std::fabs(value - WholeDays(value));
    SetDateTime(days >= 0 ? days + fraction : days - fraction);
}

void TDateTimePicker::SetKind(TDateTimeKind value) {
    if (kind_ == value) return;
    kind_ = value;
    if (HandleAllocated()) RecreateWnd();
}

void TDateTimePicker::SetDateMode(TDTDateMode value) {
    if (dateMode_ == value) return;
    dateMode_ = value;
    if (HandleAllocated()) RecreateWnd();
}

void TDateTimePicker::SetDateFormat(TDTDateFormat value) {
    if (dateFormat_ == value) return;
    dateFormat_ = value;
    if (HandleAllocated()) RecreateWnd();
}

void TDateTimePicker::Change() { OnChange(this); }

// The control paints into a bitmap; its background (the system window colour) becomes Color.
void TDateTimePicker::PaintColored(HDC target) {
    const TRect client = ClientRect();
    const int w = client.Width(), h = client.Height();
    const COLORREF window = GetSysColor(COLOR_WINDOW);
    MemoryDC painted(target, w, h);
    {
        RECT r{0, 0, w, h};
        UniqueBrush background(CreateSolidBrush(window));
        FillRect(painted.Get(), &r, background.get());
    }
    TMessage paint{WM_PAINT, reinterpret_cast<WPARAM>(painted.Get()), 0, 0};
    DefaultHandler(paint);
    MemoryDC result(target, w, h);
    {
        RECT r{0, 0, w, h};
        UniqueBrush color(CreateSolidBrush(ColorToRGB(Color())));
        FillRect(result.Get(), &r, color.get());
    }
    TransparentBlt(result.Get(), 0, 0, w, h, painted.Get(), 0, 0, w, h, window);
    BitBlt(target, 0, 0, w, h, result.Get(), 0, 0, SRCCOPY);
}

// Where the first field is drawn: the leftmost pixel the control paints in anything but the window
// colour (the date is drawn from the left, the drop-down button at the right). Painting also lays
// the fields out, which Wine's picker does only when it paints.
bool TDateTimePicker::FirstFieldPoint(POINT& at) {
    const TRect client = ClientRect();
    const int w = client.Width(), h = client.Height();
    if (w <= 0 || h <= 0) return false;
    const COLORREF window = GetSysColor(COLOR_WINDOW);
    const auto screen = ScreenDC();
    MemoryDC painted(screen.get(), w, h);
    {
        RECT r{0, 0, w, h};
        UniqueBrush background(CreateSolidBrush(window));
        FillRect(painted.Get(), &r, background.get());
    }
    TMessage paint{WM_PAINT, reinterpret_cast<WPARAM>(painted.Get()), 0, 0};
    DefaultHandler(paint);
    for (int x = 0; x < w; ++x)
        for (int y = 0; y < h; ++y)
            if (GetPixel(painted.Get(), x, y) != window) {
                at = {x, y};
                return true;
            }
    return false;
}

// Wine's picker has no field selected when the focus arrives (it forgets its field when the
// focus leaves), so the digits and the Up and Down keys that follow go nowhere until Right or a
// click picks a field; a click that hits no field (before the fields are laid out) even leaves the
// arrow keys dead. A click on a field selects it on every system, so a picker reached from the
// keyboard or by the program clicks its first field where it is drawn: typing starts there. A
// focus that arrives by a click on a field, or comes back from the picker's own calendar, keeps its
// field; one that arrives by a press on the spin starts at the first field too.
void TDateTimePicker::SelectFirstField(HWND previousFocus) {
    const HWND self = HandleIfAllocated();
    if (self == nullptr || GetFocus() != self) return;
    const bool buttonDown = GetKeyState(VK_LBUTTON) < 0 || GetKeyState(VK_RBUTTON) < 0 || GetKeyState(VK_MBUTTON) < 0;
    if (buttonDown && !pressOnSpin_) return;
    for (HWND w = previousFocus; w != nullptr; w = GetParent(w))
        if (w == self) return;
    POINT at{};
    if (!FirstFieldPoint(at)) return;
    const LPARAM point = MAKELPARAM(at.x, at.y);
    TMessage down{WM_LBUTTONDOWN, MK_LBUTTON, point, 0};
    DefaultHandler(down);
    TMessage up{WM_LBUTTONUP, 0, point, 0};
    DefaultHandler(up);
}

// Whether the press at point (client coordinates) lands on the picker's spin.
bool TDateTimePicker::IsSpinAt(LPARAM point) const {
    const HWND self = HandleIfAllocated();
    if (self == nullptr) return false;
    const POINT at{static_cast<short>(LOWORD(point)), static_cast<short>(HIWORD(point))};
    const HWND child = ChildWindowFromPointEx(self, at, CWP_SKIPINVISIBLE | CWP_SKIPTRANSPARENT);
    if (child == nullptr || child == self) return false;
    wchar_t name[32] = {};
    return GetClassNameW(child, name, 32) > 0 && lstrcmpiW(name, UPDOWN_CLASSW) == 0;
}

void TDateTimePicker::WndProc(TMessage& message) {
    switch (message.Msg) {
    case WM_PARENTNOTIFY:
        // Wine's spin takes no focus when pressed, so a press on it stepped no field of a picker
        // without the focus. The press, told to the picker before the spin gets it, gives the
        // picker the focus at its first field, and the spin then steps that field, as on Windows.
        if (LOWORD(message.WParam) == WM_LBUTTONDOWN && HandleAllocated() && GetFocus() != HandleIfAllocated() &&
            IsSpinAt(message.LParam) && CanFocus()) {
            pressOnSpin_ = true;
            struct TPressEnd {
                bool& Flag;
                ~TPressEnd() { Flag = false; }
            } end{pressOnSpin_};
            SetFocus();
        }
        break;
    case WM_SETFOCUS:
        TWinControl::WndProc(message);
        SelectFirstField(reinterpret_cast<HWND>(message.WParam));
        return;
    case CN_NOTIFY:
        if (reinterpret_cast<const NMHDR*>(message.LParam)->code == DTN_DATETIMECHANGE) {
            value_ = DateTime();
            if (!applying_) Change();
            return;
        }
        break;
    case WM_ERASEBKGND:
        if (ColorToRGB(Color()) != GetSysColor(COLOR_WINDOW)) {
            message.Result = 1;
            return;
        }
        break;
    case WM_PAINT:
        if (ColorToRGB(Color()) != GetSysColor(COLOR_WINDOW)) {
            if (message.WParam != 0) {
                PaintColored(reinterpret_cast<HDC>(message.WParam));
            } else {
                const UniquePaintDC paint = BeginPaintDC(HandleIfAllocated());
                PaintColored(paint.get());
            }
            message.Result = 0;
            return;
        }
        break;
    default: break;
    }
    TWinControl::WndProc(message);
}
