// Which language a list's name names, by ICU's names: the sample dictionaries' names,
// Czech names of common languages in either case, English and native names, names in
// other languages, codes, a country where the name gives one, and names of no language.
#include <gtest/gtest.h>

#include "platform/rtl/LanguageNames.h"

namespace {

struct Row {
  const char* name;
  const char* language;  // "" for no language
  const char* country;
};

// clang-format off
const Row kRows[] = {
    // the sample dictionaries
    {"Angličtina", "en", ""}, {"Němčina", "de", ""}, {"Čeština", "cs", ""},
    // Czech names in both cases, with and without accents
    {"angličtina", "en", ""}, {"ANGLIČTINA", "en", ""}, {"anglictina", "en", ""}, {"francouzština", "fr", ""},
    {"Francouzština", "fr", ""}, {"španělština", "es", ""}, {"Italština", "it", ""}, {"ruština", "ru", ""},
    {"Ukrajinština", "uk", ""}, {"řečtina", "el", ""}, {"Polština", "pl", ""}, {"slovenština", "sk", ""},
    {"Latina", "la", ""}, {"Klingonština", "tlh", ""},
    // English and native names, and names in other languages
    {"English", "en", ""}, {"Français", "fr", ""}, {"francais", "fr", ""}, {"Deutsch", "de", ""},
    {"Español", "es", ""}, {"русский", "ru", ""}, {"Ελληνικά", "el", ""}, {"Englisch", "en", ""},
    {"anglais", "en", ""}, {"  English  ", "en", ""},
    // codes, with a country
    {"en", "en", ""}, {"EN", "en", ""}, {"eng", "en", ""}, {"ces", "cs", ""}, {"en-GB", "en", "GB"},
    {"en_us", "en", "US"}, {"pt-BR", "pt", "BR"},
    // a country in the name
    {"angličtina (Velká Británie)", "en", "GB"}, {"British English", "en", "GB"},
    // no language
    {"", "", ""}, {"   ", "", ""}, {"Slovíčka", "", ""}, {"Angličtina - zvířata", "", ""}, {"Jazyk 1", "", ""},
    {"xx", "", ""}, {"en-XX", "", ""}, {"Angličtina 2", "", ""},
};
// clang-format on

TEST(LanguageNames, EachNameGivesItsLanguageAndCountryOrNone) {
  for (const Row& r : kRows) {
    const auto tag = rtl::LanguageOfName(r.name);
    if (!*r.language) {
      EXPECT_FALSE(tag.has_value()) << '"' << r.name << "\" gave " << (tag ? tag->language : "");
      continue;
    }
    ASSERT_TRUE(tag.has_value()) << '"' << r.name << '"';
    EXPECT_EQ(tag->language, r.language) << '"' << r.name << '"';
    EXPECT_EQ(tag->country, r.country) << '"' << r.name << '"';
  }
}

// The voices as espeak-ng names them through speech-dispatcher, in the order Qt lists
// them for one locale.
TEST(LanguageNames, TheVoiceThatSpeaksAsTheCountryDoes) {
  using Names = std::vector<String>;
  struct VoiceRow {
    const char* why;
    Names names;
    rtl::LanguageTag tag;
    int best;
  } rows[] = {
      {"named after the country as ICU's dialect name has it",
       {"English (Caribbean)", "English (Caribbean)+Adam", "English (America)", "English (America, New York City)"},
       {"en", "US"},
       2},
      {"named after the country",
       {"French (Belgium)+klatt", "French (Switzerland)", "French (France)"},
       {"fr", "FR"},
       2},
      {"Brazil's, though Portugal's comes first", {"Portuguese (Portugal)", "Portuguese (Brazil)"}, {"pt", "BR"}, 1},
      {"named after no country", {"Czech+Adam", "Czech", "Czech+Alex"}, {"cs", "CZ"}, 1},
      {"no name fits: the first that is no variant",
       {"English (Great Britain)+Adam", "English (Great Britain)", "English (Scotland)"},
       {"en", "GB"},
       1},
      {"only variants: the first", {"Greek+Adam", "Greek+Alex"}, {"el", "GR"}, 0},
      {"no voices", {}, {"en", "US"}, -1},
  };
  for (const VoiceRow& r : rows) EXPECT_EQ(rtl::BestVoice(r.names, r.tag), r.best) << r.why;
}

}  // namespace
