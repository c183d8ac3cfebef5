// Assertions of the fast scans' bounds rules (the room an output needs, the bytes a
// block may read past its end): on in debug builds and in the sanitizer builds
// (VOKABO_CHECKS), where a broken rule stops the program at once with its place; nothing
// at all in a release build.
#pragma once

#if !defined(NDEBUG) || defined(VOKABO_CHECKS)
#include <cstdio>
#include <cstdlib>
#define VOKABO_ASSERT(condition) \
  ((condition)                   \
       ? static_cast<void>(0)    \
       : (std::fprintf(stderr, "%s:%d: bounds rule broken: %s\n", __FILE__, __LINE__, #condition), std::abort()))
#else
#define VOKABO_ASSERT(condition) static_cast<void>(sizeof(condition))  // names used, nothing run
#endif
