/*
 * Allocates zero-filled memory, mapping blocks of 4 MiB and more on Linux and using calloc
 * otherwise. mapped_ records the mapped length, which munmap needs and which tells Free which of
 * the two releases to use.
 */
#include "scan/ZeroedBlock.h"

#include <cstdlib>
#include <new>
#include <utility>

#ifdef __linux__
#include <sys/mman.h>
#endif

namespace {
constexpr size_t kMapThreshold = size_t{4} << 20;
}

ZeroedBlock::ZeroedBlock(size_t bytes)
{
    // A zero size leaves the block null and allocates nothing.
    if (bytes == 0)
        return;
#ifdef __linux__
    if (bytes >= kMapThreshold) {
        void *p = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (p == MAP_FAILED)
            throw std::bad_alloc();
        madvise(p, bytes, MADV_HUGEPAGE);  // advice only: ignored where unsupported
        data_ = p;
        mapped_ = bytes;
        return;
    }
#endif
    data_ = std::calloc(bytes, 1);
    if (!data_)
        throw std::bad_alloc();
}

ZeroedBlock::~ZeroedBlock() { Free(); }

ZeroedBlock::ZeroedBlock(ZeroedBlock &&other) noexcept
    : data_(std::exchange(other.data_, nullptr)), mapped_(std::exchange(other.mapped_, 0))
{
}

ZeroedBlock &ZeroedBlock::operator=(ZeroedBlock &&other) noexcept
{
    if (this != &other) {
        // The target's own memory is released before it takes over the other's. The other's
        // pointer is left null, so its destructor frees nothing.
        Free();
        data_ = std::exchange(other.data_, nullptr);
        mapped_ = std::exchange(other.mapped_, 0);
    }
    return *this;
}

void ZeroedBlock::Free()
{
#ifdef __linux__
    if (mapped_ != 0) {
        munmap(data_, mapped_);
        data_ = nullptr;
        mapped_ = 0;
        return;
    }
#endif
    std::free(data_);
    data_ = nullptr;
}
