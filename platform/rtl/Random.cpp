/*
 * Draws numbers by advancing the state kept in the current run.
 */
#include "platform/rtl/Random.h"

#include "platform/rtl/Run.h"

namespace rtl {

std::uint32_t Random(std::uint32_t n) {
  std::uint32_t& state = Run::Current().randSeed;
  state = state * 134775813u + 1u;
  // Scales the state to 0..n-1: 0x80000000 with n = 6 gives 3.
  return static_cast<std::uint32_t>((static_cast<std::uint64_t>(state) * n) >> 32);
}

std::uint32_t RandSeed() { return Run::Current().randSeed; }
void SetRandSeed(std::uint32_t s) { Run::Current().randSeed = s; }

}  // namespace rtl
