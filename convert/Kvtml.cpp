// KVTML 2.0: a root element "kvtml" (version "2.0") holding "identifiers", one
// "identifier" per language (attribute id, its "name"), and "entries", one "entry" per
// word with a "translation" per language (attribute id, the identifier's), whose
// "text" is the word; "lessons" group the entries by their ids.
#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <map>

#include "convert/Detail.h"
#include "convert/Xml.h"
#include "platform/rtl/CodePage.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Unicode.h"

namespace convert::detail {

namespace {

// The encoding the XML declaration names, as it is written; empty where it names none.
String declaredEncoding(std::string_view text) {
  if (!text.starts_with("<?xml")) return {};
  const std::string_view declaration = text.substr(0, text.find("?>"));
  size_t at = declaration.find("encoding");
  if (at == std::string_view::npos) return {};
  at += 8;
  while (at < declaration.size() && (declaration[at] == ' ' || declaration[at] == '=')) ++at;
  if (at >= declaration.size() || (declaration[at] != '"' && declaration[at] != '\'')) return {};
  const size_t close = declaration.find(declaration[at], at + 1);
  if (close == std::string_view::npos) return {};
  return String(declaration.substr(at + 1, close - at - 1));
}

String latin1ToUtf8(std::string_view bytes) {
  String out;
  out.reserve(bytes.size() + bytes.size() / 8);
  for (const char c : bytes) AppendUtf8(char32_t(static_cast<unsigned char>(c)), out);
  return out;
}

// The document as UTF-8 text: UTF-16 after its mark (or without one, told by "<?" in
// either byte order), else the encoding the declaration names (UTF-8 where it names
// none or the UTF-8 mark stands first).
struct Document {
  String decoded;
  std::string_view text;
  String encoding;
};

Document decode(std::string_view bytes, const String& file) {
  Document d;
  const bool little = bytes.starts_with("\xFF\xFE") || bytes.starts_with(std::string_view("<\0?\0", 4));
  const bool big = bytes.starts_with("\xFE\xFF") || bytes.starts_with(std::string_view("\0<\0?", 4));
  if (little || big) {
    const bool mark = bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF");
    d.decoded = Utf16ToUtf8(bytes.substr(mark ? 2 : 0), big);
    d.text = d.decoded;
    d.encoding = big ? "UTF-16 BE" : "UTF-16 LE";
    return d;
  }
  const bool mark = bytes.starts_with("\xEF\xBB\xBF");
  const std::string_view body = bytes.substr(mark ? 3 : 0);
  d.encoding = declaredEncoding(body);
  const String name = AsciiLower(d.encoding);
  if (mark || name.empty() || name == "utf-8" || name == "utf8") {
    // A file said to be UTF-8 (or saying nothing, which means UTF-8) that is not.
    if (!rtl::IsWellFormedUtf8(body)) {
      const size_t bad = FirstMalformed(body);
      throw EFileFault(file, long(std::count(body.begin(), body.begin() + long(bad), '\n') + 1),
                       "text není v kódování UTF-8, které soubor uvádí");
    }
    d.text = body;
    if (d.encoding.empty() || mark) d.encoding = "UTF-8";
  } else if (name == "iso-8859-1" || name == "iso8859-1" || name == "latin1" || name == "latin-1" ||
             name == "us-ascii" || name == "ascii") {
    d.decoded = latin1ToUtf8(body);
  } else if (name == "windows-1250" || name == "cp1250") {
    d.decoded = rtl::Windows1250ToUtf8(body);
  } else {
    throw EFileFault(file, 1,
                     "kódování „" + d.encoding + "“ číst nelze; číst lze UTF-8, UTF-16, ISO-8859-1 a Windows-1250");
  }
  if (d.text.empty()) d.text = d.decoded;
  return d;
}

}  // namespace

WordTexts ReadKvtml(std::string_view bytes, const String& file, const ReadOptions& options, const PairCheck& check) {
  const Document document = decode(bytes, file);
  XmlReader xml(document.text, file);
  std::map<String, String> names;  // identifiers by id
  long identifiersLine = 0;
  WordTexts list;
  list.encoding = document.encoding;
  // The translations taken: their identifiers' ids, counted from 0.
  const int first = options.columns.size() == 2 ? options.columns[0] : 1;
  const int second = options.columns.size() == 2 ? options.columns[1] : 2;
  const String id1 = std::to_string(first - 1), id2 = std::to_string(second - 1);

  xml.NextStartElement();
  if (!xml.NameIs("kvtml")) throw EFileFault(file, xml.Line(), "soubor není ve formátu KVTML");
  const String version = xml.Attribute("version");
  if (version.empty())
    throw EFileFault(file, xml.Line(), "soubor je ve starší verzi KVTML bez čísla verze; číst lze jen verzi 2.0");
  if (!version.starts_with("2"))
    throw EFileFault(file, xml.Line(), "verzi KVTML „" + version + "“ číst nelze, jen verzi 2.0");
  String room;
  while (xml.NextStartElement()) {
    if (xml.NameIs("identifiers")) {
      identifiersLine = xml.Line();
      while (xml.NextStartElement()) {
        if (!xml.NameIs("identifier")) {
          xml.SkipElement();
          continue;
        }
        // The language's name; where it has none, its locale ("nl") names it.
        const String id = xml.Attribute("id");
        String name, locale;
        while (xml.NextStartElement()) {
          if (xml.NameIs("name"))
            xml.ElementText(name);
          else if (xml.NameIs("locale"))
            xml.ElementText(locale);
          else
            xml.SkipElement();
        }
        names[id] = name.empty() ? locale : name;
      }
    } else if (xml.NameIs("entries")) {
      // Room for the words: never more than the text, and pages not written take no memory.
      list.words1.reserve(document.text.size() / 2);
      list.words2.reserve(document.text.size() / 2);
      while (xml.NextStartElement()) {
        if (!xml.NameIs("entry")) {
          xml.SkipElement();
          continue;
        }
        const size_t entryStart = xml.TagStart();
        // The entry's words are made where they go, after the words before them.
        const size_t start1 = list.words1.size(), start2 = list.words2.size();
        while (xml.NextStartElement()) {
          if (!xml.NameIs("translation")) {
            xml.SkipElement();
            continue;
          }
          const std::string_view id = xml.AttributeView("id", room);
          const bool isFirst = XmlReader::Same(id, id1), isSecond = XmlReader::Same(id, id2);
          while (xml.NextStartElement()) {
            if (xml.NameIs("text") && (isFirst || isSecond)) {
              // The line is counted only for a text that a line break may refuse.
              const size_t at = xml.TagStart();
              const std::string_view text = xml.ElementTextView(room);
              const bool lineBreak = HasLineBreak(text);
              String& word = isFirst ? list.words1 : list.words2;
              word.resize(isFirst ? start1 : start2);
              if (!lineBreak)
                AppendComposed(text, word);
              else
                AppendWord(text, options.join, file, xml.LineAt(at), word);
              if (isFirst && isSecond) {
                list.words2.resize(start2);
                list.words2.append(list.words1, start1);
              }
            } else {
              xml.SkipElement();
            }
          }
        }
        if (check)
          check(std::string_view(list.words1).substr(start1), std::string_view(list.words2).substr(start2),
                PairLine(&xml, entryStart, [](const void* reader, size_t position) {
                  return static_cast<const XmlReader*>(reader)->LineAt(position);
                }));
        list.words1 += '\n';
        list.words2 += '\n';
        ++list.pairs;
      }
    } else {
      xml.SkipElement();
    }
  }
  xml.Finish();

  for (const String* id : {&id1, &id2})
    if (!names.count(*id))
      throw EFileFault(file, identifiersLine,
                       "soubor nemá jazyk " + std::to_string(std::stoi(*id) + 1) + " (identifikátor " + *id + ")");
  if (options.languages) {
    list.language1 = (*options.languages)[0];
    list.language2 = (*options.languages)[1];
  } else {
    list.language1 = Word(names[id1], true, file, identifiersLine);
    list.language2 = Word(names[id2], true, file, identifiersLine);
    list.languageLine = identifiersLine;
  }
  return list;
}

namespace {

// A character XML 1.0 does not allow in a document, in any form (not even as a
// reference): a control character other than tab, LF and CR, and U+FFFE, U+FFFF.
// Every XML reader refuses a file with one, so no such file is written.
[[noreturn]] void refuseCharacter(std::string_view text, const String& character) {
  String shown;
  for (const char c : text) shown += static_cast<unsigned char>(c) < ' ' ? '?' : c;
  throw rtl::Exception("slovo „" + shown + "“ nelze zapsat do souboru KVTML: znak " + character + " v XML být nemůže");
}

// Text as XML element content or an attribute's value: the characters markup would
// take escaped.
void appendEscaped(std::string& out, std::string_view text) {
  size_t from = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c == 0xEF && i + 2 < text.size() && text[i + 1] == '\xBF' && (text[i + 2] == '\xBE' || text[i + 2] == '\xBF'))
      refuseCharacter(text, text[i + 2] == '\xBE' ? "U+FFFE" : "U+FFFF");
    const bool special = c == '&' || c == '<' || c == '>' || c == '"' || (c < ' ' && c != '\t');
    if (!special) continue;
    out.append(text.substr(from, i - from));
    from = i + 1;
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: {
        char digits[8];
        std::snprintf(digits, sizeof digits, "U+%04X", unsigned(c));
        refuseCharacter(text, digits);
      }
    }
  }
  out.append(text.substr(from));
}

