// "vokabo-editor FILE": the new-dictionary window filled from a word list, on the
// offscreen platform with real clicks.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <QApplication>
#include <QTest>
#include <QTimer>

#include "editor/Start.h"
#include "editor/Unit1.h"
#include "editor/Unit2.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/QtWidget.h"
#include "store/Store.h"
#include "tests/support/RecordingBoxes.h"
#include "tests/support/TempFolder.h"
#include "tests/support/Typing.h"

using testsupport::Box;
using testsupport::ReadBytes;
using testsupport::WriteBytes;

namespace {

// Every test writes its word list first and then calls Open, which starts the editor on it. f2 is
// null until then, and it is a borrowed pointer that must not be used once TearDown has ended the
// application.
class WordListWindow : public ::testing::Test {
 protected:
  void Open(const std::string& path) {
    // The catalogue starts empty, so the one line found after a creation, or the nothing found
    // after a refusal, is the editor's doing.
    WriteBytes(store::kCatalogueFile, "");
    app_ = std::make_unique<vcl::TApplication>();
    // Recording begins before Start and OpenWordList, so that a box from either lands in boxes_
    // and can be counted.
    testsupport::RecordBoxes(*app_, boxes_);
    editor::Start(*app_);
    editor::OpenWordList(*app_, path);
    f2 = editor::Form2;
  }
  // The application goes first, while the boxes_ it records into and the folder still exist.
  void TearDown() override { app_.reset(); }

