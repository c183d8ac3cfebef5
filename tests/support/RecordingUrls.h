// The one URL opener of the tests: it records what the program would open with the
// desktop's programs (its help) instead of starting a web browser.
#pragma once

#include <QFile>
#include <QTemporaryDir>
#include <QUrl>
#include <memory>
#include <vector>

#include "platform/vcl/Application.h"

namespace testsupport {

class RecordingUrls : public vcl::UrlOpener {
 public:
  explicit RecordingUrls(std::vector<QUrl>& urls) : urls_(urls) {}
  bool Open(const String& url) override {
    urls_.push_back(QUrl(QString::fromStdString(url)));
    return opens;
  }
  // What Open answers: false stands for a desktop with no program for the file.
  bool opens = true;

 private:
  std::vector<QUrl>& urls_;
};

// Makes the application record what it opens in `urls`; the opener lives as long as
// the application.
inline RecordingUrls& RecordUrls(vcl::TApplication& application, std::vector<QUrl>& urls) {
  auto opener = std::make_unique<RecordingUrls>(urls);
  RecordingUrls& recording = *opener;
  application.SetUrlOpener(std::move(opener));
  return recording;
}

// An empty guide file in a temporary folder, made the application's help file.
class TemporaryGuide {
 public:
  explicit TemporaryGuide(vcl::TApplication& application) : path_(folder_.filePath("navod.html")) {
    QFile file(path_);
    made_ = file.open(QIODevice::WriteOnly);
    application.SetHelpFile(path_.toStdString());
  }
  bool Made() const { return made_; }
  QUrl Url() const { return QUrl::fromLocalFile(path_); }

 private:
  QTemporaryDir folder_;
  QString path_;
  bool made_ = false;
};

}  // namespace testsupport
