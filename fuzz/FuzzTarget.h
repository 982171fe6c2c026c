// The body of one fuzz target: the libFuzzer main and the replay test both call FuzzOne on
// every input. FUZZ_CHECK states a property the parsers must keep on any bytes; a broken one
// aborts, so it counts as a crash under libFuzzer and fails the replay test in a plain build.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

int FuzzOne(const std::uint8_t* data, std::size_t size);

#define FUZZ_CHECK(cond)                                                                     \
    do {                                                                                     \
        if (!(cond)) {                                                                       \
            std::fprintf(stderr, "%s:%d: property broken: %s\n", __FILE__, __LINE__, #cond); \
            std::abort();                                                                    \
        }                                                                                    \
    } while (0)
