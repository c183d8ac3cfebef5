// Work that a hidden window does not need until it is shown, done once the program is
// idle after its first window is drawn (the application object starts it then), one
// piece a turn of the event loop, so that a key or a click between them waits for one
// piece at most. Work for an object that is gone by then is left out.
#pragma once

#include <QObject>
#include <functional>

namespace vcl {

void WhenIdle(QObject* context, std::function<void()> work);
// The application object's: after its main window's first paint in a run of the event
// loop, the work waiting is done; when the run ends, work waits for the next one.
void StartIdleWork();
void StopIdleWork();

}  // namespace vcl
