#include "platform/rtl/Random.h"

namespace rtl {
namespace {
std::uint32_t state = 0;
}

std::uint32_t Random(std::uint32_t n) {
  state = state * 134775813u + 1u;
  return static_cast<std::uint32_t>((static_cast<std::uint64_t>(state) * n) >> 32);
}

std::uint32_t RandSeed() { return state; }
void SetRandSeed(std::uint32_t s) { state = s; }

}  // namespace rtl
