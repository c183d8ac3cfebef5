/*
 * Prepares the application and its three windows; Start must run before OpenWordList, which needs
 * Form1 and Form2 to exist.
 */
#include "editor/Start.h"

#include "editor/Unit1.h"
#include "editor/Unit2.h"
#include "editor/Unit3.h"
#include "platform/vcl/Application.h"
#include "product/About.h"

namespace editor {

void Start(vcl::TApplication& application) {
  application.SetTitle("Vokabo 3.0 - Editor slovníku");
  application.SetDesktopIdentity("vokabo-editor", product::LogoIcon());
  application.SetHelpFile(product::GuideFile());
  application.CreateForm(Form1);
  application.CreateForm(Form2);
  application.CreateForm(Form3);
}

void OpenWordList(vcl::TApplication& application, const String& path) {
  // Create mode is chosen so that Button1 of the start window leads to Form2, not Form3.
  Form1->RadioButton2->SetChecked(true);
  Form1->Show();
  application.Dispatch([&path] { Form2->OpenWordList(path); });
}

}  // namespace editor
