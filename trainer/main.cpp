#include "platform/vcl/Application.h"
#include "trainer/Unit1.h"
#include "trainer/Unit2.h"

int main() {
  vcl::TApplication application;
  application.SetTitle("Vokabo 3.0");
  application.CreateForm(trainer::Form1);
  application.CreateForm(trainer::Form2);
  return application.Run();
}
