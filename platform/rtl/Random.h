// The draw generator: the platform's linear congruential generator. Its state belongs
// to the run (rtl::Run): it starts at 0 when a run starts and is never seeded, so every
// run draws the same sequence for the same actions.
#pragma once

#include <cstdint>

namespace rtl {

// state := state * 134775813 + 1 (mod 2^32); result := state * n div 2^32.
std::uint32_t Random(std::uint32_t n);
std::uint32_t RandSeed();
void SetRandSeed(std::uint32_t state);

}  // namespace rtl
