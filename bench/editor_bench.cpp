// Measures the editor's windows, created as the program creates them, on a dictionary
// of 1,000,000 words named in the catalogue: (a) "Pokračovat" in edit mode until both
// word fields hold and show their words, (b) "Uložit úpravy" with nothing changed,
// after which the file must hold the very same bytes, and (c) "Uložit úpravy" after one
// letter typed in the middle of the first field, after which the file must hold what
// writing the fields' whole texts gives. Each figure is set against the floor of
// reading the file with plain read(), measured in the same run. Saving closes
// the start window, so every repetition starts the editor's forms afresh (outside the
// clock). Boxes are recorded, never opened. It is a measurement: it exits 0 whatever
// the figures are, and 1 only when it could not measure.
//
//   QT_QPA_PLATFORM=offscreen editor_bench [--reps N]

#include <fcntl.h>
#include <unistd.h>

#include <Qsci/qsciscintillabase.h>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QWidget>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "bench/Fixtures.h"
#include "bench/Harness.h"
#include "editor/DictionaryFields.h"
#include "editor/Start.h"
#include "editor/Unit1.h"
#include "editor/Unit2.h"
#include "editor/Unit3.h"
#include "platform/rtl/CodePage.h"
#include "platform/rtl/QtText.h"
#include "platform/rtl/Exceptions.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/QtApplication.h"
#include "platform/vcl/QtWidget.h"
#include "store/Store.h"
#include "tests/support/RecordingBoxes.h"
#include "tests/support/Typing.h"

namespace {

const char* const kDictionaryName = "velky";
const char* const kDictionaryFile = "slovnik/velky.slv";
const char* const kExpectedName = "velky-ocekavany";  // the fields written whole, for (c)
const char* const kExpectedFile = "slovnik/velky-ocekavany.slv";
constexpr double kOpenTarget = 1.0;  // seconds
constexpr double kSaveTarget = 0.3;

// The editor started as it starts itself, with the boxes recorded.
class EditorRun {
 public:
  explicit EditorRun(std::vector<testsupport::Box>& boxes) {
    testsupport::RecordBoxes(app_, boxes);
    editor::Start(app_);
    editor::Form1->Show();  // as Run() shows the main window
    QCoreApplication::processEvents();
  }

