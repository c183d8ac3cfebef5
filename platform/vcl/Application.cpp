#include "platform/vcl/Application.h"

#include <QUrl>

#include <QDesktopServices>
#include <QEvent>
#include <QFileInfo>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QWidget>
#include <QStyleFactory>
#include <new>

#include "platform/rtl/QtText.h"
#include "platform/rtl/Convert.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Run.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/QtApplication.h"
#include "platform/vcl/QtPicture.h"
#include "platform/vcl/detail/MessageBoxes.h"
#include "platform/vcl/detail/QtTranslation.h"
#include "platform/vcl/QtWidget.h"
#include "platform/vcl/Speech.h"

namespace vcl {

TApplication* Application = nullptr;

namespace {

// Reads the decimal separator again when Qt announces a change of the locale.
class LocaleWatcher : public QObject {
 public:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::LocaleChange && watched == qApp) rtl::ReadDecimalSeparatorFromLocale();
    return false;
  }
};

// F1 in a window of the program's forms shows its help. Taken before the focused
// control sees the key, so that no field keeps it for itself; a box's F1 is the box's.
class HelpKey : public QObject {
 public:
  explicit HelpKey(TApplication& application) : application_(application) {}
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress) return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() != Qt::Key_F1 || key->modifiers() != Qt::NoModifier) return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || !isFormWindow(widget->window())) return false;
    if (!key->isAutoRepeat()) application_.Dispatch([this] { application_.ShowHelp(); });
    return true;
  }

 private:
  bool isFormWindow(QWidget* window) const {
    for (TForm* form : application_.Forms())
      if (window == &QtAccess::Widget(*form)) return true;
    return false;
  }
  TApplication& application_;
};

}  // namespace

bool DesktopUrlOpener::Open(const String& url) { return QDesktopServices::openUrl(QUrl(rtl::ToQString(url))); }

QApplication* EnsureQtApplication() {
  if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance())) return app;
  static int argc = 1;
  static char name[] = "vokabo";
  static char* argv[] = {name, nullptr};
  auto* app = new QApplication(argc, argv);  // lives as long as the process
  app->setQuitOnLastWindowClosed(false);
  if (QStyle* fusion = QStyleFactory::create("Fusion")) app->setStyle(fusion);
  app->setFont(ProgramFont());
  return app;
}

QFont ProgramFont() {
  EnsureQtApplication();
  static const QFont font = [] {
    // "MS Sans Serif" where it is installed; otherwise a face of Arial's metrics, which
    // keeps the captions within the widths the forms give them; otherwise any sans-serif.
    QFont f = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    for (const char* family : {"MS Sans Serif", "Liberation Sans", "Arial"}) {
      if (QFontDatabase::hasFamily(family)) {
        f = QFont(family);
        break;
      }
    }
    f.setStyleHint(QFont::SansSerif);
    f.setPixelSize(11);
    // Every property its own, so that nothing of a desktop's font set later mixes in.
    f.setResolveMask(QFont::AllPropertiesResolved);
    return f;
  }();
  return font;
}

QString WithFullStop(const QString& message) {
  if (!message.isEmpty() && message.back().unicode() > u'.') return message + u'.';
  return message;
}

void MessageBoxPresenter::Show(BoxKind kind, const String& title, const String& text) {
  ShowMessageBox(kind, rtl::ToQString(title), rtl::ToQString(text));
}

bool MessageBoxPresenter::Ask(const String& title, const String& text) {
  return AskMessageBox(rtl::ToQString(title), rtl::ToQString(text));
}

TApplication::TApplication()
    : run_(std::make_unique<rtl::Run>()),
      presenter_(std::make_unique<MessageBoxPresenter>()),
      urlOpener_(std::make_unique<DesktopUrlOpener>()) {
  EnsureQtApplication();
  InstallQtTranslation(QLocale());  // the user's locale; English where Qt has none for it
  localeWatcher_ = std::make_unique<LocaleWatcher>();
  qApp->installEventFilter(localeWatcher_.get());
  helpKey_ = std::make_unique<HelpKey>(*this);
  qApp->installEventFilter(helpKey_.get());
  Application = this;
}

TApplication::~TApplication() {
  // The last created first, each pointer nulled as its form goes, so that no form
  // sees another's pointer dangle.
  for (size_t i = forms_.size(); i-- > 0;) {
    delete forms_[i];
    forgetForms_[i]();
  }
  if (Application == this) Application = nullptr;
}

void TApplication::SetTitle(const String& title) {
  title_ = title;
  QApplication::setApplicationName(rtl::ToQString(title));
}

void TApplication::SetDesktopIdentity(const char* desktopFileName, const TPicture& icon) {
  QGuiApplication::setDesktopFileName(QString::fromLatin1(desktopFileName));
  QApplication::setWindowIcon(IconOf(icon));
}

void TApplication::adopt(TForm* form, std::function<void()> forget) {
  forms_.push_back(form);
  forgetForms_.push_back(std::move(forget));
  if (form->OnCreate) Dispatch(form->OnCreate);
}

int TApplication::Run() {
  // A main window shown already stays where it is: a window the program showed over it
  // before the loop (the editor's new dictionary from a file) keeps the top and the
  // keyboard.
  if (TForm* main = MainForm(); main && !main->Visible()) main->Show();
  return QApplication::exec();
}

void TApplication::Terminate() { QCoreApplication::quit(); }

void TApplication::Dispatch(const std::function<void()>& handler) noexcept {
  try {
    handler();
  } catch (const rtl::Exception& e) {
    ShowError(e.Message());
  } catch (const std::bad_alloc&) {
    ShowError("Out of memory");
  } catch (const std::exception& e) {
    ShowError(rtl::FromQString(QString::fromLocal8Bit(e.what())));
  } catch (...) {
    ShowError("Unknown error");
  }
}

void TApplication::ShowError(const String& message) {
  try {
    presenter_->Show(BoxKind::Error, title_, rtl::FromQString(WithFullStop(rtl::ToQString(message))));
  } catch (...) {
  }
}

void TApplication::ShowInformation(const String& message) { presenter_->Show(BoxKind::Information, title_, message); }

bool TApplication::Ask(const String& question) { return presenter_->Ask(title_, question); }

void TApplication::SetBoxPresenter(std::unique_ptr<BoxPresenter> presenter) { presenter_ = std::move(presenter); }

void TApplication::SetHelpFile(const String& path) { helpFile_ = path; }

void TApplication::ShowHelp() {
  const QFileInfo file(rtl::ToQString(helpFile_));
  if (helpFile_.empty() || !file.isFile()) return;
  urlOpener_->Open(rtl::FromQString(QUrl::fromLocalFile(file.absoluteFilePath()).toString(QUrl::FullyEncoded)));
}

void TApplication::SetUrlOpener(std::unique_ptr<UrlOpener> opener) { urlOpener_ = std::move(opener); }

Speaker& TApplication::Speech() {
  if (!speaker_) speaker_ = MakeSystemSpeaker();
  return *speaker_;
}

void TApplication::SetSpeaker(std::unique_ptr<Speaker> speaker) { speaker_ = std::move(speaker); }

}  // namespace vcl
