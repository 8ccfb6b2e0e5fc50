#pragma once

#include <linux/capability.h>

// Root ignores permission bits through the capabilities that override them. While this lives
// the calling thread works without those capabilities, so a read-only folder is read-only for
// it as for any user; they come back afterwards.
class WithoutPermissionOverride {
public:
    WithoutPermissionOverride();
    ~WithoutPermissionOverride();
    WithoutPermissionOverride(const WithoutPermissionOverride&) = delete;
    WithoutPermissionOverride& operator=(const WithoutPermissionOverride&) = delete;

    // True when the capabilities were dropped.
    bool Active() const { return _active; }

private:
    __user_cap_header_struct _header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct _saved[_LINUX_CAPABILITY_U32S_3] = {};
    bool _active = false;
};
