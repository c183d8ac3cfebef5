#include "platform/vcl/Background.h"

#include <QApplication>
#include <QMetaObject>
#include <thread>

#include "platform/vcl/Application.h"
#include "platform/vcl/QtApplication.h"

namespace vcl {

void RunInBackground(std::function<void()> work, std::function<void()> then) {
  QApplication* app = EnsureQtApplication();
  std::thread([app, work = std::move(work), then = std::move(then)]() mutable {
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
