// The editor's start: its title and its three windows, created in the program's order
// (the start window first, then the new-dictionary and the editing window). The
// program, its tests, the screenshot tool and the benchmarks all start the editor
// through this one function.
#pragma once

#include "platform/rtl/Strings.h"

namespace vcl {
class TApplication;
}

namespace editor {

void Start(vcl::TApplication& application);
// "vokabo-editor FILE": the start window in create mode, and over it the new-dictionary
// window filled from the word list in FILE (an unreadable file: the error box, and the
// window empty).
void OpenWordList(vcl::TApplication& application, const String& path);

}  // namespace editor
