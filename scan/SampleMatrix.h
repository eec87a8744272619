/*
 * Keeps a rows × cols matrix of T row by row in one ZeroedBlock, so every element starts at zero
 * and row r begins r × cols elements in. Copies allocate afresh and copy the bytes, while moves
 * hand over the block.
 */
#pragma once

#include "scan/ZeroedBlock.h"

#include <cstddef>
#include <cstring>
#include <new>

// A trace-by-sample matrix in one zero-filled allocation; m[trace] is the
// trace's row of samples.
template <typename T>
class SampleMatrix {
public:
    SampleMatrix() = default;
    SampleMatrix(const SampleMatrix &other) { CopyFrom(other); }
    SampleMatrix &operator=(const SampleMatrix &other)
    {
        // CopyFrom starts with Allocate, which releases this matrix's own block, so a self-copy
        // would lose the data before copying it.
        if (this != &other)
            CopyFrom(other);
        return *this;
    }
    SampleMatrix(SampleMatrix &&) noexcept = default;
    SampleMatrix &operator=(SampleMatrix &&) noexcept = default;

    // Throws std::bad_alloc when the memory is not available.
    void Allocate(int rows, int cols)
    {
        // Releasing first leaves an empty 0 × 0 matrix when the new block throws, or when rows or
        // cols is 0 or below.
        Release();
        if (rows <= 0 || cols <= 0)
            return;
        // The product is taken in size_t because 50000 rows of 50000 samples exceed the int range.
        const size_t count = static_cast<size_t>(rows) * static_cast<size_t>(cols);
        block_ = ZeroedBlock(count * sizeof(T));
        rows_ = rows;
        cols_ = cols;
    }

    void Release()
    {
        block_ = ZeroedBlock();
        rows_ = cols_ = 0;
    }

    bool Empty() const { return block_.Data() == nullptr; }
    int Rows() const { return rows_; }
    int Cols() const { return cols_; }
    size_t Size() const { return static_cast<size_t>(rows_) * static_cast<size_t>(cols_); }
    T *Data() { return static_cast<T *>(block_.Data()); }
    const T *Data() const { return static_cast<const T *>(block_.Data()); }
    T *operator[](int row) { return Data() + static_cast<size_t>(row) * static_cast<size_t>(cols_); }
    const T *operator[](int row) const { return Data() + static_cast<size_t>(row) * static_cast<size_t>(cols_); }

private:
    void CopyFrom(const SampleMatrix &other)
    {
        Allocate(other.rows_, other.cols_);
        if (!Empty())
            std::memcpy(Data(), other.Data(), Size() * sizeof(T));
    }

    ZeroedBlock block_;
    int rows_ = 0;
    int cols_ = 0;
};
