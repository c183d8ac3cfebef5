#include "platform/vcl/Background.h"

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <QApplication>
#include <QMetaObject>
#include <thread>

#include "platform/vcl/Application.h"
#include "platform/vcl/QtApplication.h"

namespace vcl {

void RunInBackground(std::function<void()> work, std::function<void()> then) {
  QApplication* app = EnsureQtApplication();
  std::thread([app, work = std::move(work), then = std::move(then)]() mutable {
    // Behind the program's own thread, which paints the windows meanwhile (on Linux a
    // thread's nice value is its own).
    ::setpriority(PRIO_PROCESS, static_cast<id_t>(::syscall(SYS_gettid)), 10);
    work();
    // The application object lives as long as the process.
    QMetaObject::invokeMethod(
        app,
        [then = std::move(then)] {
          if (Application) Application->Dispatch(then);
        },
        Qt::QueuedConnection);
  }).detach();
}

}  // namespace vcl
