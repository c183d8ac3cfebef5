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

}  // namespace
