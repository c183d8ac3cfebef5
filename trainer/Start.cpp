/*
 * Sets the application's title, desktop identity and help file, then creates the three windows;
 * Form1 comes first because TForm2's default source is *Form1.
 */
#include "trainer/Start.h"

#include "platform/vcl/Application.h"
#include "product/About.h"
#include "trainer/Unit1.h"
#include "trainer/Unit2.h"
#include "trainer/Unit3.h"

namespace trainer {

void Start(vcl::TApplication& application) {
  application.SetTitle("Vokabo 3.0");
  application.SetDesktopIdentity("vokabo-trainer", product::LogoIcon());
  application.SetHelpFile(product::GuideFile());
  application.CreateForm(Form1);
  application.CreateForm(Form2);
  application.CreateForm(Form3);
}

}  // namespace trainer
