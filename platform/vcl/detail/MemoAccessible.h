// What a screen reader sees of a memo: an editable, multi-line text with its name,
// caret, selection and text, and the changes to it (sent by MemoWidget). Offsets are
// UTF-16 units, as everywhere in Qt; each query looks at the lines around the offset
// it asks about, so it takes about as long for line 500,000 as for line 1 (the
// character count and caret offset are one quick count over the text).
#pragma once

namespace vcl {

// Makes queryAccessibleInterface answer with our interface for every MemoWidget.
// Installed once; safe to call again.
void InstallMemoAccessibility();

}  // namespace vcl
