// 8-bit text as the programs keep it: Windows-1250 bytes, stored and compared as they are.
// Source files are UTF-8; the _a literal turns a UTF-8 literal into its Windows-1250
// bytes, so Czech captions are written readably and never as escaped bytes.
#pragma once

#include <cstddef>
#include <string>

using String = std::string;

namespace rtl {
String Utf8ToAnsi(const char* utf8, std::size_t length);
}

inline String operator""_a(const char* utf8, std::size_t length) {
  return rtl::Utf8ToAnsi(utf8, length);
}
