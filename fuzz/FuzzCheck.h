// The fuzz targets' check of an invariant.
#pragma once

#include <cstdio>
#include <cstdlib>

// An invariant that must hold for every input; a failure aborts so the fuzzer records the input.
#define FUZZ_CHECK(condition)                                                                      \
    do {                                                                                           \
        if (!(condition)) {                                                                        \
            std::fprintf(stderr, "invariant failed: %s (%s:%d)\n", #condition, __FILE__,           \
                         __LINE__);                                                                \
            std::abort();                                                                          \
        }                                                                                          \
    } while (false)
