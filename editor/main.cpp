#include "editor/Start.h"
#include "platform/vcl/Application.h"

int main() {
  vcl::TApplication application;
  editor::Start(application);
  return application.Run();
}
