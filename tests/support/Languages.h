// A few real words of the languages Czech learners take up, for the tests that create
// dictionaries in them and drill them: whether Windows-1250 holds them decides the file's
// encoding.
#pragma once

namespace testsupport {

struct LanguageRow {
  const char* language;  // the second language's name; the first is "Čeština"
  const char* czech[3];
  const char* words[3];
  bool windows1250;  // whether the file stays Windows-1250
};

inline constexpr LanguageRow kLanguages[] = {
    {"Angličtina", {"pes", "kočka", "dům"}, {"dog", "cat", "house"}, true},
    {"Němčina", {"ulice", "chléb", "pozdravit"}, {"Straße", "Brot", "grüßen"}, true},
    {"Polština", {"děkuji", "pes", "hora"}, {"dziękuję", "pies", "góra"}, true},
    {"Španělština", {"rok", "dítě", "ráno"}, {"año", "niño", "mañana"}, false},
    {"Francouzština", {"být", "velmi", "srdce"}, {"être", "très", "cœur"}, false},
    {"Italština", {"je", "město", "více"}, {"è", "città", "più"}, false},
    {"Ruština", {"dům", "voda", "chléb"}, {"дом", "вода", "хлеб"}, false},
    {"Ukrajinština", {"chléb", "dům", "jaro"}, {"хліб", "дім", "весна"}, false},
    {"Řečtina", {"moře", "slunce", "ano"}, {"θάλασσα", "ήλιος", "ναι"}, false},
};

}  // namespace testsupport
