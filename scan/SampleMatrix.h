#pragma once

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

// A trace-by-sample matrix in one zero-filled allocation; m[trace] is the
// trace's row of samples. Large blocks come from calloc, which hands out
// pages the kernel has already zeroed, so allocating costs no extra pass.
template <typename T>
class SampleMatrix {
public:
    SampleMatrix() = default;
    SampleMatrix(const SampleMatrix &other) { CopyFrom(other); }
    SampleMatrix &operator=(const SampleMatrix &other)
    {
        if (this != &other)
            CopyFrom(other);
        return *this;
    }
    SampleMatrix(SampleMatrix &&) noexcept = default;
    SampleMatrix &operator=(SampleMatrix &&) noexcept = default;

    // Throws std::bad_alloc when the memory is not available.
    void Allocate(int rows, int cols)
    {
        Release();
        if (rows <= 0 || cols <= 0)
            return;
        const size_t count = static_cast<size_t>(rows) * static_cast<size_t>(cols);
        T *p = static_cast<T *>(std::calloc(count, sizeof(T)));
        if (!p)
            throw std::bad_alloc();
        data_.reset(p);
        rows_ = rows;
        cols_ = cols;
    }

    void Release()
    {
        data_.reset();
        rows_ = cols_ = 0;
    }

    bool Empty() const { return !data_; }
    int Rows() const { return rows_; }
    int Cols() const { return cols_; }
    size_t Size() const { return static_cast<size_t>(rows_) * static_cast<size_t>(cols_); }
    T *Data() { return data_.get(); }
    const T *Data() const { return data_.get(); }
    T *operator[](int row) { return data_.get() + static_cast<size_t>(row) * static_cast<size_t>(cols_); }
    const T *operator[](int row) const
    {
        return data_.get() + static_cast<size_t>(row) * static_cast<size_t>(cols_);
    }

private:
    struct FreeDeleter {
        void operator()(T *p) const { std::free(p); }
    };

    void CopyFrom(const SampleMatrix &other)
    {
        Allocate(other.rows_, other.cols_);
        if (data_)
            std::memcpy(data_.get(), other.data_.get(), Size() * sizeof(T));
    }

    std::unique_ptr<T, FreeDeleter> data_;
    int rows_ = 0;
    int cols_ = 0;
};
