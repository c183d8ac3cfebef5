// Which language a word list is in, told by its name in the dictionary: "Angličtina",
// "angličtina", "English", "en", "Englisch", "Français", "en-GB", "britská angličtina".
// The names are ICU's (the locale data Debian ships with libicu): every language's
// name in Czech, in English and in the language itself, and the same for each of the
// countries ICU has a locale for ("angličtina (Velká Británie)", "British English").
// Letter case and accents don't matter, nor spaces around the name; anything else
// must match a whole name. Codes are matched as codes ("en", "en_GB", "pt-BR").
//
// Nothing here speaks: the speech layer picks a voice for what this returns.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "platform/rtl/Strings.h"

namespace rtl {

struct LanguageTag {
  String language;  // ISO 639 code, lower case: "en", "haw"
  String country;   // ISO 3166 code, upper case, where the name says one: "GB"; else empty
  bool operator==(const LanguageTag&) const = default;
};

// Nothing for a name that is no language ("Slovíčka", "Angličtina - zvířata", "").
// The tables of names are made on the first call that needs them (some 30 ms for the
// names in Czech, English and the language itself, nearly a second for those in every
// other language, looked at only for a name the first lacks) and kept;
// any thread may call.
std::optional<LanguageTag> LanguageOfName(std::string_view name);

// Of an engine's voice names for one language and country ("English (Caribbean)",
// "English (America)", "English (America)+klatt"), the place of the one that speaks as
// the country does: named after it in English as ICU names it ("French (France)", or
// "English (America)" for ICU's "American English"), else one named after no country
// at all ("Czech"), else the first that is no variant of another ("+klatt"), else the
// first. -1 for no names.
int BestVoice(const std::vector<String>& names, const LanguageTag& tag);

}  // namespace rtl
