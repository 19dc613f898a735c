/*
 * Decodes an LZHUF stream into exactly count bytes. LZHUnpack allocates one Tables for the call
 * and then decodes symbols in a loop. DecodeChar finds each symbol by walking the adaptive tree
 * one bit at a time, then updates the tree. Symbols below 256 are literal bytes; the others are
 * match lengths, whose ring offset DecodePosition reads. GetBit and GetByte take bits from a
 * 32-bit register, which FillBits refills from the read callback.
 */
#include "skin/archive/Lzh.h"

#include <algorithm>
#include <array>
#include <new>

#include "skin/archive/LzhTree.h"

namespace {
constexpr int kBlockSize = 4096;
}

// Everything one decode needs, allocated together at its start and freed at its end.
struct TLZH::Tables {
    TLzhTree tree;
    std::array<Byte, kLzhRingSize + kLzhLookAhead - 1> ring{};
    std::array<Byte, kBlockSize> input{};
    std::array<Byte, kBlockSize> output{};
    const TLzhReadBlock* read = nullptr;
    int inputAt = 0;
    int inputEnd = 0;
    bool inputDone = false;
    // Bits not yet used, the next one in bit 31; bitCount of them are real.
    std::uint32_t bits = 0;
    int bitCount = 0;
};

TLZH::TLZH() = default;
TLZH::~TLZH() = default;

void TLZH::AllocTables() {
    try {
        tables_ = std::make_unique<Tables>();
    } catch (const std::bad_alloc&) {
        throw ElzhException(kLzhNoMemoryMessage);
    }
}

// Freeing memory cannot fail here, so the decoder never raises the format's "Error freeing memory"
// message.
void TLZH::FreeTables() { tables_.reset(); }

void TLZH::FillBits() {
    Tables& t = *tables_;
    // Refills while 24 or fewer bits are real, so a whole byte fits below them; the register ends
    // with 25 to 32 real bits.
    while (t.bitCount <= 24) {
        if (t.inputAt == t.inputEnd && !t.inputDone) {
            const Int64 got = (*t.read)(t.input.data(), kBlockSize);
            t.inputAt = 0;
            // A negative or oversized return is clamped to 0..4096, and a 0 stops further reads.
            t.inputEnd = static_cast<int>(std::clamp<Int64>(got, 0, kBlockSize));
            t.inputDone = t.inputEnd == 0;
        }
        // Past the end of the input every byte reads as zero.
        const std::uint32_t byte = t.inputAt < t.inputEnd ? t.input[t.inputAt++] : 0;
        t.bits |= byte << (24 - t.bitCount);
        t.bitCount += 8;
    }
}

inline int TLZH::GetBit() {
    Tables& t = *tables_;
    if (t.bitCount < 1) FillBits();
    const int bit = static_cast<int>(t.bits >> 31);
    t.bits <<= 1;
    --t.bitCount;
    return bit;
}

inline int TLZH::GetByte() {
    Tables& t = *tables_;
    if (t.bitCount < 8) FillBits();
    const int byte = static_cast<int>(t.bits >> 24);
    t.bits <<= 8;
    t.bitCount -= 8;
    return byte;
}

int TLZH::DecodeChar() {
    TLzhTree& tree = tables_->tree;
    int node = tree.Son(kLzhRoot);
    while (node < kLzhTableSize) node = tree.Son(node + GetBit());
    const int symbol = node - kLzhTableSize;
    tree.UpdateTree(symbol);
    return symbol;
}

int TLZH::DecodePosition() {
    const TLzhPositionTables& tables = LzhPositionTables();
    int i = GetByte();
    const int upper = tables.Code[i] << 6;
    // Reads Bits[i] - 2 more bits: first byte 0x05 (code 0, Bits 3) reads one bit b, giving i = 10
    // + b and position 10 + b.
    for (int j = tables.Bits[i] - 2; j > 0; --j) i = (i << 1) + GetBit();
    return upper | (i & 0x3F);
}

void TLZH::LZHUnpack(Int64 count, const TLzhWriteBlock& write, const TLzhReadBlock& read) {
    if (count <= 0) return;
    AllocTables();
    // Frees the tables on every exit, including when a callback raises.
    struct Release {
        TLZH& lzh;
        ~Release() { lzh.FreeTables(); }
    } release{*this};

    Tables& t = *tables_;
    t.read = &read;
    std::fill(t.ring.begin(), t.ring.begin() + kLzhFirstPosition, kLzhRingFill);
    int r = kLzhFirstPosition;
    int pending = 0;  // bytes in t.output
    Int64 written = 0;
    auto put = [&](Byte byte) {
        t.ring[r] = byte;
        // The mask wraps r because the ring size is a power of two.
        r = (r + 1) & (kLzhRingSize - 1);
        // Bytes past count still enter the ring but are not output.
        if (written + pending < count) {
            t.output[pending++] = byte;
            if (pending == kBlockSize) {
                write(t.output.data(), pending);
                written += pending;
                pending = 0;
            }
        }
    };
    while (written + pending < count) {
        const int c = DecodeChar();
        if (c < 256) {
            put(static_cast<Byte>(c));
        } else {
            // The decoded value is the distance back from r less one; a negative start is wrapped
            // by the mask below.
            const int start = r - DecodePosition() - 1;
            // Symbol 256 gives length 3, symbol 313 gives 60.
            const int length = c - 255 + kLzhThreshold;
            for (int k = 0; k < length; ++k) put(t.ring[(start + k) & (kLzhRingSize - 1)]);
        }
    }
    // Writes the last partial block; when count is a multiple of 4096 there is none.
    if (pending > 0) write(t.output.data(), pending);
}
