// The I/O error code an action fails with, 0 when it does not fail.
#pragma once

#include <functional>

#include "platform/rtl/Exceptions.h"

namespace testsupport {

inline int IoCodeOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const rtl::EInOutError& e) {
    return e.ErrorCode();
  }
  return 0;
}

}  // namespace testsupport
