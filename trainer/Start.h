// The trainer's start: its title and its two windows, created in the program's order
// (the main window first, then the learning window). The program, its tests, the
// screenshot tool and the benchmarks all start the trainer through this one function.
#pragma once

namespace vcl {
class TApplication;
}

namespace trainer {

void Start(vcl::TApplication& application);

}  // namespace trainer
