// The word files of Debian's kdeedu-kvtml-data package, as real KVTML files written by
// KDE's programs: lists of one language each (the identifier has a locale and no name),
// with comments and an external DTD, and a few of the older format without a version.
// Each file of version 2.0 reads with one word per entry (its one translation taken as
// both sides), and writing that and reading it again gives the same lists.
#include <gtest/gtest.h>

#include <QXmlStreamReader>
#include <filesystem>

#include "convert/WordLists.h"

namespace fs = std::filesystem;

namespace {

const char* const kFolder = "/usr/share/apps/kvtml";

// The entries of the file, counted in its text: "<entry " between "<entries>" and
// "</entries>" (the lessons name entries too, outside that part).
size_t EntriesIn(const std::string& bytes) {
  const size_t from = bytes.find("<entries>");
  const size_t to = bytes.find("</entries>");
  if (from == std::string::npos || to == std::string::npos) return 0;
  size_t count = 0;
  for (size_t at = bytes.find("<entry ", from); at != std::string::npos && at < to; at = bytes.find("<entry ", at + 1))
    ++count;
  return count;
}

// The texts of translation 0, one per entry, as Qt's XML reader reads them: a second
// opinion on every entity, reference and CDATA section of the real files. Line breaks
// made spaces and the text composed, as the converter's `join` does.
std::vector<std::string> TextsByQt(const std::string& bytes) {
  std::vector<std::string> texts;
  QXmlStreamReader xml(QByteArray::fromRawData(bytes.data(), qsizetype(bytes.size())));
  auto inside = [&](const char* name, auto&& each) {
    while (xml.readNextStartElement()) {
      if (xml.name() == QLatin1String(name))
        each();
      else
        xml.skipCurrentElement();
    }
  };
  EXPECT_TRUE(xml.readNextStartElement() && xml.name() == QLatin1String("kvtml"));
  {
    inside("entries", [&] {
      inside("entry", [&] {
        std::string& text = texts.emplace_back();
        inside("translation", [&] {
          const bool first = xml.attributes().value("id") == QLatin1String("0");
          inside("text", [&] {
            QString read = xml.readElementText();
            if (first) text = read.replace('\n', ' ').normalized(QString::NormalizationForm_C).toStdString();
          });
        });
      });
    });
  }
  EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
  return texts;
}

TEST(RealKvtmlFiles, ReadWithAPairPerEntryAndWriteBackTheSameLists) {
  if (!fs::is_directory(kFolder)) GTEST_SKIP() << kFolder << " is missing: scripts/setup test installs it";
  size_t files = 0, pairs = 0, refused = 0;
  for (const auto& e : fs::recursive_directory_iterator(kFolder)) {
    if (e.path().extension() != ".kvtml") continue;
    SCOPED_TRACE(e.path().string());
    const std::string bytes(convert::ReadFileBytes(e.path(), e.path()).View());
    convert::ReadOptions options;
    options.format = convert::Format::Kvtml;
    options.join = true;  // a few texts hold line breaks
    options.requireLanguages = false;
    options.columns = {1, 1};
    convert::WordList list;
    try {
      list = convert::Read(bytes, e.path(), options);
    } catch (const convert::EFileFault& fault) {
      // The older format, and one file written in another code page than it says.
      const bool known = fault.Message().find("ve starší verzi KVTML") != std::string::npos ||
                         fault.Message().find("text není v kódování UTF-8") != std::string::npos;
      EXPECT_TRUE(known) << fault.Message();
      ++refused;
      continue;
    }
    ++files;
    EXPECT_EQ(list.words1.size(), EntriesIn(bytes));
    EXPECT_EQ(list.words1, TextsByQt(bytes));
    EXPECT_EQ(list.words2, list.words1);
    EXPECT_FALSE(list.language1.empty());
    pairs += list.words1.size();

    const std::string written =
        convert::Write({list.language1, list.words1, list.language2, list.words2}, convert::Format::Kvtml, "x");
    const convert::WordList again = convert::Read(written, "written", options);
    EXPECT_EQ(again.language1, list.language1);
    EXPECT_EQ(again.language2, list.language2);
    EXPECT_EQ(again.words1, list.words1);
    EXPECT_EQ(again.words2, list.words2);
  }
  EXPECT_GT(files, 300u);
  EXPECT_GT(pairs, 10000u);
  EXPECT_LT(refused, 10u);
  std::printf("%zu files, %zu words, %zu files refused\n", files, pairs, refused);
}

}  // namespace
