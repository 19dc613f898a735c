#include "report/printer/QRWaitTrace.h"

#include <cstring>

#include "framework/rtl/WinApi.h"

namespace {

// The driver's block, mapped for the rest of the process's life; null when no driver asked.
TWaitTraceBlock* Block() {
    static TWaitTraceBlock* const block = [] {
        HANDLE mapping = OpenFileMappingW(FILE_MAP_WRITE, FALSE, WaitTraceBlockName(GetCurrentProcessId()).c_str());
        if (mapping == nullptr) return static_cast<TWaitTraceBlock*>(nullptr);
        // The view keeps the mapping alive; the handle is not needed any more.
        void* view = MapViewOfFile(mapping, FILE_MAP_WRITE, 0, 0, sizeof(TWaitTraceBlock));
        CloseHandle(mapping);
        return static_cast<TWaitTraceBlock*>(view);
    }();
    return block;
}

}  // namespace

std::wstring WaitTraceBlockName(unsigned long processId) {
    return L"Local\\FolhavidaWaitTrace." + std::to_wstring(processId);
}

void MarkWait(const char* what, int first, int second) {
    TWaitTraceBlock* block = Block();
    if (block == nullptr) return;
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    const long index = InterlockedIncrement(&block->Count) - 1;
    if (index >= TWaitTraceBlock::Capacity) return;
    TWaitMark& mark = block->Marks[index];
    std::strncpy(mark.What, what, sizeof(mark.What) - 1);
    mark.What[sizeof(mark.What) - 1] = 0;
    mark.First = first;
    mark.Second = second;
    mark.Ticks = now.QuadPart;
}
