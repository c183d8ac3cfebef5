#include "editor/Storable.h"

#include <algorithm>

#include "platform/rtl/CodePage.h"

namespace editor {

namespace {
QString unstorableMessage(const QString& character) {
  return QString::fromUtf8("Znak „%1“ nelze uložit v kódování Windows-1250").arg(character);
}
}  // namespace

EUnstorableCharacter::EUnstorableCharacter(const QString& character)
    : rtl::Exception(rtl::UnicodeToAnsi(unstorableMessage(character))), character_(character) {}

QString EUnstorableCharacter::DisplayMessage() const { return unstorableMessage(character_); }

namespace {

// Where the first line that is exactly "---" starts (a CR before its line break left
// aside, as reading the field leaves it), or -1.
qsizetype firstSeparatorWord(const QString& text) {
  static const QString kSeparator = QStringLiteral("---");
  for (qsizetype start = 0; start <= text.size();) {
    qsizetype lf = text.indexOf(QLatin1Char('\n'), start);
    qsizetype end = lf < 0 ? text.size() : lf;
    qsizetype length = end - start;
    if (length > 0 && text.at(end - 1) == QLatin1Char('\r')) --length;
    if (QStringView(text).mid(start, length) == kSeparator) return start;
    if (lf < 0) break;
    start = lf + 1;
  }
  return -1;
}

}  // namespace

void RequireStorable(const QString& text, Field field) {
  const qsizetype unencodable = rtl::FirstUnencodable(text);
  const qsizetype ctrlZ = text.indexOf(QChar(0x1A));
  const qsizetype separator = field == Field::Words ? firstSeparatorWord(text) : -1;
  // The offence that comes first in the text is the one reported.
  qsizetype first = -1;
  for (qsizetype at : {unencodable, ctrlZ, separator})
    if (at >= 0 && (first < 0 || at < first)) first = at;
  if (first < 0) return;
  if (first == ctrlZ) throw rtl::Exception("Znak Ctrl+Z (0x1A) nelze uložit: v souboru znamená jeho konec"_a);
  if (first == separator) throw rtl::Exception("Slovo „---“ nelze uložit: v souboru odděluje jazyky"_a);
  throw EUnstorableCharacter(rtl::FirstUnencodableChar(text.mid(first)));
}

bool WordsAreStorable(const String& text, const std::vector<String>& words) {
  return text.find('\x1A') == String::npos && std::find(words.begin(), words.end(), "---") == words.end();
}

}  // namespace editor
