/*
 * Runs the common print dialog from a TPrintDialogData record and writes the user's choices back
 * into it. RunSystemPrintDialog packs the device names and DEVMODE bytes into movable global
 * blocks and fills a PRINTDLGW with clamped page numbers and one hook for both dialogs. It
 * disables the thread's other visible, enabled windows only while PrintDlgW runs. Afterwards it
 * takes ownership of whatever blocks the dialog left and unpacks them. The hook centres each
 * dialog it sees, but attaches the shared HookContext only to the first, which fires OnShow and
 * OnClose. A cancel returns false and a dialog failure throws EPrinter.
 */
#include "framework/forms/SystemPrintDialog.h"

#include <cderr.h>
#include <commdlg.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "framework/controls/ControlsHost.h"
#include "framework/forms/Application.h"
#include "framework/printers/Printer.h"
#include "framework/rtl/CallbackError.h"
#include "framework/rtl/Format.h"

namespace {

// The hook stores the HookContext under this property name, because messages after WM_INITDIALOG
// carry no PRINTDLGW to find it through.
const wchar_t kContextProperty[] = L"FolhavidaPrintDialog";

// Lives on RunSystemPrintDialog's stack and is reached through lCustData, so it is only valid
// while PrintDlgW runs.
struct HookContext {
    TPrintDialogData* Data = nullptr;
    HWND Dialog = nullptr;  // the print dialog itself (its setup dialog shares the hook)
};

// Copies size bytes into a new zero-filled movable block, or leaves it zeroed when data is null.
// It throws EOutOfMemory if allocation fails, and the caller owns the result.
UniqueGlobal GlobalBlock(const void* data, size_t size) {
    UniqueGlobal block(GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size));
    if (!block) throw EOutOfMemory(L"Out of memory");
    void* target = GlobalLock(block.get());
    if (data) std::memcpy(target, data, size);
    GlobalUnlock(block.get());
    return block;
}

// DEVNAMES: four offsets (in characters from the block's start), then the driver, device and
// port names, each ending in a zero.
UniqueGlobal DevNamesBlock(const TPrintDialogData& data) {
    // Reserves wchar_t slots for the header first, so the names start right after it. A DEVNAMES
    // of 8 bytes takes 4 slots, so Driver "ab" sits at offset 4 with its zero at 6, and Device
    // starts at 7.
    std::vector<wchar_t> block(sizeof(DEVNAMES) / sizeof(wchar_t));
    auto append = [&block](const String& text) {
        const size_t offset = block.size();
        block.insert(block.end(), text.begin(), text.end());
        block.push_back(L'\0');
        return static_cast<WORD>(offset);
    };
    DEVNAMES header{};
    header.wDriverOffset = append(data.Driver);
    header.wDeviceOffset = append(data.Device);
    header.wOutputOffset = append(data.Port);
    // The header is written last because the offsets are only known once the names are appended.
    std::memcpy(block.data(), &header, sizeof header);
    return GlobalBlock(block.data(), block.size() * sizeof(wchar_t));
}

// Returns empty for an offset outside the block, and stops at the block's end when no zero is
// found.
String NameAt(const DEVNAMES* names, WORD offset, size_t blockChars) {
    if (offset >= blockChars) return {};
    const wchar_t* text = reinterpret_cast<const wchar_t*>(names) + offset;
    return String(text, wcsnlen(text, blockChars - offset));
}

void ReadDevNames(HGLOBAL block, TPrintDialogData& data) {
    const size_t chars = GlobalSize(block) / sizeof(wchar_t);
    const auto* names = static_cast<const DEVNAMES*>(GlobalLock(block));
    // If the lock fails, data keeps its previous names.
    if (!names) return;
    data.Driver = NameAt(names, names->wDriverOffset, chars);
    data.Device = NameAt(names, names->wDeviceOffset, chars);
    data.Port = NameAt(names, names->wOutputOffset, chars);
    GlobalUnlock(block);
}

// Copies the whole block, as many bytes as GlobalSize reports, into an owned vector.
std::vector<Byte> ReadDevMode(HGLOBAL block) {
    const size_t size = GlobalSize(block);
    const auto* bytes = static_cast<const Byte*>(GlobalLock(block));
    if (!bytes) return {};
    std::vector<Byte> copy(bytes, bytes + size);
    GlobalUnlock(block);
    return copy;
}

