#pragma once

#include <memory>

// A dialog that lives while its command runs: created with the window as
// owner, published in its global pointer, and destroyed exactly once when
// the command ends, also when an exception leaves it.
template <typename T>
class ScopedDialog {
public:
    template <typename... Args>
    explicit ScopedDialog(T *&global, Args &&...args)
        : global_(global), dialog_(std::make_unique<T>(std::forward<Args>(args)...))
    {
        global_ = dialog_.get();
    }
    ~ScopedDialog() { global_ = nullptr; }
    ScopedDialog(const ScopedDialog &) = delete;
    ScopedDialog &operator=(const ScopedDialog &) = delete;

    T *operator->() const { return dialog_.get(); }
    T &operator*() const { return *dialog_; }

private:
    T *&global_;
    std::unique_ptr<T> dialog_;
};
