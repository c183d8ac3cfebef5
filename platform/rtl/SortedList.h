// The order of the system's sorted list: the user's locale collation with letter case
// ignored. Empty entries come first; entries that compare equal keep their order.
#pragma once

#include <QLocale>
#include <vector>

#include "platform/rtl/Strings.h"

namespace rtl {

void SortLikeSortedList(std::vector<String>& entries);
// The collation locale of the run (rtl::Run); the user's locale (LC_COLLATE) unless a
// test sets another.
void SetCollationLocale(const QLocale& locale);

}  // namespace rtl
