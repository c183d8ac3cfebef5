// What the window tests share: a presenter that records the boxes instead of showing
// them, a fixture that gives every test a fresh application object titled like the
// trainer, and input helpers that drive real widgets the way a user does.
//
// Input comes in two ways. QTest's widget overloads hand the event straight to the
// widget; the window overloads go through the window system layer, where a window
// blocked by a modal box drops the event, as it drops a user's click. Tests about
// modality use the window path.
#pragma once

#include <gtest/gtest.h>

#include <QColor>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <ostream>
#include <vector>

#include "platform/rtl/AnsiString.h"
#include "platform/vcl/Application.h"

namespace vcl {
void PrintTo(BoxKind kind, std::ostream* os);
}

void PrintTo(const QString& text, std::ostream* os);

namespace vcltest {

struct Box {
  vcl::BoxKind kind;
  QString title;
  QString text;
  bool operator==(const Box&) const = default;
};
void PrintTo(const Box& box, std::ostream* os);

// Records every box. A test may give it something to do while a box is "open" (a real
// box runs a nested event loop there).
class RecordingPresenter : public vcl::BoxPresenter {
 public:
  void Show(vcl::BoxKind kind, const QString& title, const QString& text) override;
  std::vector<Box> boxes;
  std::function<void()> whileOpen;
};

// A fresh vcl::TApplication titled "Vokabo 3.0" with a recording presenter.
class VclTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  const std::vector<Box>& Boxes() const { return presenter_->boxes; }
  RecordingPresenter& Presenter() { return *presenter_; }
  std::unique_ptr<vcl::TApplication> app_;

 private:
  RecordingPresenter* presenter_ = nullptr;
};

QString U(const char* utf8);  // a UTF-8 literal as Qt text
Box ErrorBox(const char* utf8Text, const char* utf8Title = "Vokabo 3.0");

// Shows a window and waits until the window system has put it on screen.
bool ShowAndWait(QWidget* window);

// Types text into a widget one key press at a time, each event carrying its character;
// unlike QTest::keyClicks this also types letters outside Latin-1 (ř, ě, ů, Ж).
void TypeText(QWidget* widget, const QString& text);

// A left click at the widget's centre delivered through its top-level window.
void ClickThroughWindow(QWidget* widget);

// A pixel that is clearly red: red well above both green and blue, which the
// anti-aliased edges of red letters on a grey or white ground are too.
bool IsClearlyRed(QColor c);
// The clearly red pixels of a widget as it draws itself now.
int RedPixels(QWidget* widget);

// Processes events until the predicate holds; false after timeoutMs.
bool WaitUntil(const std::function<bool()>& done, int timeoutMs = 5000);

}  // namespace vcltest
