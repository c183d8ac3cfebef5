// The list box and the editable drop-down box. The list box is a view over a model of
// strings (uniform item sizes, text made only for the rows shown), so it takes a
// million entries in one call and inserts at the top in constant time.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "platform/rtl/Strings.h"
#include "platform/rtl/TextLines.h"
#include "platform/vcl/Controls.h"

namespace vcl {

class TListBox : public TControl {
 public:
  TListBox(TWinControl* parent, int left, int top, int width, int height);
  std::ptrdiff_t Count() const;
  // Valid until the list changes; throws "List index out of bounds (%d)".
  std::string_view Item(std::ptrdiff_t index) const;
  void Add(String item);
  void InsertTop(String item);
  void Clear();
  // Replaces every entry in one call; lines held as one text are shown from that text.
  void Assign(std::vector<String> items);
  void AssignLines(rtl::TextLines lines);
  std::vector<String> Items() const;
};

// Typing selects the first entry that begins with the typed text, ignoring letter
// case, and no entry when none does; the programs use the selected entry, never the
// edit text. Whenever the keyboard arrives at the box (as its window is shown, by Tab
// or Shift+Tab, by a click after another control had it, or sent there by the
// program) its whole text is selected, so that what the user types replaces it; when
// the window merely becomes active again, what was typed and selected stays, so that
// typing goes on where it was.
class TComboBox : public TControl {
 public:
  TComboBox(TWinControl* parent, int left, int top, int width, int height);
  void Assign(std::vector<String> items);
  std::ptrdiff_t Count() const;
  std::string_view Item(std::ptrdiff_t index) const;
  int ItemIndex() const;
  void SetItemIndex(int index);
  // The selected entry, empty when none is selected.
  String SelectedText() const;
};

}  // namespace vcl
