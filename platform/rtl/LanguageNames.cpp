/*
 * Tells which language a name or code stands for, and picks from a list of voice names the one
 * that best suits a language tag. A lookup tries the text as a code, then in a table of names in
 * Czech, English and the language itself, and only after a miss there in a second table of names
 * in the other languages. Both tables are made once, on first use, the second from the codes kept
 * with the first, and are only read afterwards. Their keys and the text looked up must go through
 * the same folding, or nothing would match. Choosing a voice uses neither table, only ICU's
 * English names and a score for each voice.
 */
#include "platform/rtl/LanguageNames.h"

#include <unicode/locdspnm.h>
#include <unicode/locid.h>
#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <memory>
#include <set>
#include <unordered_map>
#include <vector>

namespace rtl {
namespace {

// What a name is looked up by: decomposed, its accents dropped, its case folded, its
// runs of spaces one space, trimmed. "  Français " and "francais" give one key.
std::string nameKey(const icu::UnicodeString& name) {
  UErrorCode status = U_ZERO_ERROR;
  const icu::Normalizer2* nfd = icu::Normalizer2::getNFDInstance(status);
  // Should ICU fail to supply the normalizer or to normalize, the name is keyed as it stands. A
  // letter stored together with its accent then keeps it, since only separate marks are dropped
  // below.
  icu::UnicodeString decomposed = name;
  if (U_SUCCESS(status)) {
    icu::UnicodeString d = nfd->normalize(name, status);
    if (U_SUCCESS(status)) decomposed = d;
  }
  icu::UnicodeString out;
  bool space = false;
  for (int32_t i = 0; i < decomposed.length();) {
    const UChar32 c = decomposed.char32At(i);
    i += U16_LENGTH(c);
    // Decomposing has split "ç" into "c" and a combining cedilla, so skipping the mark leaves the
    // bare letter.
    if (u_charType(c) == U_NON_SPACING_MARK) continue;
    if (u_isUWhiteSpace(c)) {
      // A space is only remembered here and written before the next character kept. Leading spaces
      // find the output still empty and trailing ones have nothing after them, so neither reaches
      // the key.
      space = !out.isEmpty();
      continue;
    }
    if (space) out.append(u' ');
    space = false;
    out.append(c);
  }
  out.foldCase();
  std::string utf8;
  out.toUTF8String(utf8);
  return utf8;
}

struct Names {
  std::unordered_map<std::string, LanguageTag> byName;  // by nameKey
  // A language's main code maps to itself; makeOtherNames relies on that to tell it from a
  // three-letter alias.
  std::unordered_map<std::string, std::string> byCode;  // "en", "eng" -> "en"
  std::set<std::string> countries;                      // "GB", "US"
};

std::unique_ptr<icu::LocaleDisplayNames> displayNames(const icu::Locale& in, UDialectHandling dialects) {
  return std::unique_ptr<icu::LocaleDisplayNames>(icu::LocaleDisplayNames::createInstance(in, dialects));
}

Names makeNames() {
  Names names;
  std::vector<std::string> languages;
  auto addLanguage = [&](const char* code) {
    if (!code || !*code || names.byCode.count(code)) return;
    names.byCode.emplace(code, code);
    languages.emplace_back(code);
  };
  for (const char* const* code = icu::Locale::getISOLanguages(); *code; ++code) addLanguage(*code);
  int32_t count = 0;
  const icu::Locale* available = icu::Locale::getAvailableLocales(count);
  for (int32_t i = 0; i < count; ++i) addLanguage(available[i].getLanguage());
  for (const std::string& language : languages) {
    // Runs once all main codes are in, because emplace leaves an existing entry alone: "haw",
    // which is its own three-letter code, stays mapped to itself.
    const char* three = icu::Locale(language.c_str()).getISO3Language();
    if (three && *three) names.byCode.emplace(three, language);
  }
  for (const char* const* code = icu::Locale::getISOCountries(); *code; ++code) names.countries.emplace(*code);

  // The first language to claim a name keeps it: Czech names first, then English, then
  // each language's own.
  auto add = [&](const icu::UnicodeString& name, const std::string& code, const LanguageTag& tag) {
    if (name.isEmpty() || name == icu::UnicodeString::fromUTF8(code)) return;  // ICU has no name for it
    names.byName.emplace(nameKey(name), tag);
  };
  // The standard form writes the country in brackets, "English (United Kingdom)", and the dialect
  // form uses a name of its own where ICU has one, "British English". Both are needed for either
  // spelling to be found.
  const auto czech = displayNames(icu::Locale("cs"), ULDN_STANDARD_NAMES);
  const auto czechDialects = displayNames(icu::Locale("cs"), ULDN_DIALECT_NAMES);
  const auto english = displayNames(icu::Locale::getEnglish(), ULDN_STANDARD_NAMES);
  const auto englishDialects = displayNames(icu::Locale::getEnglish(), ULDN_DIALECT_NAMES);
  std::unordered_map<std::string, std::unique_ptr<icu::LocaleDisplayNames>> own, ownDialects;
  for (const std::string& language : languages) {
    own[language] = displayNames(icu::Locale(language.c_str()), ULDN_STANDARD_NAMES);
    ownDialects[language] = displayNames(icu::Locale(language.c_str()), ULDN_DIALECT_NAMES);
  }

  icu::UnicodeString name;
  // Languages alone go in before the country pairs further down, so a name that ICU gives to both
  // keeps the tag without a country.
  for (const icu::LocaleDisplayNames* in : {czech.get(), english.get()})
    for (const std::string& language : languages)
      add(in->languageDisplayName(language.c_str(), name), language, {language, ""});
  for (const std::string& language : languages)
    add(own[language]->languageDisplayName(language.c_str(), name), language, {language, ""});

  // A language as spoken in a country, for every locale ICU has of the two alone.
  for (int32_t i = 0; i < count; ++i) {
    const icu::Locale& locale = available[i];
    // "en_GB" passes, while "en", "zh_Hant_TW" and "en_US_POSIX" are passed over.
    if (!*locale.getCountry() || *locale.getScript() || *locale.getVariant()) continue;
    const LanguageTag tag{locale.getLanguage(), locale.getCountry()};
    const std::string code = locale.getName();
    // The languages of these locales went through addLanguage, so both maps have them; for an
    // empty code the lookup would add a null entry, which the test on the pointer skips.
    for (const icu::LocaleDisplayNames* in : {czech.get(), czechDialects.get(), english.get(), englishDialects.get(),
                                              own[tag.language].get(), ownDialects[tag.language].get()})
      if (in) add(in->localeDisplayName(locale, name), code, tag);
  }
  return names;
}

const Names& allNames() {
  // A local static is initialized once even when several threads arrive together: the others wait
  // until the table is complete.
  static const Names names = makeNames();
  return names;
}

// Each language's name in every other language ICU names languages in ("Englisch",
// "anglais"), looked at only for a name the table above lacks: ten times its cost.
std::unordered_map<std::string, LanguageTag> makeOtherNames(const Names& names) {
  std::vector<std::string> languages;
  for (const auto& [code, language] : names.byCode)
    if (code == language) languages.push_back(code);
  std::sort(languages.begin(), languages.end());  // the same claims in every run
  std::unordered_map<std::string, LanguageTag> byName;
  icu::UnicodeString name;
  for (const std::string& in : languages) {
    const auto display = displayNames(icu::Locale(in.c_str()), ULDN_STANDARD_NAMES);
    for (const std::string& language : languages) {
      // A language's name in itself is already in the first table, which is asked before this one.
      if (language == in) continue;
      display->languageDisplayName(language.c_str(), name);
      if (name.isEmpty() || name == icu::UnicodeString::fromUTF8(language)) continue;
      byName.emplace(nameKey(name), LanguageTag{language, ""});
    }
  }
  return byName;
}

const std::unordered_map<std::string, LanguageTag>& otherNames() {
  // Making this table makes the first one too. The first must never ask for this one, or the two
  // initializations would wait on each other.
  static const auto byName = makeOtherNames(allNames());
  return byName;
}

bool isAsciiLetters(std::string_view s) {
  for (char c : s)
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) return false;
  return !s.empty();
}

std::string withCase(std::string_view s, bool upper) {
  std::string out(s);
  for (char& c : out)
    if (upper && c >= 'a' && c <= 'z')
      c = static_cast<char>(c - 'a' + 'A');
    else if (!upper && c >= 'A' && c <= 'Z')
      c = static_cast<char>(c - 'A' + 'a');
  return out;
}

// "en", "eng", "en_GB", "en-gb": a language code, with a country's after "-" or "_".
std::optional<LanguageTag> fromCode(std::string_view name, const Names& names) {
  const std::size_t cut = name.find_first_of("-_");
  const std::string_view language = name.substr(0, cut);
  const std::string_view country = cut == std::string_view::npos ? std::string_view() : name.substr(cut + 1);
  if (language.size() < 2 || language.size() > 3 || !isAsciiLetters(language)) return std::nullopt;
  // The test is on the separator, not on the country being empty, so "en-" is refused instead of
  // read as "en". "zh-Hant-TW" fails as well, its part after the first separator being too long.
  if (cut != std::string_view::npos && (country.size() != 2 || !isAsciiLetters(country))) return std::nullopt;
  const auto found = names.byCode.find(withCase(language, false));
  if (found == names.byCode.end()) return std::nullopt;
  const std::string upper = withCase(country, true);
  // An unknown country refuses the whole code; it is not dropped to leave the language alone.
  if (!upper.empty() && !names.countries.count(upper)) return std::nullopt;
  return LanguageTag{found->second, upper};
}

}  // namespace

