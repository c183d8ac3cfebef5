// Work that would hold up the windows done on a thread of its own, at a lower priority
// than the program's thread: `work` runs there,
// then `then` runs on the program's thread, between its other events, through the
// guarded dispatch. The work must touch no control and nothing that the program's
// thread may change meanwhile; what it makes, it hands over through what both share.
#pragma once

#include <functional>

namespace vcl {

void RunInBackground(std::function<void()> work, std::function<void()> then);

}  // namespace vcl
