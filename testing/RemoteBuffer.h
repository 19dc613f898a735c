// Memory in another process for the common-control messages that carry pointers.
#pragma once

#include <cstddef>

#include "framework/rtl/WinApi.h"

// Commits a read-write block of memory in another process for as long as the object lives, so a
// message that carries a pointer can point there: Write puts the structure in, the message is sent
// with Address(), and Read copies the answer back; the block is released on destruction, and
// copying is deleted so it is released once.
class RemoteBuffer {
public:
    RemoteBuffer(HANDLE process, size_t size) : process_(process), size_(size) {
        // memory_ stays null when the allocation fails, and the destructor then frees nothing.
        memory_ = VirtualAllocEx(process, nullptr, size, MEM_COMMIT, PAGE_READWRITE);
    }
    ~RemoteBuffer() {
        if (memory_ != nullptr) VirtualFreeEx(process_, memory_, 0, MEM_RELEASE);
    }
    RemoteBuffer(const RemoteBuffer&) = delete;
    RemoteBuffer& operator=(const RemoteBuffer&) = delete;

    void* Address() const { return memory_; }
    // Offset plus size must lie within the block's size; the same holds for Read.
    void Write(const void* data, size_t size, size_t offset = 0) {
        WriteProcessMemory(process_, static_cast<char*>(memory_) + offset, data, size, nullptr);
    }
    void Read(void* data, size_t size, size_t offset = 0) const {
        ReadProcessMemory(process_, static_cast<char*>(memory_) + offset, data, size, nullptr);
    }
    size_t Size() const { return size_; }

private:
    HANDLE process_;
    size_t size_;
    void* memory_ = nullptr;
};