std::optional<LanguageTag> LanguageOfName(std::string_view name) {
  const Names& names = allNames();
  const std::size_t first = name.find_first_not_of(" \t");
  // Also the way out for an empty name, so the length below is computed only when there is a
  // character to keep: " en " gives 2 - 1 + 1 = 2.
  if (first == std::string_view::npos) return std::nullopt;
  const std::string_view trimmed = name.substr(first, name.find_last_not_of(" \t") - first + 1);
  if (auto tag = fromCode(trimmed, names)) return tag;
  const std::string key = nameKey(icu::UnicodeString::fromUTF8(icu::StringPiece(trimmed.data(), trimmed.size())));
  if (const auto found = names.byName.find(key); found != names.byName.end()) return found->second;
  // A text that names no language gets this far too, so the first such call pays for making the
  // second table.
  if (const auto found = otherNames().find(key); found != otherNames().end()) return found->second;
  return std::nullopt;
}

int BestVoice(const std::vector<String>& names, const LanguageTag& tag) {
  std::string country, dialect;  // "United States", "American English"
  // Without a country both strings stay empty and no voice can score 3, so a name without brackets
  // is preferred.
  if (!tag.country.empty()) {
    const icu::Locale locale(tag.language.c_str(), tag.country.c_str());
    icu::UnicodeString name;
    locale.getDisplayCountry(icu::Locale::getEnglish(), name);
    name.toUTF8String(country);
    name.remove();
    displayNames(icu::Locale::getEnglish(), ULDN_DIALECT_NAMES)->localeDisplayName(locale, name);
    name.toUTF8String(dialect);
  }
  // Scores start at 0, so the first voice always replaces the -1; later ones must score strictly
  // higher, which leaves ties to the earlier voice.
  int best = names.empty() ? -1 : 0, bestScore = -1;
  for (std::size_t i = 0; i < names.size(); ++i) {
    const String& name = names[i];
    int score = 0;
    // For English in the United States, "English (America)+klatt" scores 0, "English (Caribbean)"
    // 1, a plain "English" 2 and "English (America)" 3.
    if (name.find('+') == String::npos) {
      const std::size_t open = name.find('('), close = name.rfind(')');
      if (open == String::npos || close == String::npos || close < open) {
        score = 2;
      } else {
        const String place = name.substr(open + 1, close - open - 1);
        // Calling rfind with position 0 tests for a prefix. "America" plus "n " begins "American
        // English"; the space makes the match end at a whole word.
        const bool named = !place.empty() && (place == country || dialect.rfind(place + " ", 0) == 0 ||
                                              dialect.rfind(place + "n ", 0) == 0);
        score = named ? 3 : 1;
      }
    }
    if (score > bestScore) {
      best = static_cast<int>(i);
      bestScore = score;
    }
  }
  return best;
}

}  // namespace rtl
