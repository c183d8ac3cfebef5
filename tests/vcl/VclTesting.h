// What the window tests of the layer share: a fixture that gives every test a fresh
// application object titled like the trainer with its boxes recorded, and helpers that
// show a window, click through the window system and look at what a control draws.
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

#include "platform/rtl/Strings.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/QtWidget.h"
#include "tests/support/RecordingBoxes.h"
#include "tests/support/Typing.h"

void PrintTo(const QString& text, std::ostream* os);

namespace vcltest {

using testsupport::Box;
using testsupport::TypeText;
using vcl::QtWidget;

// A fresh vcl::TApplication titled "Vokabo 3.0" whose boxes are recorded.
class VclTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  const std::vector<Box>& Boxes() const { return boxes_; }
  testsupport::RecordingBoxes& Presenter() { return *presenter_; }
  std::unique_ptr<vcl::TApplication> app_;

 private:
  std::vector<Box> boxes_;
  testsupport::RecordingBoxes* presenter_ = nullptr;
};

QString U(const char* utf8);  // a UTF-8 literal as Qt text
Box ErrorBox(const char* utf8Text, const char* utf8Title = "Vokabo 3.0");

// Shows a window and waits until the window system has put it on screen.
bool ShowAndWait(vcl::TForm* form);

// A left click at the control's centre delivered through its top-level window.
void ClickThroughWindow(vcl::TControl* control);

// A pixel that is clearly red: red well above both green and blue, which the
// anti-aliased edges of red letters on a grey or white ground are too.
bool IsClearlyRed(QColor c);
// The clearly red pixels of a control as it draws itself now.
int RedPixels(vcl::TControl* control);

// Processes events until the predicate holds; false after timeoutMs.
bool WaitUntil(const std::function<bool()>& done, int timeoutMs = 5000);

}  // namespace vcltest
