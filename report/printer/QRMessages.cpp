/*
 * Lets pending window messages run during long engine work, through two replaceable hooks. Each
 * hook lives in a function-local slot that starts null. While a slot is null, the engine's own
 * loop runs: one peek loop that dispatches what is waiting, or one blocking wait for a single
 * message. Each setter returns the previous hook so a caller can put it back. TQRMessagePacer
 * calls the pump only once per interval.
 */
#include "report/printer/QRMessages.h"

void QRDispatchWaitingMessages() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            // PeekMessage has already removed WM_QUIT, so it is posted again for the outer loop,
            // and dispatching stops here.
            PostQuitMessage(static_cast<int>(message.wParam));  // for the loop that owns it
            return;
        }
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

namespace {

TQRMessagePump& PumpSlot() {
    static TQRMessagePump pump = nullptr;
    return pump;
}

TQRMessageWait& WaitSlot() {
    static TQRMessageWait wait = nullptr;
    return wait;
}

}  // namespace

TQRMessageWait SetQRMessageWait(TQRMessageWait wait) {
    TQRMessageWait previous = WaitSlot();
    WaitSlot() = wait;
    return previous;
}

bool QRHandleMessage() {
    if (TQRMessageWait wait = WaitSlot()) return wait();
    return QRWaitForMessage();
}

bool QRWaitForMessage() {
    MSG message;
    const BOOL got = GetMessageW(&message, nullptr, 0, 0);
    // GetMessage returns 0 for WM_QUIT, which is posted again, and -1 on error, which returns
    // false without posting anything.
    if (got == 0) {
        PostQuitMessage(static_cast<int>(message.wParam));
        return false;
    }
    if (got == -1) return false;
    TranslateMessage(&message);
    DispatchMessageW(&message);
    return true;
}

TQRMessagePump SetQRMessagePump(TQRMessagePump pump) {
    TQRMessagePump previous = PumpSlot();
    PumpSlot() = pump;
    return previous;
}

void QRProcessMessages() {
    if (TQRMessagePump pump = PumpSlot()) return pump();
    QRDispatchWaitingMessages();
}

void TQRMessagePacer::Step() {
    const ULONGLONG now = GetTickCount64();
    // started_ makes the first step always run. The tick counts are unsigned, and an interval of 0
    // lets every step run.
    if (started_ && now - last_ < interval_) return;
    started_ = true;
    last_ = now;
    QRProcessMessages();
}