  testsupport::TempFolder dir_;
  std::vector<Box> boxes_;
  std::unique_ptr<vcl::TApplication> app_;
  editor::TForm2* f2 = nullptr;
};

TEST_F(WordListWindow, FillsEveryFieldAndVytvoritCreatesTheDictionary) {
  // The bytes are Windows-1250: E8 is č, C8 is Č and 9A is š. The e after C8 is written \x65
  // because a hex escape takes every hex digit that follows, so "\xC8e" would be read as one
  // number too large for a char.
  WriteBytes("Angličtina - zvířata.csv", "Angli\xE8tina;\xC8\x65\x9Atina\r\ndog;pes\r\n;\r\ncat;ko\xE8ka\r\n");
  Open(std::filesystem::absolute("Angličtina - zvířata.csv"));
  EXPECT_TRUE(boxes_.empty());
  ASSERT_TRUE(f2->Visible());
  EXPECT_TRUE(editor::Form1->Visible());
  EXPECT_TRUE(editor::Form1->RadioButton2->Checked());
  EXPECT_EQ(f2->Edit1->Text(), "Angličtina - zvířata");
  EXPECT_EQ(f2->Edit2->Text(), "Angličtina");
  EXPECT_EQ(f2->Edit3->Text(), "Čeština");
  EXPECT_EQ(f2->Memo1->Text(), "dog\r\n\r\ncat\r\n");
  EXPECT_EQ(f2->Memo2->Text(), "pes\r\n\r\nkočka\r\n");

  testsupport::Click(f2->Button1);
  ASSERT_EQ(boxes_.size(), 1u);
  EXPECT_EQ(boxes_[0].text.toStdString(), "Slovník úspěšně vytvořen!");
  // Each language is its name, its words and a closing "---", with the blank pair kept in both
  // halves.
  EXPECT_EQ(ReadBytes("slovnik/Angličtina - zvířata.slv"),
            "Angli\xE8tina\r\ndog\r\n\r\ncat\r\n---\r\n\xC8\x65\x9Atina\r\npes\r\n\r\nko\xE8ka\r\n---\r\n");
  EXPECT_EQ(ReadBytes(store::kCatalogueFile), "Angli\xE8tina - zv\xED\xF8\x61ta\r\n");
}

// Once the program runs, the new-dictionary window is over the start window, with the
// keyboard in its first field, as the user is to check the name first.
TEST_F(WordListWindow, TheFilledWindowComesUpOnTopWithTheKeyboard) {
  WriteBytes("slova.csv", "A,B\r\ndog,pes\r\n");
  Open("slova.csv");
  QWidget* const window = &vcl::QtAccess::Widget(*f2);
  QWidget *active = nullptr, *focused = nullptr;
  bool startVisible = false;
  // The timer fires only once Run is processing events. The lambda notes the state while the
  // windows are still up, and must end with Terminate, or Run would not return.
  QTimer::singleShot(0, [&] {
    EXPECT_TRUE(QTest::qWaitForWindowActive(window));
    active = QApplication::activeWindow();
    focused = QApplication::focusWidget();
    startVisible = editor::Form1->Visible();
    app_->Terminate();
  });
  app_->Run();
  EXPECT_EQ(active, window);
  EXPECT_EQ(focused, &vcl::QtAccess::Widget(*f2->Edit1));
  EXPECT_TRUE(startVisible);
}

// Tab text names no languages: their fields stay empty (red) for the user to fill.
TEST_F(WordListWindow, ATabTextLeavesTheLanguagesToTheUser) {
  WriteBytes("slova.txt", "dog\tpes\n");
  Open("slova.txt");
  EXPECT_TRUE(boxes_.empty());
  EXPECT_EQ(f2->Edit1->Text(), "slova");
  EXPECT_EQ(f2->Edit2->Text(), "");
  EXPECT_EQ(f2->Memo2->Text(), "pes\r\n");
}

struct Unreadable {
  const char* name;
  const char* file;
  std::string bytes;  // none: no file
  const char* box;
  bool fifo = false;  // the file a FIFO that no program writes to: read, it would wait for ever
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Unreadable.
void PrintTo(const Unreadable& c, std::ostream* os) { *os << c.name; }

// WithParamInterface adds only the parameter; TestWithParam would bring in a second
// ::testing::Test base beside the fixture's.
class WordListWindowRefuses : public WordListWindow, public ::testing::WithParamInterface<Unreadable> {};

TEST_P(WordListWindowRefuses, WithTheErrorBoxAndAnEmptyWindow) {
  if (!GetParam().bytes.empty()) WriteBytes(GetParam().file, GetParam().bytes);
  // The FIFO's row leaves bytes empty, since mkfifo fails on a name that already exists.
  if (GetParam().fifo) {
    ASSERT_EQ(::mkfifo(GetParam().file, 0644), 0);
  }
  Open(GetParam().file);
  ASSERT_EQ(boxes_.size(), 1u);
  EXPECT_EQ(boxes_[0].kind, vcl::BoxKind::Error);
  EXPECT_EQ(boxes_[0].text.toStdString(), GetParam().box);
  ASSERT_TRUE(f2->Visible());
  // The name field stays empty too, although a list that can be read fills it from the file's
  // name, as slova.txt gives slova.
  for (vcl::TEdit* edit : {f2->Edit1, f2->Edit2, f2->Edit3}) EXPECT_EQ(edit->Text(), "");
  EXPECT_EQ(f2->Memo1->Text(), "");
  EXPECT_EQ(f2->Memo2->Text(), "");
  EXPECT_EQ(ReadBytes(store::kCatalogueFile), "");
}

INSTANTIATE_TEST_SUITE_P(Files, WordListWindowRefuses,
                         ::testing::Values(Unreadable{"missing", "none.csv", "",
                                                      "none.csv: soubor nelze otevřít: soubor nebo složka neexistuje."},
                                           Unreadable{"a_missing_column", "w.csv", "A;B\r\nx\r\n",
                                                      "w.csv:2: řádek nemá sloupec 2 (oddělovač: středník)"},
                                           Unreadable{"a_fifo", "fifo.csv", "",
                                                      "fifo.csv: soubor nelze číst: je to roura (FIFO), ne obyčejný "
                                                      "soubor.",
                                                      true},
                                           Unreadable{"a_partly_utf8_file", "w.csv",
                                                      "A,B\r\nko\xC4\x8Dka,x\r\nko\xE8ka,y\r\n",
                                                      "w.csv:3: soubor je zčásti v kódování UTF-8, ale na tomto řádku "
                                                      "je bajt, který do UTF-8 nepatří."},
                                           Unreadable{"an_unknown_type", "w.ods", "PK",
                                                      "w.ods: formát souboru nelze poznat podle přípony "
                                                      "(.csv, .tsv, .txt nebo .kvtml)"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
