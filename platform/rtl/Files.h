// What the file layer tells callers besides reading and writing lines: the platform's
// I/O code for an operating-system error, and whether two paths name one file.
#pragma once

#include "platform/rtl/Strings.h"

namespace rtl {

// The platform's I/O code for an errno value met while working on path: a missing file
// is 2, a missing folder 3, and so on; a code of the system's own is 10000 + errno.
int IoCodeFromErrno(int err, const String& path);

// Whether both paths exist and are the same file (same device and inode), links
// followed: two names for one file on a file system that ignores letter case, or a
// hard link.
bool SameFile(const String& a, const String& b);

}  // namespace rtl
