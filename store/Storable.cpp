#include "store/Storable.h"

#include <algorithm>
#include <string_view>

#include "platform/rtl/CodePage.h"

namespace store {

EUnstorableCharacter::EUnstorableCharacter(const String& character)
    : rtl::Exception("Znak „" + character + "“ nelze uložit v kódování Windows-1250") {}

namespace {

constexpr size_t kNone = std::string_view::npos;

// Where the first line that is exactly "---" starts (a CR before its line break left
// aside, as reading the field leaves it), or npos.
size_t firstSeparatorWord(std::string_view text) {
  for (size_t start = 0; start <= text.size();) {
    const size_t lf = text.find('\n', start);
    const size_t end = lf == kNone ? text.size() : lf;
    size_t length = end - start;
    if (length > 0 && text[end - 1] == '\r') --length;
    if (text.substr(start, length) == "---") return start;
    if (lf == kNone) break;
    start = lf + 1;
  }
  return kNone;
}

}  // namespace

void RequireStorable(std::string_view text, Field field) {
  const size_t unencodable = field == Field::Name ? rtl::FirstOutsideWindows1250(text) : kNone;
  const size_t ctrlZ = text.find('\x1A');
  const size_t separator = field == Field::Words ? firstSeparatorWord(text) : kNone;
  // The offence that comes first in the text is the one reported.
  const size_t first = std::min({unencodable, ctrlZ, separator});
  if (first == kNone) return;
  if (first == ctrlZ) throw rtl::Exception("Znak Ctrl+Z (0x1A) nelze uložit: v souboru znamená jeho konec");
  if (first == separator) throw rtl::Exception("Slovo „---“ nelze uložit: v souboru odděluje jazyky");
  throw EUnstorableCharacter(rtl::FirstCharOutsideWindows1250(text));
}

}  // namespace store
