/*
 * Creates the application, starts the trainer in it and returns Run's result as the exit code.
 */
#include "platform/vcl/Application.h"
#include "trainer/Start.h"

int main() {
  vcl::TApplication application;
  trainer::Start(application);
  return application.Run();
}
