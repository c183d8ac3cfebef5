#include "platform/rtl/Run.h"

#include "platform/rtl/Convert.h"

namespace rtl {
namespace {
Run* current = nullptr;
}  // namespace

Run::Run(ProcessWide) : decimalSeparator(LocaleDecimalSeparator()) {}

Run::Run() : Run(ProcessWide{}) {
  previous_ = current;
  current = this;
}

Run::~Run() {
  // Usually the current run ends; one that ends earlier leaves the chain where it is.
  for (Run** link = &current; *link; link = &(*link)->previous_) {
    if (*link == this) {
      *link = previous_;
      break;
    }
  }
}

Run& Run::Current() {
  if (current) return *current;
  static Run processWide{ProcessWide{}};  // never current: only while no run exists
  return processWide;
}

}  // namespace rtl
