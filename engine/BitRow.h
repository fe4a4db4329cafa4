// BitRow.h - a row of 256 cells held as bits, and the whole-row bit operations the step is built from.
#pragma once

#include <algorithm>
#include <bit>
#include <cstdint>

// x86-64 always has SSE2; elsewhere, or when MOSSBANK_PORTABLE_STEP asks for it (the tests build
// the engine once that way too), the same operations run on four 64-bit words.
#if defined(__SSE2__) && !defined(MOSSBANK_PORTABLE_STEP)
#include <emmintrin.h>
#define MOSSBANK_STEP_SSE2 1
#else
#define MOSSBANK_STEP_SSE2 0
#endif

namespace LifeStep {

/// A row is cut into 16 chunks of 16 cells: chunk k is plane bytes 16k..16k+15 of the row.
constexpr int RowBits = 256;
constexpr int ChunkCells = 16;
constexpr int RowChunks = RowBits / ChunkCells;

/// Bit x stands for column x of a plane row (0 and Width + 1 are the ghost columns).
#if MOSSBANK_STEP_SSE2
struct TBitRow {
    __m128i Low, High; // columns 0..127 and 128..255
};

inline TBitRow operator&(TBitRow a, TBitRow b) { return {_mm_and_si128(a.Low, b.Low), _mm_and_si128(a.High, b.High)}; }
inline TBitRow operator|(TBitRow a, TBitRow b) { return {_mm_or_si128(a.Low, b.Low), _mm_or_si128(a.High, b.High)}; }
inline TBitRow operator^(TBitRow a, TBitRow b) { return {_mm_xor_si128(a.Low, b.Low), _mm_xor_si128(a.High, b.High)}; }
/// a & ~b.
inline TBitRow AndNot(TBitRow a, TBitRow b) { return {_mm_andnot_si128(b.Low, a.Low), _mm_andnot_si128(b.High, a.High)}; }
inline TBitRow ZeroRow() { return {_mm_setzero_si128(), _mm_setzero_si128()}; }
inline TBitRow FullRow() { return {_mm_set1_epi32(-1), _mm_set1_epi32(-1)}; }

inline bool IsZero(TBitRow a)
{
    const __m128i both = _mm_or_si128(a.Low, a.High);
    return _mm_movemask_epi8(_mm_cmpeq_epi8(both, _mm_setzero_si128())) == 0xFFFF;
}

// SSE2 shifts bits only within 64-bit lanes, so the bit that leaves each lane is carried into
// the next one by a byte shift of the lanes.

/// Bit x takes bit x - 1: every cell sees its left neighbour in its own place.
inline TBitRow FromLeft(TBitRow a)
{
    const __m128i lowOut = _mm_srli_epi64(a.Low, 63);
    const __m128i highOut = _mm_srli_epi64(a.High, 63);
    const __m128i low = _mm_or_si128(_mm_slli_epi64(a.Low, 1), _mm_slli_si128(lowOut, 8));
    const __m128i high = _mm_or_si128(_mm_slli_epi64(a.High, 1), _mm_or_si128(_mm_slli_si128(highOut, 8), _mm_srli_si128(lowOut, 8)));
    return {low, high};
}

/// Bit x takes bit x + 1: every cell sees its right neighbour.
inline TBitRow FromRight(TBitRow a)
{
    const __m128i lowOut = _mm_slli_epi64(a.Low, 63);
    const __m128i highOut = _mm_slli_epi64(a.High, 63);
    const __m128i low = _mm_or_si128(_mm_srli_epi64(a.Low, 1), _mm_or_si128(_mm_srli_si128(lowOut, 8), _mm_slli_si128(highOut, 8)));
    const __m128i high = _mm_or_si128(_mm_srli_epi64(a.High, 1), _mm_srli_si128(highOut, 8));
    return {low, high};
}

/// The row as 16 chunks of 16 bits (x86 is little-endian, so chunk k is the k-th 16-bit word).
inline void StoreChunks(TBitRow a, uint16_t* chunks)
{
    _mm_storeu_si128(reinterpret_cast<__m128i*>(chunks), a.Low);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(chunks + 8), a.High);
}
inline TBitRow LoadChunks(const uint16_t* chunks)
{
    return {_mm_loadu_si128(reinterpret_cast<const __m128i*>(chunks)),
            _mm_loadu_si128(reinterpret_cast<const __m128i*>(chunks + 8))};
}

/// Bit k set for each chunk k that holds a set bit.
inline unsigned ChunksInUse(TBitRow a)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i empty = _mm_packs_epi16(_mm_cmpeq_epi16(a.Low, zero), _mm_cmpeq_epi16(a.High, zero));
    return ~unsigned(_mm_movemask_epi8(empty)) & 0xFFFFu;
}

