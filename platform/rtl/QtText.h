// Where text meets Qt: the programs' UTF-8 text as Qt's UTF-16 text and back. Text
// coming back is what a person typed or pasted, and is composed on the way (NFC).
#pragma once

#include <QString>
#include <string_view>

#include "platform/rtl/Strings.h"

namespace rtl {

// Every character kept, a U+FEFF at the start too (which QString::fromUtf8 drops).
QString ToQString(std::string_view utf8);
String FromQString(const QString& text);

}  // namespace rtl
