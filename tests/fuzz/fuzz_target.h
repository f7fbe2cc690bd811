#pragma once
// The entry point of a fuzz target. libFuzzer calls it with each input it makes; the replay
// driver (replay_main.cpp) calls it with each file of the committed corpus. A target checks
// its properties with Require() (or Broken(), where the code that follows relies on the
// property) and returns 0.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size);

namespace fuzz
{

// Stops the run with a message: a property does not hold. libFuzzer then saves the input
// that broke it as a crash file.
[[noreturn]] inline void Broken(const char *property)
{
    std::fprintf(stderr, "property broken: %s\n", property);
    std::abort();
}

// Stops the run with a message when a property does not hold.
inline void Require(bool holds, const char *property)
{
    if (!holds)
    {
        Broken(property);
    }
}

} // namespace fuzz
