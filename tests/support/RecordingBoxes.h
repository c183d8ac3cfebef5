// The one box presenter of the tests, the benchmarks and the tools: it records every
// box (kind, title, text) instead of opening a modal dialog, so that nothing waits for
// a click and everything shown can be compared or reported.
#pragma once

#include <QString>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "platform/vcl/Application.h"

namespace vcl {
inline void PrintTo(BoxKind kind, std::ostream* os) {
  *os << (kind == BoxKind::Error ? "Error" : kind == BoxKind::Question ? "Question" : "Information");
}
}  // namespace vcl

namespace testsupport {

struct Box {
  vcl::BoxKind kind;
  QString title;
  QString text;
  bool operator==(const Box&) const = default;
};

// `error box "Vokabo 3.0": "File not found."`, UTF-8.
inline std::string Describe(const Box& box) {
  const char* kind = box.kind == vcl::BoxKind::Error      ? "error"
                     : box.kind == vcl::BoxKind::Question ? "question"
                                                          : "information";
  return std::string(kind) + " box \"" + box.title.toStdString() + "\": \"" + box.text.toStdString() + '"';
}
inline void PrintTo(const Box& box, std::ostream* os) { *os << Describe(box); }

class RecordingBoxes : public vcl::BoxPresenter {
 public:
  explicit RecordingBoxes(std::vector<Box>& boxes) : boxes_(boxes) {}
  void Show(vcl::BoxKind kind, const String& title, const String& text) override {
    boxes_.push_back({kind, QString::fromStdString(title), QString::fromStdString(text)});
    if (whileOpen) whileOpen();
  }
  bool Ask(const String& title, const String& text) override {
    Show(vcl::BoxKind::Question, title, text);
    return answer;
  }
  // What the user answers a question box.
  bool answer = true;
  // Runs while the box is "open", where a real box runs a nested event loop.
  std::function<void()> whileOpen;

 private:
  std::vector<Box>& boxes_;
};

// Makes the application record its boxes in `boxes`; the presenter lives as long as
// the application.
inline RecordingBoxes& RecordBoxes(vcl::TApplication& application, std::vector<Box>& boxes) {
  auto presenter = std::make_unique<RecordingBoxes>(boxes);
  RecordingBoxes& recording = *presenter;
  application.SetBoxPresenter(std::move(presenter));
  return recording;
}

// Texts of the boxes, UTF-8, for readable comparisons.
inline std::vector<std::string> Texts(const std::vector<Box>& boxes) {
  std::vector<std::string> out;
  for (const Box& b : boxes) out.push_back(b.text.toStdString());
  return out;
}

}  // namespace testsupport
