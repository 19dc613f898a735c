/*
 * Small Win32 helpers for the skin engine, plus the platform record the engine consults. The
 * record lives in a ScopeObject slot, filled on first use from the running system's version.
 * SetSkinPlatform replaces the record and hands back the old value, so a caller can restore it.
 * The other functions wrap API calls that need a size field set or a length passed.
 */
#include "skin/window/SkinSupport.h"

#include "framework/classes/ComponentScope.h"
#include "framework/controls/Control.h"
#include "framework/graphics/Bitmap.h"

namespace {

struct TPlatformSlot {
    TSkinPlatform Platform = SystemSkinPlatform();
};

TSkinPlatform& PlatformSlot() { return ScopeObject<TPlatformSlot>().Platform; }

}  // namespace

TSkinPlatform SystemSkinPlatform() {
    OSVERSIONINFOW info{};
    info.dwOSVersionInfoSize = sizeof(info);
    TSkinPlatform platform;
    // When GetVersionExW fails, the default record is returned unchanged.
    if (GetVersionExW(&info)) {
        platform.NT = info.dwPlatformId == VER_PLATFORM_WIN32_NT;
        platform.Major = static_cast<int>(info.dwMajorVersion);
        platform.Minor = static_cast<int>(info.dwMinorVersion);
    }
    return platform;
}

const TSkinPlatform& SkinPlatform() {
    return PlatformSlot();
}

TSkinPlatform SetSkinPlatform(const TSkinPlatform& platform) {
    const TSkinPlatform previous = PlatformSlot();
    PlatformSlot() = platform;
    return previous;
}

String AnsiToWide(const std::string& text) {
    if (text.empty()) return String();
    // The first call measures and the second fills. For example, three single-byte characters give
    // a length of 3 and a three-character buffer.
    const int length = MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    if (length <= 0) return String();
    String wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), wide.data(), length);
    return wide;
}

String CopyWideText(const wchar_t* buffer, int count) {
    if (buffer == nullptr) return String();
    // A count of -1 means the buffer is null-terminated. Any other count of zero or below gives an
    // empty string.
    if (count == -1) return String(buffer);
    if (count <= 0) return String();
    return String(buffer, static_cast<std::size_t>(count));
}

int DrawTextWide(HDC dc, const String& text, RECT& rect, UINT flags) {
    return DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &rect, flags);
}

void DuplicateBitmap(TBitmap& source, TBitmap& destination) {
    // The size is set to 0 first, then the pixel format, then the source's size, so the
    // destination ends with the source's format and size even when the source is empty.
    destination.SetSize(0, 0);
    destination.SetPixelFormat(source.PixelFormat());
    destination.SetSize(source.Width(), source.Height());
    if (source.Empty()) return;
    destination.Canvas().Draw(0, 0, source);
}

TWinControl* FindControlOfWindow(HWND window) {
    return window != nullptr ? FindControl(window) : nullptr;
}

bool GetScrollBarInfoSafe(HWND window, LONG objectId, SCROLLBARINFO& info) {
    info.cbSize = sizeof(info);
    return GetScrollBarInfo(window, objectId, &info) != FALSE;
}

void TrackMouseLeave(HWND window) {
    TRACKMOUSEEVENT track{};
    track.cbSize = sizeof(track);
    track.dwFlags = TME_LEAVE;
    track.hwndTrack = window;
    TrackMouseEvent(&track);
}

bool GetComboBoxInfoSafe(HWND combo, COMBOBOXINFO& info) {
    info.cbSize = sizeof(info);
    return GetComboBoxInfo(combo, &info) != FALSE;
}
