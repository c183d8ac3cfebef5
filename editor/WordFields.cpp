#include "editor/WordFields.h"

#include "platform/rtl/CodePage.h"

namespace editor {

std::vector<AnsiString> ReadWordField(const AnsiString& text) {
  std::vector<AnsiString> words;
  size_t start = 0;
  for (;;) {
    size_t lf = text.find('\n', start);
    if (lf == AnsiString::npos) break;
    size_t end = lf > start && text[lf - 1] == '\r' ? lf - 1 : lf;
    words.emplace_back(text, start, end - start);
    start = lf + 1;
  }
  if (start < text.size()) words.emplace_back(text, start);
  return words;
}

void AppendWord(AnsiString& text, const AnsiString& word) {
  if (!text.empty() && text.back() != '\n') text += "\r\n";
  text += word;
  text += "\r\n";
}

AnsiString WordFieldText(const std::vector<AnsiString>& words) {
  size_t size = 0;
  for (const AnsiString& w : words) size += w.size() + 2;
  AnsiString text;
  text.reserve(size);
  for (const AnsiString& w : words) AppendWord(text, w);
  return text;
}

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

store::Dictionary DictionaryOfFields(const QString& name, const vcl::TEdit& language1, const vcl::TMemo& words1,
                                     const vcl::TEdit& language2, const vcl::TMemo& words2) {
  const QString l1 = language1.UnicodeText(), w1 = words1.UnicodeText();
  const QString l2 = language2.UnicodeText(), w2 = words2.UnicodeText();
  RequireStorable(name, Field::Line);
  RequireStorable(l1, Field::Line);
  RequireStorable(w1, Field::Words);
  RequireStorable(l2, Field::Line);
  RequireStorable(w2, Field::Words);
  // The word fields' line breaks read as LF here; the word-field rule takes LF as well
  // as CR LF.
  return {rtl::UnicodeToAnsi(l1), ReadWordField(rtl::UnicodeToAnsi(w1)), rtl::UnicodeToAnsi(l2),
          ReadWordField(rtl::UnicodeToAnsi(w2))};
}

}  // namespace editor
