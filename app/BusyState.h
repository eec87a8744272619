#pragma once

class TF1;

// The busy panel "잠시 기다려 주세요!" centred across the window and the
// hourglass cursor while a workbook is made; both go away with End() or on
// every way out of the scope.
class BusyState {
public:
    explicit BusyState(TF1 &form);
    ~BusyState();
    void End();

    BusyState(const BusyState &) = delete;
    BusyState &operator=(const BusyState &) = delete;

private:
    TF1 &form_;
    bool active_ = true;
};
