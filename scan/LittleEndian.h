/*
 * Reads and writes fixed-width integers and IEEE floats at a byte pointer in little-endian order,
 * whatever the host's byte order, by assembling and splitting bytes with shifts. The signed and
 * floating forms go through the unsigned function of the same width, so the byte-order rule lives
 * in the 16-, 32- and 64-bit unsigned functions alone.
 */
#pragma once

#include <cstdint>
#include <cstring>

// Explicit little-endian field access for the binary file layouts. Every
// function reads or writes exactly sizeof(T) bytes at p.
namespace LittleEndian {

inline uint16_t U16(const uint8_t *p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
// The uint16 to int16 conversion wraps, so the bytes FF FF read as -1.
inline int16_t I16(const uint8_t *p) { return static_cast<int16_t>(U16(p)); }
inline uint32_t U32(const uint8_t *p)
{
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
inline int32_t I32(const uint8_t *p) { return static_cast<int32_t>(U32(p)); }
inline uint64_t U64(const uint8_t *p) { return U32(p) | (static_cast<uint64_t>(U32(p + 4)) << 32); }
inline float F32(const uint8_t *p)
{
    uint32_t bits = U32(p);
    float f;
    // memcpy carries the bit pattern over unchanged without breaking aliasing rules; a cast of the
    // integer would convert its value instead.
    std::memcpy(&f, &bits, 4);
    return f;
}
inline double F64(const uint8_t *p)
{
    uint64_t bits = U64(p);
    double d;
    std::memcpy(&d, &bits, 8);
    return d;
}

inline void PutU16(uint8_t *p, uint16_t v)
{
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}
inline void PutI16(uint8_t *p, int16_t v) { PutU16(p, static_cast<uint16_t>(v)); }
inline void PutU32(uint8_t *p, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<uint8_t>(v >> (8 * i));
}
inline void PutI32(uint8_t *p, int32_t v) { PutU32(p, static_cast<uint32_t>(v)); }
inline void PutU64(uint8_t *p, uint64_t v)
{
    PutU32(p, static_cast<uint32_t>(v));
    PutU32(p + 4, static_cast<uint32_t>(v >> 32));
}
inline void PutF32(uint8_t *p, float f)
{
    uint32_t bits;
    std::memcpy(&bits, &f, 4);
    PutU32(p, bits);
}
inline void PutF64(uint8_t *p, double d)
{
    uint64_t bits;
    std::memcpy(&bits, &d, 8);
    PutU64(p, bits);
}

}  // namespace LittleEndian
