// KVTML 2.0: a root element "kvtml" (version "2.0") holding "identifiers", one
// "identifier" per language (attribute id, its "name"), and "entries", one "entry" per
// word with a "translation" per language (attribute id, the identifier's), whose
// "text" is the word; "lessons" group the entries by their ids.
#include <QByteArray>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <map>

#include "convert/Detail.h"
#include "platform/rtl/QtText.h"

namespace convert::detail {

namespace {

String utf8(QStringView text) { return text.toString().toStdString(); }

struct Entry {
  long line = 0;
  std::map<String, std::pair<String, long>> translations;  // by id: text and its line
};

}  // namespace

WordList ReadKvtml(std::string_view bytes, const String& file, const ReadOptions& options) {
  QXmlStreamReader xml(QByteArray::fromRawData(bytes.data(), qsizetype(bytes.size())));
  std::map<String, String> names;  // identifiers by id
  std::vector<Entry> entries;
  long identifiersLine = 0;

  auto fault = [&]() {
    throw EFileFault(file, long(xml.lineNumber()), "chybný zápis XML (" + utf8(xml.errorString()) + ")");
  };
  if (!xml.readNextStartElement()) fault();
  if (xml.name() != u"kvtml") throw EFileFault(file, long(xml.lineNumber()), "soubor není ve formátu KVTML");
  const String version = utf8(xml.attributes().value("version"));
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
        const String id = utf8(xml.attributes().value("id"));
        while (xml.readNextStartElement()) {
          if (xml.name() == u"name") names[id] = rtl::FromQString(xml.readElementText());
          else xml.skipCurrentElement();
        }
      }
    } else if (xml.name() == u"entries") {
      while (xml.readNextStartElement()) {
        if (xml.name() != u"entry") {
          xml.skipCurrentElement();
          continue;
        }
        Entry& entry = entries.emplace_back();
        entry.line = long(xml.lineNumber());
        while (xml.readNextStartElement()) {
          if (xml.name() != u"translation") {
            xml.skipCurrentElement();
            continue;
          }
          const String id = utf8(xml.attributes().value("id"));
          while (xml.readNextStartElement()) {
            if (xml.name() == u"text") {
              const long line = long(xml.lineNumber());
              entry.translations[id] = {rtl::FromQString(xml.readElementText()), line};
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

  WordList list;
  list.encoding = xml.documentEncoding().isEmpty() ? "UTF-8" : utf8(xml.documentEncoding());
  const int first = options.columns.size() == 2 ? options.columns[0] : 1;
  const int second = options.columns.size() == 2 ? options.columns[1] : 2;
  const String id1 = std::to_string(first - 1), id2 = std::to_string(second - 1);
  for (const String& id : {id1, id2})
    if (!names.count(id))
      throw EFileFault(file, identifiersLine,
                       "soubor nemá jazyk " + std::to_string(std::stoi(id) + 1) + " (identifikátor " + id + ")");
  if (options.languages) {
    list.language1 = (*options.languages)[0];
    list.language2 = (*options.languages)[1];
  } else {
    list.language1 = Word(names[id1], true, file, identifiersLine);
    list.language2 = Word(names[id2], true, file, identifiersLine);
    list.languageLine = identifiersLine;
  }
  list.words1.reserve(entries.size());
  list.words2.reserve(entries.size());
  for (const Entry& entry : entries) {
    for (const auto& [id, words] : {std::pair{&id1, &list.words1}, std::pair{&id2, &list.words2}}) {
      const auto found = entry.translations.find(*id);
      words->push_back(found == entry.translations.end()
                           ? String()
                           : Word(found->second.first, options.join, file, found->second.second));
    }
    list.lines.push_back(entry.line);
  }
  return list;
}

std::string WriteKvtml(const Lists& lists, const String& title) {
  QByteArray bytes;
  QXmlStreamWriter xml(&bytes);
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
  return bytes.toStdString();
}

}  // namespace convert::detail
