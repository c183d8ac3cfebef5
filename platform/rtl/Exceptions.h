// The run-time library's errors. Every failing operation throws one of these; the
// windowing layer catches them at its guarded dispatch and shows the error box.
#pragma once

#include <exception>

#include "platform/rtl/Strings.h"

namespace rtl {

class Exception : public std::exception {
 public:
  explicit Exception(String message) : message_(std::move(message)) {}
  const String& Message() const { return message_; }  // UTF-8, as all text
  const char* what() const noexcept override { return message_.c_str(); }

 private:
  String message_;
};

// A failed file operation, with the platform's I/O error code.
class EInOutError : public Exception {
 public:
  explicit EInOutError(int code);
  int ErrorCode() const { return code_; }

 private:
  int code_;
};

// "'%s' is not a valid integer value" and its floating-point sibling.
class EConvertError : public Exception {
 public:
  using Exception::Exception;
};

// "List index out of bounds (%d)".
class EListError : public Exception {
 public:
  explicit EListError(long long index);
};

// The text of an I/O error code: "File not found", ..., "I/O error %d".
String IoErrorText(int code);

// The platform's I/O error codes.
namespace io {
constexpr int kFileNotFound = 2;
constexpr int kPathNotFound = 3;  // shown as "Invalid filename"
constexpr int kTooManyOpenFiles = 4;
constexpr int kAccessDenied = 5;
constexpr int kWriteProtect = 19;
constexpr int kSharingViolation = 32;
constexpr int kDiskFull = 112;
constexpr int kNameTooLong = 206;
}  // namespace io

}  // namespace rtl
