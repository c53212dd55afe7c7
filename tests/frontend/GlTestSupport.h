// Helpers for tests that open a window.
#pragma once

#include <dlfcn.h>
#include <link.h>

namespace testutil {

// The GL driver keeps allocations in its globals and is unloaded when SDL quits, which the leak checker
// of the sanitizer build then reports as leaks of an unknown module. Keeping every loaded library
// loaded keeps those allocations reachable. Call while a window is open.
inline void KeepGlDriverLoaded() {
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) -> int {
            if (info->dlpi_name && info->dlpi_name[0])
                dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            return 0;
        },
        nullptr);
}

}  // namespace testutil
