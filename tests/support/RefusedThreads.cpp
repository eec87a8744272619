/*
 * For its lifetime, installs a thread starter that counts every request and throws
 * std::system_error once granted_ threads have started, unless granted_ is negative. The
 * destructor puts back the starter that was in force before.
 */
#include "tests/support/RefusedThreads.h"

#include <system_error>
#include <utility>

RefusedThreads::RefusedThreads(int granted) : granted_(granted)
{
    previous_ = SetThreadStarter([this](std::function<void()> work) {
        ++asked_;
        if (granted_ >= 0 && started_ >= granted_)
            throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
        std::thread thread(std::move(work));
        ++started_;
        return thread;
    });
}

RefusedThreads::~RefusedThreads() { SetThreadStarter(std::move(previous_)); }
