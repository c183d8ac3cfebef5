// A box presenter for the window benchmarks: it records every box instead of opening a
// modal dialog, so that a run never waits for a click and can report what was shown.
#pragma once

#include <QString>
#include <cstdio>
#include <vector>

#include "platform/vcl/Application.h"

namespace bench {

struct RecordedBox {
  vcl::BoxKind kind;
  QString text;
};

class RecordingBoxes : public vcl::BoxPresenter {
 public:
  explicit RecordingBoxes(std::vector<RecordedBox>& boxes) : boxes_(boxes) {}
  void Show(vcl::BoxKind kind, const QString&, const QString& text) override { boxes_.push_back({kind, text}); }

 private:
  std::vector<RecordedBox>& boxes_;
};

inline void PrintBoxes(const std::vector<RecordedBox>& boxes, const char* indent) {
  for (const RecordedBox& b : boxes)
    std::printf("%s%s box: \"%s\"\n", indent, b.kind == vcl::BoxKind::Error ? "error" : "information",
                qPrintable(b.text));
}

}  // namespace bench
