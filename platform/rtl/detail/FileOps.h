// Operating-system file steps shared by the line reader and the line writer; not for
// use outside the run-time library. Every step that fails throws EInOutError with the
// platform's code for the errno value.
#pragma once

#include <sys/stat.h>

#include <chrono>
#include <memory>
#include <string>

#include "platform/rtl/Strings.h"

namespace rtl::detail {

[[noreturn]] void Fail(int err, const String& path);
// The folder part of a path: "slovnik" for "slovnik/a.slv", "." for "a.slv".
String FolderOf(const String& path);

// Opens an existing file for reading without blocking (a FIFO or a device is refused
// with "File access denied" instead of freezing the program). Symbolic links are
// followed. The caller closes the descriptor.
int OpenRegularForReading(const String& path);

// The state of a path that is about to be written: false when nothing is there yet;
// throws "File access denied" for a symbolic link (a write never goes through one) or
// anything that is not a regular file.
bool ExistsAsRegularFile(const String& path, struct stat& st);

// Opens an existing regular file for writing without following a link and takes its
// exclusive lock, waiting up to two seconds for another writer (then "I/O error 32").
// The handle is checked to still be the file at the path: another writer may have
// renamed a new file over it while this one waited; the new file is then locked in
// the same two seconds. flags add to O_NOFOLLOW.
int OpenLockedForWriting(const String& path, int flags);

// When a wait for a lock that starts now gives up: two seconds on.
using LockDeadline = std::chrono::steady_clock::time_point;
LockDeadline LockWaitFromNow();
// Takes the exclusive lock of an open file, waiting until the deadline at most.
void LockWaiting(int fd, const String& path, LockDeadline until);

// The whole content of an open file, from its start.
std::unique_ptr<char[]> ReadAll(int fd, const String& path, size_t& size);
void WriteAll(int fd, const char* data, size_t size, const String& path);

}  // namespace rtl::detail