// Across the screen's middle, at a third of its height; size and z-order kept, not activated.
void CenterDialogWindow(HWND dialog) {
    RECT bounds{};
    GetWindowRect(dialog, &bounds);
    const int width = bounds.right - bounds.left, height = bounds.bottom - bounds.top;
    const int x = (GetSystemMetrics(SM_CXSCREEN) - width) / 2;
    const int y = (GetSystemMetrics(SM_CYSCREEN) - height) / 3;
    // For example, a 400x300 dialog on a 1920x1080 screen goes to (760, 260).
    SetWindowPos(dialog, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void RunEvent(const std::function<void()>& event) {
    if (event) Guarded(nullptr, event);
}

// Serves both the print and setup dialogs, whose WM_INITDIALOG lParam is the PRINTDLGW. Only the
// first dialog to initialise claims the context, so OnShow runs once and OnClose only when that
// window is destroyed. The setup dialog is just centred.
UINT_PTR CALLBACK PrintDialogHook(HWND dialog, UINT message, WPARAM, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        auto* context = reinterpret_cast<HookContext*>(reinterpret_cast<PRINTDLGW*>(lParam)->lCustData);
        CenterDialogWindow(dialog);
        if (context && !context->Dialog) {
            context->Dialog = dialog;
            SetPropW(dialog, kContextProperty, context);
            RunEvent(context->Data->OnShow);
        }
        return TRUE;
    }
    // The setup dialog and messages sent before WM_INITDIALOG find no property and return 0,
    // leaving default handling.
    auto* context = static_cast<HookContext*>(GetPropW(dialog, kContextProperty));
    if (!context) return 0;
    if (message == WM_DESTROY) RunEvent(context->Data->OnClose);
    // WM_NCDESTROY is the last message the window gets, so the property is dropped only after
    // OnClose has run.
    if (message == WM_NCDESTROY) RemovePropW(dialog, kContextProperty);
    return 0;
}

// Disables this thread's other windows while the dialog runs and gives the activation back.
class TaskModality {
public:
    // Collects every window before disabling any, so the enumeration sees the original state. A
    // failure inside the callback is rethrown before anything has been disabled.
    TaskModality() : active_(GetActiveWindow()) {
        EnumThreadWindows(GetCurrentThreadId(), CollectEnabled, reinterpret_cast<LPARAM>(this));
        error_.Rethrow();
        for (HWND window : disabled_) EnableWindow(window, FALSE);
    }
    // Re-enables only windows that still exist, then restores activation to the window that was
    // active before.
    ~TaskModality() {
        for (HWND window : disabled_)
            if (IsWindow(window)) EnableWindow(window, TRUE);
        if (active_ && IsWindow(active_)) SetActiveWindow(active_);
    }
    TaskModality(const TaskModality&) = delete;
    TaskModality& operator=(const TaskModality&) = delete;

private:
    // Only visible, enabled windows are collected, so windows that were already disabled or hidden
    // are left as they were.
    static BOOL CALLBACK CollectEnabled(HWND window, LPARAM param) {
        auto* self = reinterpret_cast<TaskModality*>(param);
        return self->error_.Run([&] {
            if (IsWindowVisible(window) && IsWindowEnabled(window)) self->disabled_.push_back(window);
            return true;
        });
    }

    HWND active_;
    std::vector<HWND> disabled_;
    TCallbackError error_;
};

// Clamps into WORD range: -5 becomes 0 and 70000 becomes 65535.
WORD PageNumber(int page) { return static_cast<WORD>(std::clamp(page, 0, 0xFFFF)); }

}  // namespace

// Returns true with data updated on confirm, and false with data untouched on cancel. Any other
// dialog failure throws EPrinter.
bool RunSystemPrintDialog(TPrintDialogData& data) {
    HookContext context{&data, nullptr};
    // An empty Device or DevMode sends a null handle, and then the dialog picks the printer
    // itself.
    UniqueGlobal devNames = data.Device.empty() ? UniqueGlobal() : DevNamesBlock(data);
    UniqueGlobal devMode = data.DevMode.empty() ? UniqueGlobal() : GlobalBlock(data.DevMode.data(), data.DevMode.size());

    PRINTDLGW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hInstance = GetModuleHandleW(nullptr);
    dialog.hwndOwner = Application().Handle();
    // The hook flags are always added, so centring and the OnShow/OnClose events work whatever
    // data.Flags holds.
    dialog.Flags = data.Flags | PD_ENABLEPRINTHOOK | PD_ENABLESETUPHOOK;
    dialog.nFromPage = PageNumber(data.FromPage);
    dialog.nToPage = PageNumber(data.ToPage);
    dialog.nMinPage = PageNumber(data.MinPage);
    dialog.nMaxPage = PageNumber(data.MaxPage);
    dialog.nCopies = PageNumber(data.Copies);
    dialog.lCustData = reinterpret_cast<LPARAM>(&context);
    dialog.lpfnPrintHook = PrintDialogHook;
    dialog.lpfnSetupHook = PrintDialogHook;
    // The dialog may free the blocks it is given and hand back others: from here on the
    // record's handles are the ones to free.
    dialog.hDevNames = devNames.release();
    dialog.hDevMode = devMode.release();

    BOOL confirmed = FALSE;
    {
        Application().CancelHint();
        // The scope ends before any throw below, so the other windows are re-enabled on every
        // path.
        TaskModality modality;
        confirmed = PrintDlgW(&dialog);
    }
    // Takes ownership of whatever handles the dialog left, so they are freed on return or throw
    // alike.
    devNames.reset(dialog.hDevNames);
    devMode.reset(dialog.hDevMode);
    if (!confirmed) {
        // A zero extended error means the user cancelled rather than the dialog failing.
        const DWORD error = CommDlgExtendedError();
        if (error == PDERR_NODEFAULTPRN || error == PDERR_NODEVICES) throw EPrinter(SNoDefaultPrinter);
        if (error != 0) throw EPrinter(Format(L"The print dialog failed (error %x)", {static_cast<int>(error)}));
        return false;
    }
    if (devNames) ReadDevNames(devNames.get(), data);
    if (devMode) data.DevMode = ReadDevMode(devMode.get());
    // Only the values the dialog can change are copied back, and MinPage and MaxPage stay as
    // given.
    data.Flags = dialog.Flags;
    data.FromPage = dialog.nFromPage;
    data.ToPage = dialog.nToPage;
    data.Copies = dialog.nCopies;
    return true;
}
