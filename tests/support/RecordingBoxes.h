// A box presenter that records every box instead of opening it.
#pragma once

#include <QString>
#include <memory>
#include <vector>

#include "platform/vcl/Application.h"

namespace testsupport {

struct Box {
  vcl::BoxKind kind;
  QString title;
  QString text;
  bool operator==(const Box&) const = default;
};

class RecordingBoxes : public vcl::BoxPresenter {
 public:
  explicit RecordingBoxes(std::vector<Box>& boxes) : boxes_(boxes) {}
  void Show(vcl::BoxKind kind, const QString& title, const QString& text) override {
    boxes_.push_back({kind, title, text});
  }

 private:
  std::vector<Box>& boxes_;
};

// Texts of the boxes, UTF-8, for readable comparisons.
inline std::vector<std::string> Texts(const std::vector<Box>& boxes) {
  std::vector<std::string> out;
  for (const Box& b : boxes) out.push_back(b.text.toStdString());
  return out;
}

}  // namespace testsupport
