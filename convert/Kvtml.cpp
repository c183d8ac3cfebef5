// KVTML 2.0: a root element "kvtml" (version "2.0") holding "identifiers", one
// "identifier" per language (attribute id, its "name"), and "entries", one "entry" per
// word with a "translation" per language (attribute id, the identifier's), whose
// "text" is the word; "lessons" group the entries by their ids.
#include <QByteArray>
#include <QIODevice>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <algorithm>
#include <cctype>
#include <map>

#include "convert/Detail.h"
#include "platform/rtl/QtText.h"
#include "platform/rtl/Unicode.h"

namespace convert::detail {

namespace {

// Appends what is written to a string: the file's bytes are never held twice.
class StringDevice : public QIODevice {
 public:
  explicit StringDevice(std::string& out) : out_(out) { open(QIODevice::WriteOnly); }

 protected:
  qint64 readData(char*, qint64) override { return -1; }
  qint64 writeData(const char* data, qint64 size) override {
    out_.append(data, size_t(size));
    return size;
  }

 private:
  std::string& out_;
};

String utf8(QStringView text) { return text.toString().toStdString(); }


// Where the first byte that is not part of well-formed UTF-8 stands, or npos.
size_t firstMalformed(std::string_view bytes) {
  for (size_t i = 0; i < bytes.size();) {
    const auto c = static_cast<unsigned char>(bytes[i]);
    const size_t length = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    if (length == 0 || i + length > bytes.size()) return i;
    for (size_t k = 1; k < length; ++k)
      if ((static_cast<unsigned char>(bytes[i + k]) & 0xC0) != 0x80) return i;
    if (length > 1 && !rtl::IsWellFormedUtf8(bytes.substr(i, length))) return i;
    i += length;
  }
  return std::string_view::npos;
}

// The encoding the XML declaration names, in lower case; empty where it names none.
String declaredEncoding(std::string_view bytes) {
  const size_t end = bytes.find("?>");
  if (!bytes.starts_with("<?xml") || end == std::string_view::npos) return {};
  const std::string_view declaration = bytes.substr(0, end);
  const size_t at = declaration.find("encoding=");
  if (at == std::string_view::npos || at + 10 > declaration.size()) return {};
  const char quote = declaration[at + 9];
  const size_t close = declaration.find(quote, at + 10);
  if (close == std::string_view::npos) return {};
  String name(declaration.substr(at + 10, close - at - 10));
  for (char& c : name) c = char(std::tolower(static_cast<unsigned char>(c)));
  return name;
}

}  // namespace

WordList ReadKvtml(std::string_view bytes, const String& file, const ReadOptions& options) {
  // A file said to be UTF-8 (or saying nothing, which means UTF-8) that is not: the
  // parser would only say that something is wrong.
  if (const String encoding = declaredEncoding(bytes);
      (encoding.empty() || encoding == "utf-8") && !bytes.starts_with("\xFF\xFE") && !bytes.starts_with("\xFE\xFF")) {
    if (const size_t bad = firstMalformed(bytes); bad != std::string_view::npos)
      throw EFileFault(file, long(std::count(bytes.begin(), bytes.begin() + long(bad), '\n') + 1),
                       "text není v kódování UTF-8, které soubor uvádí");
  }
  QXmlStreamReader xml(QByteArray::fromRawData(bytes.data(), qsizetype(bytes.size())));
  std::map<String, String> names;  // identifiers by id
  long identifiersLine = 0;
  WordList list;
  // The translations taken: their identifiers' ids, counted from 0.
  const int first = options.columns.size() == 2 ? options.columns[0] : 1;
  const int second = options.columns.size() == 2 ? options.columns[1] : 2;
  const QString id1 = QString::number(first - 1), id2 = QString::number(second - 1);

  auto fault = [&]() {
    throw EFileFault(file, long(xml.lineNumber()), "chybný zápis XML (" + utf8(xml.errorString()) + ")");
  };
  if (!xml.readNextStartElement()) fault();
  if (xml.name() != u"kvtml") throw EFileFault(file, long(xml.lineNumber()), "soubor není ve formátu KVTML");
  const String version = utf8(xml.attributes().value("version"));
  if (version.empty())
    throw EFileFault(file, long(xml.lineNumber()), "soubor je ve starší verzi KVTML bez čísla verze; číst lze jen verzi 2.0");
  if (!version.starts_with("2"))
    throw EFileFault(file, long(xml.lineNumber()), "verzi KVTML „" + version + "“ číst nelze, jen verzi 2.0");
  while (xml.readNextStartElement()) {
    if (xml.name() == u"identifiers") {
      identifiersLine = long(xml.lineNumber());
      while (xml.readNextStartElement()) {
        if (xml.name() != u"identifier") {
          xml.skipCurrentElement();
          continue;
        }
        // The language's name; where it has none, its locale ("nl") names it.
        const String id = utf8(xml.attributes().value("id"));
        String name, locale;
        while (xml.readNextStartElement()) {
          if (xml.name() == u"name") name = rtl::FromQString(xml.readElementText());
          else if (xml.name() == u"locale") locale = rtl::FromQString(xml.readElementText());
          else xml.skipCurrentElement();
        }
        names[id] = name.empty() ? locale : name;
      }
    } else if (xml.name() == u"entries") {
      while (xml.readNextStartElement()) {
        if (xml.name() != u"entry") {
          xml.skipCurrentElement();
          continue;
        }
        list.lines.push_back(long(xml.lineNumber()));
        String& word1 = list.words1.emplace_back();
        String& word2 = list.words2.emplace_back();
        while (xml.readNextStartElement()) {
          if (xml.name() != u"translation") {
            xml.skipCurrentElement();
            continue;
          }
          const QStringView id = xml.attributes().value("id");
          const bool first = id == id1, second = id == id2;
          while (xml.readNextStartElement()) {
            if (xml.name() == u"text" && (first || second)) {
              const long line = long(xml.lineNumber());
              String text = Word(rtl::FromQString(xml.readElementText()), options.join, file, line);
              if (first && second) word2 = text;
              (first ? word1 : word2) = std::move(text);
            } else {
              xml.skipCurrentElement();
            }
          }
        }
      }
    } else {
      xml.skipCurrentElement();
    }
  }
  if (xml.hasError()) fault();

  list.encoding = xml.documentEncoding().isEmpty() ? "UTF-8" : utf8(xml.documentEncoding());
  for (const QString& id : {id1, id2})
    if (!names.count(id.toStdString()))
      throw EFileFault(file, identifiersLine,
                       "soubor nemá jazyk " + std::to_string(id.toInt() + 1) + " (identifikátor " + id.toStdString() + ")");
  if (options.languages) {
    list.language1 = (*options.languages)[0];
    list.language2 = (*options.languages)[1];
  } else {
    list.language1 = Word(names[id1.toStdString()], true, file, identifiersLine);
    list.language2 = Word(names[id2.toStdString()], true, file, identifiersLine);
    list.languageLine = identifiersLine;
  }
  return list;
}

std::string WriteKvtml(const Lists& lists, const String& title) {
  std::string out;
  StringDevice device(out);
  QXmlStreamWriter xml(&device);
  xml.setAutoFormatting(true);
  xml.setAutoFormattingIndent(1);
  xml.writeStartDocument();
  xml.writeStartElement("kvtml");
  xml.writeAttribute("version", "2.0");
  xml.writeStartElement("information");
  xml.writeTextElement("generator", "vokabo-convert");
  xml.writeTextElement("title", rtl::ToQString(title));
  xml.writeEndElement();
  xml.writeStartElement("identifiers");
  int id = 0;
  for (const String* language : {&lists.language1, &lists.language2}) {
    xml.writeStartElement("identifier");
    xml.writeAttribute("id", QString::number(id++));
    xml.writeTextElement("name", rtl::ToQString(*language));
    xml.writeEndElement();
  }
  xml.writeEndElement();
  const size_t rows = std::max(lists.words1.size(), lists.words2.size());
  xml.writeStartElement("entries");
  for (size_t i = 0; i < rows; ++i) {
    xml.writeStartElement("entry");
    xml.writeAttribute("id", QString::number(i));
    int translation = 0;
    for (const auto* words : {&lists.words1, &lists.words2}) {
      xml.writeStartElement("translation");
      xml.writeAttribute("id", QString::number(translation++));
      xml.writeTextElement("text", i < words->size() ? rtl::ToQString((*words)[i]) : QString());
      xml.writeEndElement();
    }
    xml.writeEndElement();
  }
  xml.writeEndElement();
  xml.writeStartElement("lessons");
  xml.writeStartElement("container");
  xml.writeTextElement("name", rtl::ToQString(title));
  xml.writeTextElement("inpractice", "true");
  for (size_t i = 0; i < rows; ++i) {
    xml.writeEmptyElement("entry");
    xml.writeAttribute("id", QString::number(i));
  }
  xml.writeEndElement();
  xml.writeEndElement();
  xml.writeEndElement();
  xml.writeEndDocument();
  return out;
}

}  // namespace convert::detail