 private:
  vcl::TApplication app_;
};

// Lets the windows handle what they postponed, paints both word fields, and handles
// what the painting posted in turn.
void settleFields() {
  QCoreApplication::processEvents();
  vcl::QtWidget(editor::Form3->Memo1)->repaint();
  vcl::QtWidget(editor::Form3->Memo2)->repaint();
  QCoreApplication::processEvents();
}

std::string utf8(const String& text) { return text; }

void timeFloor(bench::Timing& floor, size_t lineFeeds) {
  bench::Stopwatch clock;
  const bench::FloorRead r = bench::ReadFloor(kDictionaryFile);
  floor.seconds.push_back(clock.Seconds());
  if (r.lineFeeds != lineFeeds) throw std::runtime_error("the floor counted a different number of lines");
}

// The floor of opening: two Scintilla fields of the editing window's size, shown, with
// change notices masked, filled from the file's bytes in one pass: read(), the whole
// file converted to UTF-8 once (Windows-1250) or taken as it stands after the mark, each
// list's lines (CR LF and all) appended to its field as one block, until both are
// painted. What no editor can skip: the read, one conversion, Scintilla's own insert and
// the paint.
struct FloorFields {
  QWidget window;
  QsciScintillaBase* field[2];
  FloorFields() {
    auto* layout = new QHBoxLayout(&window);
    for (auto*& f : field) {
      f = new QsciScintillaBase(&window);
      f->SendScintilla(QsciScintillaBase::SCI_SETMODEVENTMASK, 0ul);
      f->SendScintilla(QsciScintillaBase::SCI_SETCODEPAGE, 65001ul);
      layout->addWidget(f);
    }
    window.resize(620, 420);
    window.show();
    QCoreApplication::processEvents();
  }
};

size_t fillFloorFields(FloorFields& f) {
  const bench::FloorRead r = bench::ReadFloor(kDictionaryFile);
  std::string_view bytes(r.data.get(), r.bytes);
  String converted;
  if (bytes.substr(0, 3) == "\xEF\xBB\xBF") {
    bytes.remove_prefix(3);
  } else {
    rtl::AppendWindows1250AsUtf8(bytes, converted);
    bytes = converted;
  }
  // Line 1 is the first language; its words run to the "---" line, then the second
  // language and its words to the next "---".
  const auto after = [&](size_t pos) { return bytes.find('\n', pos) + 1; };
  const size_t words1 = after(0);
  const size_t end1 = bytes.find("\n---\r\n", words1 - 1) + 1;
  const size_t words2 = after(after(end1));
  const size_t end2 = bytes.find("\n---\r\n", words2 - 1) + 1;
  f.field[0]->SendScintilla(QsciScintillaBase::SCI_APPENDTEXT, end1 - words1, bytes.data() + words1);
  f.field[1]->SendScintilla(QsciScintillaBase::SCI_APPENDTEXT, end2 - words2, bytes.data() + words2);
  QCoreApplication::processEvents();
  f.field[0]->viewport()->repaint();
  f.field[1]->viewport()->repaint();
  QCoreApplication::processEvents();
  return static_cast<size_t>(f.field[0]->SendScintilla(QsciScintillaBase::SCI_GETLINECOUNT)) - 1;
}

// The floor of saving: the file's bytes written to a new file, synced and renamed over
// another name.
void writeFloor(const std::string& bytes) {
  const char* temp = "slovnik/.floor-write";
  const int fd = ::open(temp, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) bench::FailSystem("open");
  bench::WriteAll(fd, bytes, temp);
  if (::fsync(fd) != 0 || ::close(fd) != 0) bench::FailSystem("fsync");
  if (::rename(temp, "slovnik/velky-floor.slv") != 0) bench::FailSystem("rename");
}

int run(int reps) {
  vcl::EnsureQtApplication();
  bench::WorkingFolder folder("vokabo-editor-bench");
  {
    const store::Dictionary dictionary = bench::MakeDictionary();
    store::WriteDictionary(kDictionaryName, dictionary);
  }
  bench::WriteBytes(store::kCatalogueFile, std::string(kDictionaryName) + "\r\n");
  const std::string original = bench::FileBytes(kDictionaryFile);
  const size_t lineFeeds = static_cast<size_t>(std::count(original.begin(), original.end(), '\n'));
  const int linesExpected = bench::kDictionaryPairs;

  std::printf("Editor benchmark (platform %s, %d repetitions, best and median shown)\n",
              qPrintable(QGuiApplication::platformName()), reps);
  std::printf("  folder %s\n", folder.Path().c_str());
  std::printf("  dictionary \"%s\": %s words, %s bytes, %s LF bytes; catalogue names it\n\n", kDictionaryName,
              bench::Grouped(2ull * bench::kDictionaryPairs).c_str(), bench::Grouped(original.size()).c_str(),
              bench::Grouped(lineFeeds).c_str());

  bench::Timing floor, open, save, saveLetter, fillFloor, writeFloorTime;
  size_t floorLines = 0;
  std::vector<testsupport::Box> boxes;
  int fieldsFilled = 0, savedIdentical = 0, startWindowHidden = 0, savedLetterRight = 0;
  String selected, languages;
  for (int i = 0; i < reps; ++i) {
    auto editorRun = std::make_unique<EditorRun>(boxes);
    selected = editor::Form1->ComboBox1->SelectedText();

    timeFloor(floor, lineFeeds);
    {
      bench::Stopwatch clock;
      editor::Form1->Button1->Click();
      settleFields();
      open.seconds.push_back(clock.Seconds());
    }
    editor::TForm3* f3 = editor::Form3;
    if (f3->Visible() && f3->Memo1->LineCount() == linesExpected && f3->Memo2->LineCount() == linesExpected)
      ++fieldsFilled;
    languages = f3->Edit2->Text() + " / " + f3->Edit3->Text();

    timeFloor(floor, lineFeeds);
    {
      bench::Stopwatch clock;
      f3->Button2->Click();
      QCoreApplication::processEvents();
      save.seconds.push_back(clock.Seconds());
    }
    if (!editor::Form1->Visible()) ++startWindowHidden;
    if (bench::FileBytes(kDictionaryFile) == original)
      ++savedIdentical;
    else
      bench::WriteBytes(kDictionaryFile, original);  // the next repetition starts from the same file

    editorRun.reset();  // outside the clock: a window with two million-line fields takes a while to go

    {
      auto fields = std::make_unique<FloorFields>();
      bench::Stopwatch clock;
      floorLines = fillFloorFields(*fields);
      fillFloor.seconds.push_back(clock.Seconds());
    }
    {
      bench::Stopwatch clock;
      writeFloor(original);
      writeFloorTime.seconds.push_back(clock.Seconds());
    }
  }

  // (c) in runs of its own after all the others, so that (a), (b) and their floors are
  // measured as before it was added.
  for (int i = 0; i < reps; ++i) {
    // (c): opened again, one letter typed in the middle of the first field.
    auto editorRun = std::make_unique<EditorRun>(boxes);
    editor::Form1->Button1->Click();
    settleFields();
    editor::TForm3* f3 = editor::Form3;
    f3->Memo1->SetFocus();
    f3->Memo1->SelectAll();
    f3->Memo1->SetSelStart(f3->Memo1->SelLength() / 2);
    testsupport::TypeText(f3->Memo1, "ř");
    QCoreApplication::processEvents();
    store::WriteDictionaryText(kExpectedName,
                               editor::DictionaryOfFields(nullptr, *f3->Edit2, *f3->Memo1, *f3->Edit3, *f3->Memo2));
    bench::Timing readBefore;  // as before (b), left out of the read floor's figures
    timeFloor(readBefore, lineFeeds);
    {
      bench::Stopwatch clock;
      f3->Button2->Click();
      QCoreApplication::processEvents();
      saveLetter.seconds.push_back(clock.Seconds());
    }
    const std::string expected = bench::FileBytes(kExpectedFile);
    if (bench::FileBytes(kDictionaryFile) == expected && expected != original) ++savedLetterRight;
    bench::WriteBytes(kDictionaryFile, original);
    editorRun.reset();
  }

  // One information box per save is what a user sees; anything else is reported.
  const QString savedText = QString::fromUtf8("Slovník úspěšně upraven!");
  std::vector<testsupport::Box> unexpected;
  int savedBoxes = 0;
  for (const testsupport::Box& b : boxes) {
    if (b.kind == vcl::BoxKind::Information && b.text == savedText)
      ++savedBoxes;
    else
      unexpected.push_back(b);
  }

  const double openRatio = open.Median() / floor.Median();
  const double saveRatio = save.Median() / floor.Median();
  std::printf("  %-56s %12s %12s   %s\n", "operation", "best", "median", "median/floor");
  std::printf("  %-56s %12s %12s\n", "floor: read() whole file + count LF", bench::FormatSeconds(floor.Best()).c_str(),
              bench::FormatSeconds(floor.Median()).c_str());
  std::printf("  %s %12s %12s   %8.1fx\n",
              bench::PadRight("(a) \"Pokračovat\" until both word fields are shown", 56).c_str(),
              bench::FormatSeconds(open.Best()).c_str(), bench::FormatSeconds(open.Median()).c_str(), openRatio);
  std::printf("  %s %12s %12s   %8.1fx\n", bench::PadRight("(b) \"Uložit úpravy\", nothing changed", 56).c_str(),
              bench::FormatSeconds(save.Best()).c_str(), bench::FormatSeconds(save.Median()).c_str(), saveRatio);
  std::printf("  %s %12s %12s   %8.1fx\n", bench::PadRight("(c) \"Uložit úpravy\" after one letter typed", 56).c_str(),
              bench::FormatSeconds(saveLetter.Best()).c_str(), bench::FormatSeconds(saveLetter.Median()).c_str(),
              saveLetter.Median() / floor.Median());
  std::printf("  %-56s %12s %12s\n", "floor of (a): two Scintilla fields filled in one pass",
              bench::FormatSeconds(fillFloor.Best()).c_str(), bench::FormatSeconds(fillFloor.Median()).c_str());
  std::printf("  %-56s %12s %12s\n", "floor of (b): write() + fsync + rename, same bytes",
              bench::FormatSeconds(writeFloorTime.Best()).c_str(),
              bench::FormatSeconds(writeFloorTime.Median()).c_str());
  std::printf(
      "  (a) against its floor: %.2fx; (b) and (c) against theirs: %.2fx and %.2fx (medians); the floor's fields held "
      "%s lines\n",
      open.Median() / fillFloor.Median(), save.Median() / writeFloorTime.Median(),
      saveLetter.Median() / writeFloorTime.Median(), bench::Grouped(floorLines).c_str());
  std::printf(
      "\n  checks: selected \"%s\"; languages \"%s\"; both fields held %s lines in %d of %d runs;\n"
      "          saved file byte-identical to the original in %d of %d runs; start window hidden after "
      "saving in %d of %d;\n"
      "          saved after a letter as the fields written whole in %d of %d runs;\n"
      "          \"Slovník úspěšně upraven!\" boxes: %d of %d; other boxes: %zu\n",
      utf8(selected).c_str(), utf8(languages).c_str(), bench::Grouped(bench::kDictionaryPairs).c_str(), fieldsFilled,
      reps, savedIdentical, reps, startWindowHidden, reps, savedLetterRight, reps, savedBoxes, 2 * reps,
      unexpected.size());
  for (const testsupport::Box& b : unexpected) std::printf("            %s\n", testsupport::Describe(b).c_str());
  std::printf("\n");

  char figure[96];
  std::printf("  Targets\n");
  std::snprintf(figure, sizeof figure, "%s median (%.1fx the floor)", bench::FormatSeconds(open.Median()).c_str(),
                openRatio);
  std::printf("  %-52s %-34s %s\n", "(a) opening 1,000,000 words within 1 s", figure,
              bench::Verdict(open.Median() <= kOpenTarget));
  std::snprintf(figure, sizeof figure, "%s median (%.1fx the floor)", bench::FormatSeconds(save.Median()).c_str(),
                saveRatio);
  std::printf("  %-52s %-34s %s\n", "(b) saving 1,000,000 words within 0.3 s", figure,
              bench::Verdict(save.Median() <= kSaveTarget));
  std::printf("  %-52s %-34s %s\n", "saved unchanged: the same bytes as before",
              (std::to_string(savedIdentical) + " of " + std::to_string(reps) + " runs").c_str(),
              bench::Verdict(savedIdentical == reps));
  std::printf("  %-52s %-34s %s\n", "saved after a letter: the fields' whole texts",
              (std::to_string(savedLetterRight) + " of " + std::to_string(reps) + " runs").c_str(),
              bench::Verdict(savedLetterRight == reps));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  try {
    return run(bench::RepetitionsFromArgs(argc, argv, 5));
  } catch (const rtl::Exception& e) {
    std::fprintf(stderr, "editor_bench: %s\n", e.Message().c_str());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "editor_bench: %s\n", e.what());
  }
  return 1;
}
