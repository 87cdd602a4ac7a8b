#pragma once

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

// For one scope the calling thread is held to file permissions as any user is: root's
// override of them (CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH) leaves its effective set and comes
// back after. ok() is false where the system refused.
class PermissionsHold
{
public:
    PermissionsHold()
    {
        if (::geteuid() != 0) {
            mOk = true;
            return;
        }
        if (::syscall(SYS_capget, &mHeader, mSaved) != 0)
            return;
        __user_cap_data_struct held[2] = {mSaved[0], mSaved[1]};
        held[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
        mOk = mChanged = ::syscall(SYS_capset, &mHeader, held) == 0;
    }
    ~PermissionsHold()
    {
        if (mChanged)
            ::syscall(SYS_capset, &mHeader, mSaved);
    }
    PermissionsHold(const PermissionsHold&) = delete;
    PermissionsHold& operator=(const PermissionsHold&) = delete;
    bool ok() const { return mOk; }

private:
    __user_cap_header_struct mHeader{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct mSaved[2] = {};
    bool mOk = false;
    bool mChanged = false;
};
