// KVTML 2.0: a root element "kvtml" (version "2.0") holding "identifiers", one
// "identifier" per language (attribute id, its "name"), and "entries", one "entry" per
// word with a "translation" per language (attribute id, the identifier's), whose
// "text" is the word; "lessons" group the entries by their ids.
#include <QByteArray>
#include <QIODevice>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <map>

#include "convert/Detail.h"
#include "platform/rtl/QtText.h"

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


}  // namespace

WordList ReadKvtml(std::string_view bytes, const String& file, const ReadOptions& options) {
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
        list.lines.push_back(long(xml.lineNumber()));
        String& word1 = list.words1.emplace_back();
        String& word2 = list.words2.emplace_back();
        while (xml.readNextStartElement()) {
          if (xml.name() != u"translation") {
            xml.skipCurrentElement();
            continue;
          }
          const QStringView id = xml.attributes().value("id");
          String* word = id == id1 ? &word1 : id == id2 ? &word2 : nullptr;
          while (xml.readNextStartElement()) {
            if (xml.name() == u"text" && word) {
              const long line = long(xml.lineNumber());
              *word = Word(rtl::FromQString(xml.readElementText()), options.join, file, line);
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
