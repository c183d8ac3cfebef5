#include "editor/Unit1.h"
#include "editor/Unit2.h"
#include "editor/Unit3.h"
#include "platform/vcl/Application.h"

int main() {
  vcl::TApplication application;
  application.SetTitle("Vokabo 3.0 - Editor slovníku"_a);
  application.CreateForm(editor::Form1);
  application.CreateForm(editor::Form2);
  application.CreateForm(editor::Form3);
  return application.Run();
}