inline void StoreWords(TBitRow a, uint64_t* words)
{
    _mm_storeu_si128(reinterpret_cast<__m128i*>(words), a.Low);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(words + 2), a.High);
}
#else
struct TBitRow {
    uint64_t Word[4]; // columns 64i..64i+63 in word i, column 64i in its lowest bit
};

inline TBitRow operator&(const TBitRow& a, const TBitRow& b)
{
    return {{a.Word[0] & b.Word[0], a.Word[1] & b.Word[1], a.Word[2] & b.Word[2], a.Word[3] & b.Word[3]}};
}
inline TBitRow operator|(const TBitRow& a, const TBitRow& b)
{
    return {{a.Word[0] | b.Word[0], a.Word[1] | b.Word[1], a.Word[2] | b.Word[2], a.Word[3] | b.Word[3]}};
}
inline TBitRow operator^(const TBitRow& a, const TBitRow& b)
{
    return {{a.Word[0] ^ b.Word[0], a.Word[1] ^ b.Word[1], a.Word[2] ^ b.Word[2], a.Word[3] ^ b.Word[3]}};
}
/// a & ~b.
inline TBitRow AndNot(const TBitRow& a, const TBitRow& b)
{
    return {{a.Word[0] & ~b.Word[0], a.Word[1] & ~b.Word[1], a.Word[2] & ~b.Word[2], a.Word[3] & ~b.Word[3]}};
}
inline TBitRow ZeroRow() { return {{0, 0, 0, 0}}; }
inline TBitRow FullRow() { return {{~0ull, ~0ull, ~0ull, ~0ull}}; }

inline bool IsZero(const TBitRow& a) { return (a.Word[0] | a.Word[1] | a.Word[2] | a.Word[3]) == 0; }

/// Bit x takes bit x - 1: every cell sees its left neighbour in its own place.
inline TBitRow FromLeft(const TBitRow& a)
{
    return {{a.Word[0] << 1, (a.Word[1] << 1) | (a.Word[0] >> 63), (a.Word[2] << 1) | (a.Word[1] >> 63),
             (a.Word[3] << 1) | (a.Word[2] >> 63)}};
}

/// Bit x takes bit x + 1: every cell sees its right neighbour.
inline TBitRow FromRight(const TBitRow& a)
{
    return {{(a.Word[0] >> 1) | (a.Word[1] << 63), (a.Word[1] >> 1) | (a.Word[2] << 63),
             (a.Word[2] >> 1) | (a.Word[3] << 63), a.Word[3] >> 1}};
}

// Chunks are cut out with shifts, not by the words' memory layout, so byte order does not matter.
inline void StoreChunks(const TBitRow& a, uint16_t* chunks)
{
    for (int k = 0; k < RowChunks; ++k)
        chunks[k] = uint16_t(a.Word[k / 4] >> (16 * (k % 4)));
}
inline TBitRow LoadChunks(const uint16_t* chunks)
{
    TBitRow a = ZeroRow();
    for (int k = 0; k < RowChunks; ++k)
        a.Word[k / 4] |= uint64_t(chunks[k]) << (16 * (k % 4));
    return a;
}

/// Bit k set for each chunk k that holds a set bit.
inline unsigned ChunksInUse(const TBitRow& a)
{
    unsigned used = 0;
    for (int k = 0; k < RowChunks; ++k)
        used |= unsigned(((a.Word[k / 4] >> (16 * (k % 4))) & 0xFFFF) != 0) << k;
    return used;
}

inline void StoreWords(const TBitRow& a, uint64_t* words)
{
    for (int i = 0; i < 4; ++i)
        words[i] = a.Word[i];
}
#endif

/// The lowest and highest column whose bit is set; -1 for both when none is.
inline int LowestColumn(const TBitRow& a)
{
    uint64_t words[4];
    StoreWords(a, words);
    for (int i = 0; i < 4; ++i) {
        if (words[i] != 0)
            return 64 * i + std::countr_zero(words[i]);
    }
    return -1;
}
inline int HighestColumn(const TBitRow& a)
{
    uint64_t words[4];
    StoreWords(a, words);
    for (int i = 3; i >= 0; --i) {
        if (words[i] != 0)
            return 64 * i + std::bit_width(words[i]) - 1;
    }
    return -1;
}

/// Bits first..last set, the rest clear; 0 <= first, last <= 255.
inline TBitRow ColumnSpan(int first, int last)
{
    uint16_t chunks[RowChunks];
    for (int k = 0; k < RowChunks; ++k) {
        const int low = std::max(first - ChunkCells * k, 0);
        const int high = std::min(last - ChunkCells * k, ChunkCells - 1);
        chunks[k] = low > high ? 0 : uint16_t(((2u << high) - 1) & ~((1u << low) - 1));
    }
    return LoadChunks(chunks);
}

}
