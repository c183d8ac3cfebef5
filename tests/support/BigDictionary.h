// A dictionary of many numbered pairs, tagged so that two of them never look alike.
#pragma once

#include <string>

#include "store/Store.h"

namespace testsupport {

inline store::Dictionary BigDictionary(int pairs, const char* tag) {
  store::Dictionary d{"Anglicky", {}, "Cesky", {}};
  for (int i = 0; i < pairs; ++i) {
    d.Words1.push_back(std::string(tag) + "word" + std::to_string(i));
    d.Words2.push_back(std::string(tag) + "slovo" + std::to_string(i));
  }
  return d;
}

}  // namespace testsupport
