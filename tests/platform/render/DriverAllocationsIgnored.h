#pragma once
// For tests that draw through the GL driver under the leak checker.
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace mm::test {

// The GL driver (Mesa) keeps allocations of its own until the process ends, some made from code it
// compiles at run time; the leak checker cannot tell them from ours, so it looks away while GL runs.
struct DriverAllocationsIgnored {
#if defined(__SANITIZE_ADDRESS__)
    DriverAllocationsIgnored() {
        __lsan_disable();
    }
    ~DriverAllocationsIgnored() {
        __lsan_enable();
    }
#endif
};

}  // namespace mm::test
