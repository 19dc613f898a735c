// A guarded heap for the test programs under Wine, where no address sanitizer runs: every C++
// allocation gets guard bytes on both sides, and a freed block is filled with a pattern and kept
// back for a while before it really goes. A write past either end shows when the block is freed;
// a write into a freed block (through a pointer kept after its owner went) shows when the block
// leaves the quarantine, or at the end of the test at the latest. Either ends the program at once
// with what it found, the size of the block and where it was made and freed (addresses in the
// program, to be looked up with nm).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "framework/rtl/WinApi.h"

namespace {

constexpr std::uint64_t kLive = 0x4C49564542304C4BULL;
constexpr std::uint64_t kFreed = 0x4652454544424C4BULL;
constexpr unsigned char kFreedFill = 0xDD;
constexpr unsigned char kNewFill = 0xAB;
constexpr unsigned char kGuardByte = 0xC5;
constexpr std::size_t kGuard = 32;
constexpr std::size_t kQuarantineBlocks = 65536;
constexpr std::size_t kQuarantineBytes = 48u << 20;

struct alignas(16) THeader {
    std::uint64_t Magic;
    std::size_t Size;
    void* MadeBy;
    void* FreedBy;
};

SRWLOCK lock = SRWLOCK_INIT;
THeader* quarantine[kQuarantineBlocks];
std::size_t quarantineNext = 0;
std::size_t quarantineBytes = 0;

unsigned char* FrontGuard(THeader* h) { return reinterpret_cast<unsigned char*>(h + 1); }
unsigned char* UserBytes(THeader* h) { return FrontGuard(h) + kGuard; }
unsigned char* BackGuard(THeader* h) { return UserBytes(h) + h->Size; }

[[noreturn]] void Found(const char* what, const THeader* h, std::size_t offset) {
    std::fprintf(stderr, "heap guard: %s: block of %llu bytes made by %p, freed by %p; first bad byte at %llu\n", what,
                 static_cast<unsigned long long>(h->Size), h->MadeBy, h->FreedBy,
                 static_cast<unsigned long long>(offset));
    std::fflush(stderr);
    std::abort();
}

void CheckGuards(const THeader* h) {
    const unsigned char* front = reinterpret_cast<const unsigned char*>(h + 1);
    for (std::size_t i = 0; i < kGuard; ++i)
        if (front[i] != kGuardByte) Found("written before the block", h, i);
    const unsigned char* back = front + kGuard + h->Size;
    for (std::size_t i = 0; i < kGuard; ++i)
        if (back[i] != kGuardByte) Found("written past the block", h, i);
}

void CheckUntouched(THeader* h) {
    const unsigned char* user = UserBytes(h);
    for (std::size_t i = 0; i < h->Size; ++i)
        if (user[i] != kFreedFill) Found("written after it was freed", h, i);
    CheckGuards(h);
}

void* Allocate(std::size_t size, void* madeBy) {
    auto* h = static_cast<THeader*>(_aligned_malloc(sizeof(THeader) + 2 * kGuard + size, 16));
    if (h == nullptr) throw std::bad_alloc();
    *h = THeader{kLive, size, madeBy, nullptr};
    std::memset(FrontGuard(h), kGuardByte, kGuard);
    std::memset(UserBytes(h), kNewFill, size);
    std::memset(BackGuard(h), kGuardByte, kGuard);
    return UserBytes(h);
}

void Release(void* p, void* freedBy) {
    if (p == nullptr) return;
    auto* h = reinterpret_cast<THeader*>(static_cast<unsigned char*>(p) - kGuard) - 1;
    if (h->Magic == kFreed) Found("freed twice", h, 0);
    if (h->Magic != kLive) {
        std::fprintf(stderr, "heap guard: %p freed by %p was never allocated here\n", p, freedBy);
        std::fflush(stderr);
        std::abort();
    }
    CheckGuards(h);
    h->Magic = kFreed;
    h->FreedBy = freedBy;
    std::memset(p, kFreedFill, h->Size);
    // The block takes the oldest one's place; while the quarantine holds too many bytes, the next
    // oldest leave too, a few at a time.
    constexpr int kMaxLeaving = 16;
    THeader* leaving[kMaxLeaving];
    int count = 0;
    AcquireSRWLockExclusive(&lock);
    const auto evict = [&](std::size_t slot) {
        if (quarantine[slot] == nullptr) return;
        quarantineBytes -= quarantine[slot]->Size;
        leaving[count++] = quarantine[slot];
        quarantine[slot] = nullptr;
    };
    evict(quarantineNext);
    quarantine[quarantineNext] = h;
    quarantineBytes += h->Size;
    quarantineNext = (quarantineNext + 1) % kQuarantineBlocks;
    for (std::size_t i = 0, slot = quarantineNext;
         i < kQuarantineBlocks && quarantineBytes > kQuarantineBytes && count < kMaxLeaving;
         ++i, slot = (slot + 1) % kQuarantineBlocks)
        evict(slot);
    ReleaseSRWLockExclusive(&lock);
    for (int i = 0; i < count; ++i) {
        CheckUntouched(leaving[i]);
        _aligned_free(leaving[i]);
    }
}

void CheckQuarantine() {
    AcquireSRWLockShared(&lock);
    for (THeader* h : quarantine)
        if (h != nullptr) CheckUntouched(h);
    ReleaseSRWLockShared(&lock);
}

// Each test ends with the freed blocks checked, so a finding names the test that made it.
class TQuarantineCheck : public testing::EmptyTestEventListener {
    void OnTestEnd(const testing::TestInfo&) override { CheckQuarantine(); }
};

const bool listening = [] {
    testing::UnitTest::GetInstance()->listeners().Append(new TQuarantineCheck);
    return true;
}();

}  // namespace

void* operator new(std::size_t size) { return Allocate(size, __builtin_return_address(0)); }
void* operator new[](std::size_t size) { return Allocate(size, __builtin_return_address(0)); }
void operator delete(void* p) noexcept { Release(p, __builtin_return_address(0)); }
void operator delete[](void* p) noexcept { Release(p, __builtin_return_address(0)); }
void operator delete(void* p, std::size_t) noexcept { Release(p, __builtin_return_address(0)); }
void operator delete[](void* p, std::size_t) noexcept { Release(p, __builtin_return_address(0)); }
