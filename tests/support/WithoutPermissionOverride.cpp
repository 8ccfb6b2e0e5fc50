/*
 * Saves the thread's capability sets, clears the effective bits of three permission-overriding
 * capabilities in a copy, and installs that copy. The destructor restores the saved sets only if
 * installing succeeded.
 */
#include "WithoutPermissionOverride.h"

#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <iterator>

WithoutPermissionOverride::WithoutPermissionOverride() {
    // If reading fails, nothing changes and Active stays false.
    if (syscall(SYS_capget, &_header, _saved) != 0) {
        return;
    }
    __user_cap_data_struct reduced[_LINUX_CAPABILITY_U32S_3];
    std::copy(std::begin(_saved), std::end(_saved), std::begin(reduced));
    for (int capability : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER}) {
        reduced[CAP_TO_INDEX(capability)].effective &= ~CAP_TO_MASK(capability);
    }
    _active = syscall(SYS_capset, &_header, reduced) == 0;
}

WithoutPermissionOverride::~WithoutPermissionOverride() {
    if (_active) {
        syscall(SYS_capset, &_header, _saved);
    }
}
