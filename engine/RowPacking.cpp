// RowPacking.cpp - packing plane rows into bits and writing the next generation back as ages, with SSE2 or portably.
#include "RowPacking.h"

#include <algorithm>
#include <bit>

namespace LifeStep {

namespace {

constexpr uint8_t AgeStep = 0x10;
constexpr uint8_t OldestByte = 0x70;

}

#if MOSSBANK_STEP_SSE2

namespace {

// One byte of 0xFF for each set bit of a chunk: the low byte of the chunk is spread over bytes
// 0..7, the high byte over 8..15, and each byte then keeps only its own bit.
__m128i ExpandChunk(uint16_t bits)
{
    const __m128i ownBit = _mm_setr_epi8(1, 2, 4, 8, 16, 32, 64, -128, 1, 2, 4, 8, 16, 32, 64, -128);
    __m128i spread = _mm_cvtsi32_si128(bits);
    spread = _mm_unpacklo_epi8(spread, spread);
    spread = _mm_unpacklo_epi16(spread, spread);
    spread = _mm_shuffle_epi32(spread, 0x50);
    return _mm_cmpeq_epi8(_mm_and_si128(spread, ownBit), ownBit);
}

}

void PackChunks(const uint8_t* planeRow, int first, int last, uint16_t* chunks)
{
    const __m128i zero = _mm_setzero_si128();
    for (int k = first; k <= last; ++k) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(planeRow + ChunkCells * k));
        chunks[k] = uint16_t(~_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, zero)));
    }
}

int WriteBackChunks(uint8_t* planeRow, const uint16_t* next, unsigned chunks, uint8_t* columnTally)
{
    const __m128i ageStep = _mm_set1_epi8(char(AgeStep));
    const __m128i oldest = _mm_set1_epi8(char(OldestByte));
    __m128i rowTally = _mm_setzero_si128();
    // Walking the set bits costs one hard-to-guess branch per row, where testing each chunk
    // would cost one per chunk in a soup.
    for (; chunks != 0; chunks &= chunks - 1) {
        const int k = std::countr_zero(chunks);
        __m128i* bytesAt = reinterpret_cast<__m128i*>(planeRow + ChunkCells * k);
        __m128i* tallyAt = reinterpret_cast<__m128i*>(columnTally + ChunkCells * k);
        const __m128i live = ExpandChunk(next[k]);
        // Bytes are 0 or 0x10..0x70, so the unsigned minimum caps the age without overflow.
        const __m128i older = _mm_min_epu8(_mm_add_epi8(_mm_loadu_si128(bytesAt), ageStep), oldest);
        _mm_storeu_si128(bytesAt, _mm_and_si128(older, live));
        // A live byte is 0xFF, that is -1: subtracting it counts the cell.
        _mm_store_si128(tallyAt, _mm_sub_epi8(_mm_load_si128(tallyAt), live));
        rowTally = _mm_sub_epi8(rowTally, live);
    }
    // Each byte of the row's tally is at most 16; the sum of absolute differences adds them up.
    const __m128i sums = _mm_sad_epu8(rowTally, _mm_setzero_si128());
    return _mm_cvtsi128_si32(sums) + _mm_cvtsi128_si32(_mm_srli_si128(sums, 8));
}

#else

void PackChunks(const uint8_t* planeRow, int first, int last, uint16_t* chunks)
{
    for (int k = first; k <= last; ++k) {
        const uint8_t* bytes = planeRow + ChunkCells * k;
        unsigned bits = 0;
        for (int j = 0; j < ChunkCells; ++j)
            bits |= unsigned(bytes[j] != 0) << j;
        chunks[k] = uint16_t(bits);
    }
}

int WriteBackChunks(uint8_t* planeRow, const uint16_t* next, unsigned chunks, uint8_t* columnTally)
{
    int population = 0;
    for (; chunks != 0; chunks &= chunks - 1) {
        const int k = std::countr_zero(chunks);
        uint8_t* bytes = planeRow + ChunkCells * k;
        uint8_t* tally = columnTally + ChunkCells * k;
        for (int j = 0; j < ChunkCells; ++j) {
            const bool live = (next[k] >> j) & 1u;
            bytes[j] = live ? uint8_t(std::min(bytes[j] + AgeStep, int(OldestByte))) : 0;
            tally[j] = uint8_t(tally[j] + live);
            population += live;
        }
    }
    return population;
}

#endif

}
