// The multi-line text field of the forms (the editor's word fields hold one word per
// line, up to half a million lines each). Text crosses as UTF-8: SetText takes CR LF,
// LF or a lone CR as a line break; Text gives the text as typed, in composed form, with
// a CR LF for each line break the user typed, never where a long line wraps on screen.
//
// The field owns its editing widget (MemoWidget, inside the layer) as every control
// owns its widget, and offers the forms what every control does (Controls.h) and the
// text.
#pragma once

#include <string_view>

#include "platform/rtl/Strings.h"
#include "platform/vcl/Controls.h"

namespace vcl {

class MemoWidget;

class TMemo final : public TControl {
 public:
  TMemo(TWinControl* parent, int left, int top, int width, int height);

  // Replaces the whole text in one step that undo does not take back.
  void SetText(String text);
  String Text() const;
  String TextLf() const;  // the same with one LF for each line break
  void Clear();           // as SetText(""), the undo history with it
  // The lines as the forms count them: "a" CR LF "b" CR LF is two lines, as is
  // "a" CR LF "b"; an empty field has none.
  int LineCount() const;

  // Selection and caret, in characters (UTF-16 units) from the start of the text.
  void SelectAll();
  int SelStart() const;
  int SelLength() const;
  void SetSelStart(int start);  // puts the caret there, nothing selected; clamped

  bool Focused() const;

  // The text against what SetText filled in last: the first and the last lines that no
  // change has touched since (views into the text filled in, valid until the next
  // SetText; Head empty or ending with LF, Tail whole lines of its end) and the text
  // between as TextLf has it, so that Head + Middle + Tail is TextLf(). False, and
  // nothing set, when the filled text is not kept (one not in composed form).
  struct Edited {
    std::string_view Head;
    String Middle;
    std::string_view Tail;
  };
  bool EditedSinceFill(Edited& edited) const;
  // How many times the field was filled (SetText, Clear): whether it still holds a fill.
  unsigned long Fills() const { return fills_; }

 private:
  MemoWidget* widget_;  // this control's widget, as the word field's widget it is
  String filled_;       // the lines SetText filled in (LF breaks), when they read back as they are
  bool hasFilled_ = false;
  unsigned long fills_ = 0;
};

}  // namespace vcl