void appendNumber(std::string& out, size_t n) {
  char digits[24];
  const auto end = std::to_chars(digits, digits + sizeof digits, n).ptr;
  out.append(digits, size_t(end - digits));
}

}  // namespace

size_t WriteKvtml(Sources lists, const String& title, Output& output) {
  std::string& out = output.Buffer();
  out +=
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<kvtml version=\"2.0\">\n <information>\n"
      "  <generator>vokabo-convert</generator>\n  <title>";
  appendEscaped(out, title);
  out += "</title>\n </information>\n <identifiers>\n";
  int id = 0;
  for (const std::string_view language : {lists.language1, lists.language2}) {
    out += "  <identifier id=\"";
    appendNumber(out, size_t(id++));
    out += "\">\n   <name>";
    appendEscaped(out, language);
    out += "</name>\n  </identifier>\n";
  }
  out += " </identifiers>\n <entries>\n";
  size_t rows = 0;
  for (std::string_view a, b;;) {
    const bool more1 = lists.words1.Next(a), more2 = lists.words2.Next(b);
    if (!more1 && !more2) break;
    out += "  <entry id=\"";
    appendNumber(out, rows++);
    out += "\">\n   <translation id=\"0\">\n    <text>";
    appendEscaped(out, a);
    out += "</text>\n   </translation>\n   <translation id=\"1\">\n    <text>";
    appendEscaped(out, b);
    out += "</text>\n   </translation>\n  </entry>\n";
    output.Row();
  }
  out += " </entries>\n <lessons>\n  <container>\n   <name>";
  appendEscaped(out, title);
  out += "</name>\n   <inpractice>true</inpractice>\n";
  for (size_t i = 0; i < rows; ++i) {
    out += "   <entry id=\"";
    appendNumber(out, i);
    out += "\"/>\n";
    output.Row();
  }
  out += "  </container>\n </lessons>\n</kvtml>\n";
  output.Flush();
  return rows;
}

}  // namespace convert::detail
