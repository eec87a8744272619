#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

// Appends little-endian fields one by one, so tests can lay out a binary
// marking file from the format's field table without the program's writer.
class DzmBytes {
public:
    DzmBytes &I32(int32_t v)
    {
        for (int i = 0; i < 4; ++i)
            bytes.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i)));
        return *this;
    }
    DzmBytes &F64(double v)
    {
        uint64_t bits;
        std::memcpy(&bits, &v, 8);
        for (int i = 0; i < 8; ++i)
            bytes.push_back(static_cast<uint8_t>(bits >> (8 * i)));
        return *this;
    }
    // Text bytes, then zero bytes up to `width`.
    DzmBytes &Text(std::string_view text, size_t width)
    {
        const size_t start = bytes.size();
        bytes.insert(bytes.end(), text.begin(), text.end());
        bytes.resize(start + width, 0);
        return *this;
    }
    DzmBytes &Raw(const std::vector<uint8_t> &raw)
    {
        bytes.insert(bytes.end(), raw.begin(), raw.end());
        return *this;
    }
    std::vector<uint8_t> bytes;
};
