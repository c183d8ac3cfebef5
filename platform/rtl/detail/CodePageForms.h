// The Windows-1250 code page's UTF-8 forms, for the decoders of the run-time library
// (CodePage.cpp, and the one-pass decode and split beside TextLines); not for use
// outside the run-time library.
#pragma once

#include <cstdint>

namespace rtl::detail {

// The UTF-8 form of a byte: one to three bytes (copied as four).
struct Utf8Char {
  char bytes[4];
  unsigned size;
};
// Every byte's form, ASCII as itself; 256 entries.
const Utf8Char* Windows1250Forms();
// The UTF-8 form of every pair of bytes: up to six bytes of text, its length in the top
// byte, indexed by the two bytes as a little-endian load gives them (the first in the
// low byte). Built at first use.
const std::uint64_t* Windows1250PairForms();

}  // namespace rtl::detail
