#pragma once

#include <cstddef>

// A zero-filled block of memory owned by this object. Large blocks are mapped
// straight from the system (pages arrive zeroed, so there is no extra pass)
// and, on Linux, asked for huge pages: a scan of hundreds of megabytes then
// costs a few hundred page faults instead of hundreds of thousands.
class ZeroedBlock {
public:
    ZeroedBlock() = default;
    // Throws std::bad_alloc when the memory is not available.
    explicit ZeroedBlock(size_t bytes);
    ~ZeroedBlock();
    ZeroedBlock(const ZeroedBlock &) = delete;
    ZeroedBlock &operator=(const ZeroedBlock &) = delete;
    ZeroedBlock(ZeroedBlock &&other) noexcept;
    ZeroedBlock &operator=(ZeroedBlock &&other) noexcept;

    void *Data() const { return data_; }

private:
    void Free();

    void *data_ = nullptr;
    size_t mapped_ = 0;  // bytes mapped, 0 for a calloc block
};
