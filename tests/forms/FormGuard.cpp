// A form file as the programs' forms are compiled (VOKABO_FORM_CODE, and no Qt on the
// include path), for the build's check that a form can reach its
// controls only through what they offer. Built as it is, it must compile; with any one
// of the variants below defined, it must not, at the variant's own line.
#ifdef INCLUDE_QAPPLICATION
#include <QApplication>
#endif
#ifdef INCLUDE_QLABEL
#include <QLabel>
#endif
#ifdef INCLUDE_QTWIDGETS_QLABEL
#include <QtWidgets/QLabel>
#endif
#ifdef INCLUDE_QSTRING
#include <QString>
#endif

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
    Edit1 = new vcl::TEdit(this, 8, 40, 75, 21);
    Memo1 = new vcl::TMemo(this, 8, 64, 75, 75);
#ifdef CALL_QT
    Button1->setEnabled(true);  // Qt's, under the control
#endif
#ifdef CALL_QT_STATIC
    QApplication::beep();
#endif
#ifdef NEW_QT_WIDGET
    new QLabel("Qt");
#endif
#ifdef CAST_TO_QT_BASE
    static_cast<QPushButton*>(Button1)->setEnabled(true);
#endif
#ifdef CAST_TO_QWIDGET
    ((QWidget*)Button1)->setEnabled(true);
#endif
#ifdef EDIT_UNICODE_TEXT
    (void)Edit1->UnicodeText();
#endif
#ifdef MEMO_UNICODE_TEXT
    (void)Memo1->UnicodeText();
#endif
  }
  vcl::TButton* Button1;
  vcl::TEdit* Edit1;
  vcl::TMemo* Memo1;
};

vcl::TForm* MakeFormGuard() { return new TFormGuard; }

}  // namespace formguard
