#pragma once
// The entry point of a fuzz target. libFuzzer calls it with each input it makes; the replay
// driver (replay_main.cpp) calls it with each file of the committed corpus. A target checks
// its properties with Require() and returns 0.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size);

namespace fuzz
{

// Stops the run with a message when a property does not hold; libFuzzer then saves the
// input that broke it as a crash file.
inline void Require(bool holds, const char *property)
{
    if (!holds)
    {
        std::fprintf(stderr, "property broken: %s\n", property);
        std::abort();
    }
}

} // namespace fuzz
