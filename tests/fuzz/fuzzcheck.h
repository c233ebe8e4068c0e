// What the fuzz harnesses check besides crashes: a promise of a unit that does not hold ends the
// run as a crash does, so that libFuzzer and the corpus driver both keep the input that broke it.
#pragma once

#include <cstdio>
#include <cstdlib>

namespace fuzzcheck {

[[noreturn]] inline void failed(const char* condition, const char* file, int line)
{
    std::fprintf(stderr, "%s:%d: does not hold: %s\n", file, line, condition);
    std::abort();
}

} // namespace fuzzcheck

#define FUZZ_CHECK(condition)                                                                      \
    ((condition) ? void(0) : fuzzcheck::failed(#condition, __FILE__, __LINE__))
