// A form file as the programs' forms are compiled (VOKABO_FORM_CODE), for the build's
// check that a form can reach its controls only through what they offer. Built as it
// is, it must compile; with REACH_QT_WIDGET or CALL_QT defined, it must not.
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"
#ifdef REACH_QT_WIDGET
#include "platform/vcl/QtWidget.h"
#endif

namespace formguard {

class TFormGuard : public vcl::TForm {
 public:
  TFormGuard() {
    Button1 = new vcl::TButton(this, 8, 8, 75, 25, String("OK"));
    Button1->SetEnabled(false);  // the control's own function
#ifdef CALL_QT
    Button1->setEnabled(true);  // Qt's, under the control
#endif
  }
  vcl::TButton* Button1;
};

vcl::TForm* MakeFormGuard() { return new TFormGuard; }

}  // namespace formguard
