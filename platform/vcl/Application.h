// The application object: its title, the forms in the order they were created (the
// first is the main window), the event loop, and the guarded dispatch through which
// every handler runs. An error a handler raises ends that handler and is shown in the
// error box; no exception ever crosses Qt's event loop. Boxes go through a presenter
// that tests replace to record them, and so does the opening of the program's help.
//
// The object is one run of a program and owns everything that run keeps: the forms it
// created (deleted with it, and the pointers it filled set back to null), the draw
// generator's state and the locale-derived settings (an rtl::Run, started afresh when
// the object is made). Nothing of one run reaches the next.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/rtl/Strings.h"
#include "platform/vcl/Graphics.h"

class QObject;

namespace rtl {
class Run;
}

namespace vcl {

class TForm;
class Speaker;

enum class BoxKind { Error, Information, Question };

class BoxPresenter {
 public:
  virtual ~BoxPresenter() = default;
  // Returns when the user has closed the box.
  virtual void Show(BoxKind kind, const String& title, const String& text) = 0;
  // A question with "Ano" and "Ne"; true for "Ano".
  virtual bool Ask(const String& title, const String& text) = 0;
};

// The real boxes: application-modal Qt message boxes, centred on the screen, closed by
// OK, Enter or Esc.
class MessageBoxPresenter : public BoxPresenter {
 public:
  void Show(BoxKind kind, const String& title, const String& text) override;
  bool Ask(const String& title, const String& text) override;
};

// Opens a file or web address with the desktop's program for it.
class UrlOpener {
 public:
  virtual ~UrlOpener() = default;
  // The address as text ("file:///…", percent-encoded). False when there is no
  // program for it, or it could not be started.
  virtual bool Open(const String& url) = 0;
};

// The real one: Qt's desktop services (a web browser for a page).
class DesktopUrlOpener : public UrlOpener {
 public:
  bool Open(const String& url) override;
};

class TApplication {
 public:
  TApplication();
  ~TApplication();
  TApplication(const TApplication&) = delete;
  TApplication& operator=(const TApplication&) = delete;

  void SetTitle(const String& title);
  const String& Title() const { return title_; }
  // The name of the program's desktop entry (without ".desktop") and its windows' icon,
  // so a task bar shows the windows under the menu entry that started them.
  void SetDesktopIdentity(const char* desktopFileName, const TPicture& icon);

  // Builds a form; the first one created is the main window. Its OnCreate handler runs
  // guarded right after it is built, so an error there still leaves the form created.
  // The pointer is set to null again when this object ends, so it must outlive this
  // object, as the programs' global form pointers do.
  template <class Form>
  void CreateForm(Form*& form) {
    Form* const created = new Form();
    form = created;
    adopt(created, [&form, created] {
      if (form == created) form = nullptr;
    });
  }
  TForm* MainForm() const { return forms_.empty() ? nullptr : forms_.front(); }
  const std::vector<TForm*>& Forms() const { return forms_; }

  // Shows the main window (unless it is shown already, which leaves the windows as they
  // are stacked) and runs the event loop until it is closed.
  int Run();
  void Terminate();

  // Runs a handler; an error it raises is shown in the error box.
  void Dispatch(const std::function<void()>& handler) noexcept;
  void ShowError(const String& message);
  void ShowInformation(const String& message);
  // A question box with the application title, "Ano" and "Ne" (the default, and Esc);
  // true for "Ano".
  bool Ask(const String& question);

  void SetBoxPresenter(std::unique_ptr<BoxPresenter> presenter);

  // The program's help, a file: F1 in any of the program's windows, and ShowHelp(),
  // open it with the desktop's program for it. Where there is none (no file named, the
  // file missing, or nothing to open it with), nothing happens: help that cannot be
  // shown is no error.
  void SetHelpFile(const String& path);
  void ShowHelp();
  void SetUrlOpener(std::unique_ptr<UrlOpener> opener);

  // What reads words aloud (Speech.h): the system's speech unless set, made on the
  // first call, and doing nothing until asked to speak or for a voice.
  Speaker& Speech();
  void SetSpeaker(std::unique_ptr<Speaker> speaker);

 private:
  void adopt(TForm* form, std::function<void()> forget);
  std::unique_ptr<rtl::Run> run_;  // first made, last gone
  String title_;
  std::vector<TForm*> forms_;
  std::vector<std::function<void()>> forgetForms_;
  std::unique_ptr<BoxPresenter> presenter_;
  std::unique_ptr<QObject> localeWatcher_;
  String helpFile_;
  std::unique_ptr<UrlOpener> urlOpener_;
  std::unique_ptr<QObject> helpKey_;
  std::unique_ptr<Speaker> speaker_;  // outlives the forms, which may use it
};

// The one application object of the program, set while a TApplication exists.
extern TApplication* Application;

}  // namespace vcl
