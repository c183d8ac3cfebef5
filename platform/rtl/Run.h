// One run of a program, as far as the run-time library keeps state for it: the draw
// generator's state, the decimal separator and the collation. A run starts them afresh
// (the generator at 0, the separator and the collation from the user's locale) and is
// current until it ends; then the run it interrupted, if any, is current again, so
// nothing one run changed reaches the next. The application object owns the program's
// run; a test of the run-time library that changes any of these makes one of its own.
// Outside every run the library uses a process-wide one that starts the same way.
#pragma once

#include <QLocale>
#include <cstdint>
#include <optional>

namespace rtl {

class Run {
 public:
  Run();
  ~Run();
  Run(const Run&) = delete;
  Run& operator=(const Run&) = delete;

  // The latest run that has not ended, or the process-wide one.
  static Run& Current();

  // Read and changed through Random and SetRandSeed, DecimalSeparator and
  // SetDecimalSeparator, SetCollationLocale.
  std::uint32_t randSeed = 0;
  char decimalSeparator = '.';
  std::optional<QLocale> collation;  // unset: the user's collation, read at each sort

 private:
  struct ProcessWide {};
  explicit Run(ProcessWide);
  Run* previous_ = nullptr;
};

}  // namespace rtl
