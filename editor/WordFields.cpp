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

void RequireStorable(std::initializer_list<QString> texts) {
  for (const QString& t : texts) {
    QString c = rtl::FirstUnencodableChar(t);
    if (!c.isEmpty()) throw EUnstorableCharacter(c);
  }
}

store::Dictionary DictionaryOfFields(const QString& name, const vcl::TEdit& language1, const vcl::TMemo& words1,
                                     const vcl::TEdit& language2, const vcl::TMemo& words2) {
  const QString l1 = language1.UnicodeText(), w1 = words1.UnicodeText();
  const QString l2 = language2.UnicodeText(), w2 = words2.UnicodeText();
  RequireStorable({name, l1, w1, l2, w2});
  // The word fields' line breaks read as LF here; the word-field rule takes LF as well
  // as CR LF.
  return {rtl::UnicodeToAnsi(l1), ReadWordField(rtl::UnicodeToAnsi(w1)), rtl::UnicodeToAnsi(l2),
          ReadWordField(rtl::UnicodeToAnsi(w2))};
}

}  // namespace editor
