// The editor's start: its title and its three windows, created in the program's order
// (the start window first, then the new-dictionary and the editing window). The
// program, its tests, the screenshot tool and the benchmarks all start the editor
// through this one function.
#pragma once

namespace vcl {
class TApplication;
}

namespace editor {

void Start(vcl::TApplication& application);

}  // namespace editor
