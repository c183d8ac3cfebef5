#include "platform/rtl/SortedList.h"

#include <QCollator>
#include <algorithm>
#include <numeric>
#include <optional>

#include "platform/rtl/QtText.h"
#include "platform/rtl/Run.h"

namespace rtl {
namespace {

QLocale userCollationLocale() {
  for (const char* var : {"LC_ALL", "LC_COLLATE", "LANG"}) {
    QByteArray v = qgetenv(var);
    if (!v.isEmpty()) {
      int dot = v.indexOf('.');
      if (dot >= 0) v.truncate(dot);
      if (v == "C" || v == "POSIX") return QLocale::c();
      return QLocale(QString::fromLatin1(v));
    }
  }
  return QLocale::system();
}

// The C locale has no collation of its own: it compares bytes, letter case included.
// There the neutral order of the Unicode collation serves, which ignores case.
QLocale withCollation(const QLocale& locale) {
  return locale.language() == QLocale::C ? QLocale(QLocale::English, QLocale::UnitedStates) : locale;
}

}  // namespace

void SetCollationLocale(const QLocale& locale) { Run::Current().collation = locale; }

void SortLikeSortedList(std::vector<String>& entries) {
  QCollator collator(withCollation(Run::Current().collation.value_or(userCollationLocale())));
  collator.setCaseSensitivity(Qt::CaseInsensitive);
  collator.setNumericMode(false);
  collator.setIgnorePunctuation(false);

  // One sort key per entry, then a stable sort on the keys: far cheaper than collating
  // each comparison for a catalogue of many thousand names.
  std::vector<QCollatorSortKey> keys;
  keys.reserve(entries.size());
  for (const String& e : entries) keys.push_back(collator.sortKey(ToQString(e)));
  std::vector<size_t> order(entries.size());
  std::iota(order.begin(), order.end(), size_t{0});
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
    const bool ea = entries[a].empty(), eb = entries[b].empty();
    if (ea || eb) return ea && !eb;
    return keys[a].compare(keys[b]) < 0;
  });
  std::vector<String> sorted;
  sorted.reserve(entries.size());
  for (size_t i : order) sorted.push_back(std::move(entries[i]));
  entries = std::move(sorted);
}

}  // namespace rtl
