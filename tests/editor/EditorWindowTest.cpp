// The editor's three windows end to end, with real clicks and typing.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <filesystem>
#include <functional>
#include <map>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QComboBox>
#include <QLineEdit>
#include <QClipboard>
#include <QGuiApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QWindow>

#include "editor/DictionaryFields.h"
#include "editor/Start.h"
#include "editor/Unit1.h"
#include "editor/Unit2.h"
#include "editor/Unit3.h"
#include "platform/rtl/SortedList.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/QtWidget.h"
#include "store/Store.h"
#include "tests/support/Languages.h"
#include "tests/support/RecordingBoxes.h"
#include "tests/support/RecordingUrls.h"
#include "tests/support/TempFolder.h"
#include "tests/support/Typing.h"
#include "trainer/Start.h"
#include "trainer/Unit1.h"
#include "trainer/Unit2.h"

using testsupport::Box;
using testsupport::Click;
using testsupport::ReadBytes;
using testsupport::WriteBytes;
using vcl::QtWidget;
using Texts = std::vector<std::string>;

namespace {

// The second list is a word shorter than the first, so the windows and the file must cope with
// lists of unequal length. "Česky" and "kočka" hold letters outside ASCII that Windows-1250 has,
// which lets the byte checks see the encoding.
const store::Dictionary kAnimals{"Anglicky", {"dog", "cat", "cow"}, "Česky", {"pes", "kočka"}};
const store::Dictionary kFood{"Nemecky", {"Brot"}, "Cesky", {"chléb"}};

// The editor started as it starts itself, with its boxes recorded; the application
// object sets the form pointers back to null when it ends.
class Editor : public ::testing::Test {
 public:  // the table of refusals drives the windows from its rows
  // The dictionaries and the catalogue must be on disk before the editor starts, since a catalogue
  // missing at that moment already brings a box. An empty argument writes no catalogue. A second
  // call writes both dictionaries anew, so a test that wants other bytes in one of them puts them
  // there after this call.
  void StartEditor(const std::string& catalogue = "zvirata\r\njidlo\r\n") {
    store::WriteDictionary("zvirata", kAnimals);
    store::WriteDictionary("jidlo", kFood);
    if (!catalogue.empty()) WriteBytes(store::kCatalogueFile, catalogue);
    // On a repeated call the new object is built first and the assignment then destroys the old
    // one. The old one's clearing of the form pointers therefore happens before Start sets them
    // again.
    app_ = std::make_unique<vcl::TApplication>();
    // This must come before Start and Show, so that a box brought up while starting is recorded
    // too and does not wait for a click.
    testsupport::RecordBoxes(*app_, boxes_);
    editor::Start(*app_);
    // The created catalogue is checked in sorted order, which must not depend on the locale of the
    // machine. Being set after Start, this value stands over one that Start might have set.
    rtl::SetCollationLocale(QLocale(QLocale::Czech, QLocale::Czechia));  // for this run
    // These are plain copies of the global form pointers. They keep their old addresses after
    // app_.reset(), so they may be used again only once StartEditor has run anew.
    f1 = editor::Form1;
    f2 = editor::Form2;
    f3 = editor::Form3;
    f1->Show();  // as Run() shows the main window
  }

  // This ends the application while the recorded boxes and the temporary folder still exist,
  // whatever state the test stopped in.
  void TearDown() override { app_.reset(); }

  static void Type(vcl::TControl* control, const char* utf8) { testsupport::TypeText(control, utf8); }
  // The Qt widget behind an edit gives tests selectAll() and insert(), which put in text that key
  // presses can't, such as a control character or a line break.
  static QLineEdit* LineEdit(vcl::TEdit* edit) { return QtWidget<QLineEdit>(edit); }
  // Ctrl+End, as a user puts the caret after the last word.
  static void ToEnd(vcl::TMemo* memo) { QTest::keyClick(QtWidget(memo), Qt::Key_End, Qt::ControlModifier); }
  // Text pasted at the caret with Ctrl+V.
  static void Paste(vcl::TMemo* memo, const QString& text) {
    // The clipboard is shared by the whole application, so it is set right before the key press
    // that uses it.
    QGuiApplication::clipboard()->setText(text);
    QTest::keyClick(QtWidget(memo), Qt::Key_V, Qt::ControlModifier);
  }

  // Selecting everything first makes the typed letters replace the name shown; without it they
  // would be added to that name. The drop-down then completes the prefix: "zv" gives "zvirata" and
  // "ji" gives "jidlo". A prefix without a match, such as "q", leaves no entry chosen.
  void Choose(const char* typedPrefix) {
    QLineEdit* edit = QtWidget<QComboBox>(f1->ComboBox1)->lineEdit();
    edit->selectAll();
    testsupport::TypeIntoWidget(edit, QString::fromUtf8(typedPrefix));
  }
  // "Pokračovat" in edit mode with the entry the typed prefix selects.
  void Edit(const char* typedPrefix) {
    // Neither step checks that an entry was found or that the window opened. A test that depends
    // on it asserts f3->Visible() itself.
    Choose(typedPrefix);
    Click(f1->Button1);
  }
  // Button1 serves both modes, so the radio button has to be clicked before it; otherwise the
  // editing window would open.
  void CreateMode() {
    testsupport::ClickIndicator(f1->RadioButton2);
    Click(f1->Button1);
  }
  // The new-dictionary window filled by typing.
  void Fill(const char* name, const char* language1, const char* language2, const char* words1, const char* words2) {
    // Filling stops short of the button, so that a test can put something more into a field before
    // it submits. In the word arguments "\n" ends a line: "a\n" becomes the memo text "a\r\n".
    CreateMode();
    Type(f2->Edit1, name);
    Type(f2->Edit2, language1);
    Type(f2->Edit3, language2);
    Type(f2->Memo1, words1);
    Type(f2->Memo2, words2);
  }
  // The same, then "Vytvořit".
  void Create(const char* name, const char* language1, const char* language2, const char* words1, const char* words2) {
    Fill(name, language1, language2, words1, words2);
    Click(f2->Button1);
  }
  // The cast lets the count be compared with unsigned literals such as 3u without mixing signed
  // and unsigned.
  size_t Lines(vcl::TMemo* memo) const { return static_cast<size_t>(memo->LineCount()); }

  // Members are destroyed in reverse order, so the folder declared first outlives the boxes and
  // the application that work in it.
  testsupport::TempFolder dir_;
  // StartEditor doesn't empty this list. Boxes of an earlier start in the same test stay in it
  // until the test clears them.
  std::vector<Box> boxes_;
  std::unique_ptr<vcl::TApplication> app_;
  editor::TForm1* f1 = nullptr;
  // Both f2 and f3 exist from the start but stay hidden, so tests ask Visible() and not whether
  // the pointer is null.
  editor::TForm2* f2 = nullptr;
  editor::TForm3* f3 = nullptr;
};

}  // namespace

TEST_F(Editor, StartWindowOffersTheCatalogueAndGreysItInCreateMode) {
  StartEditor();
  EXPECT_TRUE(boxes_.empty());
  EXPECT_EQ(f1->Caption(), "Vokabo 3.0 - Editor slovníků");
  // The entries keep the order of the catalogue's lines: "zvirata" is first and chosen although
  // "jidlo" sorts before it. Starting doesn't sort; creating a dictionary does.
  EXPECT_EQ(f1->ComboBox1->Count(), 2);
  EXPECT_EQ(f1->ComboBox1->SelectedText(), "zvirata");
  EXPECT_TRUE(f1->RadioButton1->Checked());
  EXPECT_FALSE(f2->Visible() || f3->Visible());
  // The name must match the desktop file in the source tree, which the next check looks up from
  // the path of this source. The sources therefore have to be present where the test runs.
  EXPECT_EQ(QGuiApplication::desktopFileName().toStdString(), "vokabo-editor");
  EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(__FILE__).parent_path() /
                                      "../../desktop/vokabo-editor.desktop.in"));
  EXPECT_FALSE(QApplication::windowIcon().isNull());
  testsupport::ClickIndicator(f1->RadioButton2);
  // This check polls while events are processed, because the drop-down may be greyed only after
  // the click has returned. A plain EXPECT could look too early.
  QTRY_VERIFY_WITH_TIMEOUT(!f1->ComboBox1->Enabled(), 2000);
  testsupport::ClickIndicator(f1->RadioButton1);
  QTRY_VERIFY_WITH_TIMEOUT(f1->ComboBox1->Enabled(), 2000);
}

TEST_F(Editor, MissingCatalogueAtStart) {
  // An empty catalogue argument means that no file is written, not that an empty one is.
  StartEditor("");
  EXPECT_EQ(testsupport::Texts(boxes_), Texts{"File not found."});
  EXPECT_EQ(boxes_[0].title.toStdString(), "Vokabo 3.0 - Editor slovníku");
  EXPECT_EQ(boxes_[0].kind, vcl::BoxKind::Error);
  EXPECT_EQ(f1->ComboBox1->Count(), 0);
  // Continue is not blocked by the lack of a choice. It opens the editing window with an empty
  // name, and the failed load brings a second box with the same text.
  Click(f1->Button1);  // no entry: the empty name
  EXPECT_TRUE(f3->Visible());
  EXPECT_EQ(f3->Label3->Caption(), "");
  EXPECT_EQ(testsupport::Texts(boxes_), (Texts{"File not found.", "File not found."}));
}

TEST_F(Editor, ContinueFillsTheEditingWindowAndASecondContinueReplacesIt) {
  StartEditor();
  Edit("zv");
  ASSERT_TRUE(f3->Visible());
  EXPECT_EQ(f3->Caption(), "Vokabo 3.0 - Editace slovníku");
  EXPECT_EQ(f3->Label3->Caption(), "zvirata");
  EXPECT_EQ(f3->Edit2->Text(), "Anglicky");
  EXPECT_EQ(f3->Edit3->Text(), "Česky");
  EXPECT_EQ(f3->Memo1->Text(), "dog\r\ncat\r\ncow\r\n");
  EXPECT_EQ(f3->Memo2->Text(), "pes\r\nkočka\r\n");
  // The break that ends the last word doesn't count as a further line: "dog\r\ncat\r\ncow\r\n" is
  // three lines, not four.
  EXPECT_EQ(Lines(f3->Memo1), 3u);
  EXPECT_EQ(Lines(f3->Memo2), 2u);

  // The start window stays usable beside the editing window. Its next choice must replace the
  // fields' content and not add to it.
  Edit("ji");
  EXPECT_EQ(f3->Label3->Caption(), "jidlo");
  EXPECT_EQ(f3->Edit2->Text(), "Nemecky");
  EXPECT_EQ(f3->Memo1->Text(), "Brot\r\n");
  EXPECT_EQ(f3->Memo2->Text(), "chléb\r\n");
  // Opening the same dictionary twice shows doubling best: an appending load would give "Brot" two
  // times.
  Edit("ji");
  EXPECT_EQ(f3->Memo1->Text(), "Brot\r\n");
  EXPECT_TRUE(boxes_.empty());
}

// The user starts the editor and types at once, without a click: the letters replace
// the name shown, and Tab and Space go on to "Pokračovat".
TEST_F(Editor, TheFirstTypedLettersChooseTheDictionary) {
  StartEditor();
  QWidget* start = QtWidget(f1);
  // Focus belongs to the active window, so the focus checks and the keys below mean something only
  // once the window is active.
  ASSERT_TRUE(QTest::qWaitForWindowActive(start));
  QWindow* window = start->windowHandle();
  QLineEdit* edit = QtWidget<QComboBox>(f1->ComboBox1)->lineEdit();
  ASSERT_EQ(QApplication::focusWidget(), QtWidget(f1->ComboBox1)) << "the drop-down has the keyboard at start";
  EXPECT_EQ(edit->selectedText().toStdString(), "zvirata") << "its text is selected";
  // The keys go to the window and not to a chosen widget, so Qt hands them to whatever has the
  // focus, as it does for a real keyboard. The letters replace the selected "zvirata" and complete
  // to "jidlo".
  QTest::keyClick(window, 'j');
  QTest::keyClick(window, 'i');
  EXPECT_EQ(f1->ComboBox1->SelectedText(), "jidlo");
  EXPECT_EQ(edit->text().toStdString(), "jidlo");
  QTest::keyClick(window, Qt::Key_Tab);
  QTest::keyClick(window, Qt::Key_Space);  // "Pokračovat"
  // The message is built only when the check fails, that is when there is at least one box, so
  // front() is not reached on an empty list.
  EXPECT_TRUE(boxes_.empty()) << testsupport::Texts(boxes_).front();
  ASSERT_TRUE(f3->Visible());
  EXPECT_EQ(f3->Label3->Caption(), "jidlo");
  EXPECT_EQ(f3->Edit2->Text(), "Nemecky");
}

// Tab goes round the new-dictionary window's fields and buttons, never to the scratch
// list below its client area.
TEST_F(Editor, TabGoesRoundTheNewDictionaryWindowWithoutTheScratchList) {
  StartEditor();
  CreateMode();
  QWidget* window = QtWidget(f2);
  ASSERT_TRUE(QTest::qWaitForWindowActive(window));
  // The walk begins at a known field, so that the visited widgets can be compared with the
  // expected round by index.
  f2->Edit1->SetFocus();
  std::vector<QWidget*> visited;
  // Twelve steps over seven stops go beyond one round: the entries with index 7 to 11 must be the
  // first five again. The widget is noted before Tab is pressed, so entry 0 is Edit1 itself. The
  // memos are stops too, so Tab has to leave them and not write a tab character.
  for (int i = 0; i < 12; ++i) {
    visited.push_back(QApplication::focusWidget());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  }
  const std::vector<QWidget*> round = {QtWidget(f2->Edit1),  QtWidget(f2->Edit2), QtWidget(f2->Edit3),
                                       QtWidget(f2->Memo1),  QtWidget(f2->Memo2), QtWidget(f2->Button1),
                                       QtWidget(f2->Button2)};
  for (size_t i = 0; i < visited.size(); ++i) EXPECT_EQ(visited[i], round[i % round.size()]) << i;
}

TEST_F(Editor, AMissingDictionaryLeavesNothingOfTheLastOneToSave) {
  // The catalogue lists "chybi", but no such file is written, so the second choice loads nothing
  // after a first one that filled the window.
  StartEditor("zvirata\r\nchybi\r\n");
  Edit("zv");
  Edit("ch");
  EXPECT_EQ(testsupport::Texts(boxes_), Texts{"File not found."});
  EXPECT_EQ(f3->Label3->Caption(), "chybi");
  EXPECT_EQ(f3->Edit2->Text(), "");
  EXPECT_EQ(f3->Memo1->Text(), "");
  Click(f3->Button2);  // an empty language: saving does nothing at all
  EXPECT_EQ(boxes_.size(), 1u);
  EXPECT_FALSE(testsupport::Exists("slovnik/chybi.slv"));
}

TEST_F(Editor, SavingWritesTheFieldsAndEndsTheEditor) {
  StartEditor();
  Edit("zv");
  // The caret goes behind the break of "kočka", so "kráva" becomes a word of its own and not part
  // of another.
  ToEnd(f3->Memo2);
  Type(f3->Memo2, "kráva\n");
  // The old name has to be selected, or "English" would be added to "Anglicky".
  LineEdit(f3->Edit2)->selectAll();
  Type(f3->Edit2, "English");
  Click(f3->Button2);
  EXPECT_EQ(testsupport::Texts(boxes_), Texts{"Slovník úspěšně upraven!"});
  EXPECT_EQ(boxes_[0].kind, vcl::BoxKind::Information);
  // The "e" is written \x65 because a hex escape takes in all the hex digits that follow it:
  // "\xC8esky" would be read as one longer escape. The other byte strings here split letters off
  // for the same reason.
  EXPECT_EQ(ReadBytes("slovnik/zvirata.slv"),
            "English\r\ndog\r\ncat\r\ncow\r\n---\r\n\xC8\x65sky\r\npes\r\nko\xE8ka\r\nkr\xE1va\r\n---\r\n");
  EXPECT_FALSE(f1->Visible());
  EXPECT_EQ(ReadBytes(store::kCatalogueFile), "zvirata\r\njidlo\r\n");  // saving leaves the catalogue
}

TEST_F(Editor, SavingUnchangedIsByteIdentical) {
  StartEditor();
  // Each list ends in an empty word, which is the bare "\r\n" before the separator. A load or save
  // that trimmed empty lines at the end would lose it.
  const std::string withEmptyLast = "A\r\nx\r\n\r\n---\r\nB\r\n\xE8\r\n\r\n---\r\n";
  // The bytes go in after StartEditor, which would write over them, and before Edit, which reads
  // the file when the window opens.
  WriteBytes("slovnik/zvirata.slv", withEmptyLast);
  Edit("zv");
  Click(f3->Button2);
  EXPECT_EQ(ReadBytes("slovnik/zvirata.slv"), withEmptyLast);
}

// A U+FEFF that begins a language's name or a word is a character of it, not a mark:
// the file is saved as it was loaded, in UTF-8 with one mark and each U+FEFF in place.
TEST_F(Editor, SavingUnchangedKeepsAZeroWidthNoBreakSpaceAtAWordsStart) {
  StartEditor();
  // The first three bytes are the file's own mark and the next three are a character of the name
  // "A". The literal is split before "A" because "A" is a hex digit and would be read into the
  // escape.
  const std::string marked =
      "\xEF\xBB\xBF\xEF\xBB\xBF"
      "A\r\n\xEF\xBB\xBFx\r\n---\r\nB\r\ny\r\n---\r\n";
  WriteBytes("slovnik/zvirata.slv", marked);
  Edit("zv");
  EXPECT_EQ(f3->Edit2->Text(),
            "\uFEFF"
            "A");
  Click(f3->Button2);
  EXPECT_EQ(ReadBytes("slovnik/zvirata.slv"), marked);
}

// Saving after edits writes the lines unchanged since the open from the file's bytes
// where it can: every row must give the very bytes that writing the fields' whole texts
// gives, on files in the written form and out of it.
TEST_F(Editor, SavingAfterEditsWritesWhatTheWholeFieldsWould) {
  String cz, ru, plain;
  for (int i = 0; i < 12; ++i) {
    const String n = std::to_string(i);
    plain += "word" + n + "\r\n";
    cz += "ko\xE8ka" + n + "\r\n";
    ru += "\xD0\xBA\xD0\xBE\xD1\x82" + n + "\r\n";
  }
  // The rows differ in line ends and in encoding. In the last one the file is marked as UTF-8
  // although Windows-1250 could hold all its letters, so the form the file is in is not the one
  // its words require.
  struct File {
    const char* name;
    std::string bytes;
  } files[] = {
      {"Windows-1250", "Anglicky\r\n" + plain + "---\r\n\xC8\x65sky\r\n" + cz + "---\r\n"},
      {"LF only", QString::fromStdString("Anglicky\r\n" + plain + "---\r\nCesky\r\n" + cz + "---\r\n")
                      .replace("\r\n", "\n")
                      .toStdString()},
      {"a lone CR in a word of each list",
       "Anglicky\r\nwo\rrd\r\n" + plain + "---\r\nCesky\r\n" + cz + "k\ro\r\n---\r\n"},
      {"UTF-8 with Cyrillic",
       "\xEF\xBB\xBF"
       "Anglicky\r\n" +
           plain + "---\r\nRusky\r\n" + ru + "---\r\n"},
      {"UTF-8 that Windows-1250 holds",
       "\xEF\xBB\xBF"
       "Anglicky\r\n" +
           plain +
           "---\r\nCesky\r\nko\xC4\x8D"
           "ka\r\n---\r\n"},
  };
  // The presses are pairs of key and modifiers; an empty {} in a pair means no modifier.
  const auto keys = [](vcl::TMemo* m, std::vector<std::pair<Qt::Key, Qt::KeyboardModifiers>> presses) {
    for (const auto& [key, modifiers] : presses) QTest::keyClick(QtWidget(m), key, modifiers);
  };
  // Lines count from 0, and the caret ends at the start of the line. Going to the top first makes
  // the result independent of where the caret was. A list with fewer lines than asked for leaves
  // it on its last line.
  const auto toLine = [&](vcl::TMemo* m, int line) {
    keys(m, {{Qt::Key_Home, Qt::ControlModifier}});
    for (int i = 0; i < line; ++i) keys(m, {{Qt::Key_Down, Qt::NoModifier}});
  };
  QString many;
  // The 200 lines are far more than a field holds at the open, so the unchanged words after the
  // insertion end up a long way from their first place.
  for (int i = 0; i < 200; ++i) many += QStringLiteral("vloženo %1\n").arg(i);
  // Each row leaves the unchanged lines in another place: before the edit, after it, on both
  // sides, shifted by added lines, or nowhere. The edit takes the fixture as an argument so that
  // the table can be written apart from the loop.
  struct Action {
    const char* name;
    std::function<void(Editor&)> edit;
  } actions[] = {
      {"nothing", [](Editor&) {}},
      {"a letter in the first line", [&](Editor& t) { toLine(t.f3->Memo1, 0), Type(t.f3->Memo1, "ř"); }},
      {"a letter after the last word",
       [&](Editor& t) {
         // Ctrl+End stands behind the last break, so one step left puts the caret right after the
         // last letter: "kočka11" becomes "kočka11ů" and no new line starts.
         keys(t.f3->Memo2, {{Qt::Key_End, Qt::ControlModifier}, {Qt::Key_Left, Qt::NoModifier}});
         Type(t.f3->Memo2, "ů");
       }},
      {"a word without a break at the end", [&](Editor& t) { ToEnd(t.f3->Memo1), Type(t.f3->Memo1, "konec"); }},
      {"a letter in the middle of each field",
       [&](Editor& t) {
         // Both fields change before one save, at different lines, so what is unchanged has to be
         // worked out for each field by itself.
         toLine(t.f3->Memo1, 6), Type(t.f3->Memo1, "ž");
         toLine(t.f3->Memo2, 5), Type(t.f3->Memo2, "x");
       }},
      {"lines added at the start and removed at the end",
       [&](Editor& t) {
         // The two new lines push each old line of the second field down by two, while the first
         // field loses lines at its end.
         toLine(t.f3->Memo2, 0), Type(t.f3->Memo2, "nový\ndruhý\n");
         ToEnd(t.f3->Memo1);
         // From behind the last break, Shift+Up twice selects the last two lines with their
         // breaks. Delete then takes "word10" and "word11" away in one edit.
         keys(t.f3->Memo1, {{Qt::Key_Up, Qt::ShiftModifier}, {Qt::Key_Up, Qt::ShiftModifier}, {Qt::Key_Delete, {}}});
       }},
      {"lines removed at the start and added at the end",
       [&](Editor& t) {
         toLine(t.f3->Memo1, 0);
         // From the top, Shift+Down twice selects the first two lines. In the plain list "word2"
         // becomes the first line.
         keys(t.f3->Memo1,
              {{Qt::Key_Down, Qt::ShiftModifier}, {Qt::Key_Down, Qt::ShiftModifier}, {Qt::Key_Delete, {}}});
         ToEnd(t.f3->Memo2), Type(t.f3->Memo2, "a\nb\n");
       }},
      {"two lines joined",
       [&](Editor& t) {
         toLine(t.f3->Memo1, 4), keys(t.f3->Memo1, {{Qt::Key_Backspace, {}}});
       }},
      {"letters undone back to the start",
       [&](Editor& t) {
         // The field has been changed and changed back, so the fact that edits took place doesn't
         // mean that the text differs from the file.
         toLine(t.f3->Memo1, 3), Type(t.f3->Memo1, "abc");
         keys(t.f3->Memo1, {{Qt::Key_Z, Qt::ControlModifier}});
       }},
      {"a letter undone, then another far off",
       [&](Editor& t) {
         toLine(t.f3->Memo2, 2), Type(t.f3->Memo2, "a");
         keys(t.f3->Memo2, {{Qt::Key_Z, Qt::ControlModifier}});
         toLine(t.f3->Memo2, 9), Type(t.f3->Memo2, "b");
       }},
      {"many lines pasted in the middle", [&](Editor& t) { toLine(t.f3->Memo2, 6), Paste(t.f3->Memo2, many); }},
      {"a letter Windows-1250 lacks", [&](Editor& t) { toLine(t.f3->Memo1, 5), Type(t.f3->Memo1, "Ж"); }},
      {"the second field replaced by words Windows-1250 holds",
       [&](Editor& t) {
         // In the Cyrillic row this removes the words that needed UTF-8, so the bytes of the
         // untouched first list and of the language names have to suit another encoding.
         keys(t.f3->Memo2, {{Qt::Key_A, Qt::ControlModifier}});
         Type(t.f3->Memo2, "pes\n");
       }},
      {"a field filled another way", [](Editor& t) { t.f3->Memo1->SetText("jiný\r\nseznam\r\n"); }},
  };
  // Each file meets each action in a newly started editor, because a save ends the editor and
  // changes the file.
  for (const File& f : files)
    for (const Action& a : actions) {
      boxes_.clear();
      StartEditor();
      WriteBytes("slovnik/zvirata.slv", f.bytes);
      Edit("zv");
      ASSERT_TRUE(f3->Visible()) << f.name;
      a.edit(*this);
      // The expected file is made from the same fields just before the save, since afterwards the
      // editor has ended. With null as its first argument DictionaryOfFields has only the four
      // fields to work from. The name "ocekavany" is not in the catalogue, so the editor takes no
      // notice of it.
      store::WriteDictionaryText("ocekavany",
                                 editor::DictionaryOfFields(nullptr, *f3->Edit2, *f3->Memo1, *f3->Edit3, *f3->Memo2));
      Click(f3->Button2);
      EXPECT_EQ(testsupport::Texts(boxes_), Texts{"Slovník úspěšně upraven!"}) << f.name << ": " << a.name;
      EXPECT_EQ(ReadBytes("slovnik/zvirata.slv"), ReadBytes("slovnik/ocekavany.slv")) << f.name << ": " << a.name;
    }
}

TEST_F(Editor, SavingWithAnEmptyLanguageChangesNothingAndShowsNothing) {
  StartEditor();
  const std::string before = ReadBytes("slovnik/zvirata.slv");
  Edit("zv");
  // One empty language is enough to stop the save. Creating names each empty field in a box,
  // whereas here nothing tells the user, and both windows stay open.
  f3->Edit3->Clear();
  Click(f3->Button2);
  EXPECT_TRUE(boxes_.empty());
  EXPECT_EQ(ReadBytes("slovnik/zvirata.slv"), before);
  EXPECT_TRUE(f3->Visible());
  EXPECT_TRUE(f1->Visible());
}

TEST_F(Editor, DeletingBlanksTheFileAndRemovesEveryListing) {
  // "zvirata" is listed twice and "Zvirata" once. Deleting removes both exact matches and leaves
  // the line that differs in letter case.
  StartEditor("zvirata\r\njidlo\r\nzvirata\r\nZvirata\r\n");
  Edit("zv");
  Click(f3->Button1);
  EXPECT_EQ(testsupport::Texts(boxes_), Texts{"Slovník smazán!"});
  EXPECT_EQ(ReadBytes(store::kCatalogueFile), "jidlo\r\nZvirata\r\n");
  // The dictionary's file is not removed from the folder; it stays there with no bytes in it.
  EXPECT_TRUE(testsupport::Exists("slovnik/zvirata.slv"));
  EXPECT_EQ(ReadBytes("slovnik/zvirata.slv"), "");
  EXPECT_FALSE(f1->Visible());
}

// The catalogue is taken first: when it can't be had, the box shows why and the
// dictionary keeps every word.
TEST_F(Editor, ADeleteThatCannotChangeTheCatalogueLeavesTheDictionaryWhole) {
  // A row either spoils the catalogue with functions of its own and mends it again, or has null in
  // both. Null tells the loop to hold the lock itself.
  struct Row {
    const char* name;
    std::function<void()> spoil, mend;
    const char* box;
  } rows[] = {
      {"the catalogue missing", [] { std::filesystem::rename(store::kCatalogueFile, "seznam.bak"); },
       [] { std::filesystem::rename("seznam.bak", store::kCatalogueFile); }, "File not found."},
      {"the catalogue held by another editor's update past the wait", nullptr, nullptr, "I/O error 32."},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    // Every row gets a folder of its own, so what one row leaves behind can't reach the next.
    testsupport::TempFolder rowFolder;
    StartEditor();
    const std::string before = ReadBytes("slovnik/zvirata.slv");
    Edit("zv");
    int other = -1;
    if (r.spoil) {
      r.spoil();
    } else {
      // A flock lock belongs to the open file and not to the process. A separate open() here
      // therefore shuts out the editor even though both run in the same process, just as another
      // editor would.
      other = ::open(store::kCatalogueFile, O_RDONLY);
      ASSERT_EQ(::flock(other, LOCK_EX), 0);
    }
    // With the lock held, the click returns only after the editor has given up waiting. The lock
    // is released by the close below.
    Click(f3->Button1);
    // Mending has to come before the checks, as they read the catalogue under its usual name.
    if (r.mend) r.mend();
    if (other >= 0) ::close(other);
    EXPECT_EQ(testsupport::Texts(boxes_), Texts{r.box});
    EXPECT_EQ(ReadBytes("slovnik/zvirata.slv"), before);
    EXPECT_EQ(ReadBytes(store::kCatalogueFile), "zvirata\r\njidlo\r\n");
    EXPECT_TRUE(f3->Visible());
    EXPECT_TRUE(f1->Visible());
    boxes_.clear();
    // The application has to end inside the loop, before the row's folder is destroyed at the
    // closing brace.
    app_.reset();
  }
}

// A hard-linked backup keeps its words: the empty file replaces the dictionary's name
// only. Where another listed name is the same file (letter case ignored; a hard link
// stands in for it), only the name goes.
TEST_F(Editor, DeletingLeavesOtherNamesOfTheFileWhole) {
  StartEditor("zvirata\r\njidlo\r\nJIDLO\r\n");
  const std::string animals = ReadBytes("slovnik/zvirata.slv");
  // Both names now lead to the same bytes on disk. Emptying the file in place would empty the
  // backup as well, which is why the check below can tell replacing from truncating.
  std::filesystem::create_hard_link("slovnik/zvirata.slv", "zvirata-backup.slv");
  Edit("zv");
  Click(f3->Button1);
  EXPECT_EQ(testsupport::Texts(boxes_), Texts{"Slovník smazán!"});
  EXPECT_EQ(ReadBytes("slovnik/zvirata.slv"), "");
  EXPECT_EQ(ReadBytes("zvirata-backup.slv"), animals);
  app_.reset();
  boxes_.clear();
  // The second half needs a new start, because the delete above ended the editor. The start also
  // writes jidlo.slv again, and the link is made after that.
  StartEditor("jidlo\r\nJIDLO\r\n");
  const std::string food = ReadBytes("slovnik/jidlo.slv");
  std::filesystem::create_hard_link("slovnik/jidlo.slv", "slovnik/JIDLO.slv");
  Edit("ji");
  ASSERT_EQ(f3->Label3->Caption(), "jidlo");
  Click(f3->Button1);
  EXPECT_EQ(testsupport::Texts(boxes_), Texts{"Slovník smazán!"});
  EXPECT_EQ(ReadBytes(store::kCatalogueFile), "JIDLO\r\n");
  // "JIDLO" is still listed and its words are in the shared file, so the delete may take out the
  // line "jidlo" but not blank the content.
  EXPECT_EQ(ReadBytes("slovnik/JIDLO.slv"), food);
}

TEST_F(Editor, CreatingReportsEmptyFieldsInOrderAndWritesNothing) {
  StartEditor();
  CreateMode();
  ASSERT_TRUE(f2->Visible());
  EXPECT_FALSE(f3->Visible());
  // The listing is taken before the first click, so a file made by a refused attempt would show as
  // a difference.
  const std::string folder = testsupport::ListFolder("slovnik");
  Click(f2->Button1);
  // One click reports all the empty fields, in the order name, first language, second language; it
  // doesn't stop at the first.
  EXPECT_EQ(testsupport::Texts(boxes_), (Texts{"Není vyplněn název slovkíku!", "Není vyplněn název prvního jazyku!",
                                               "Není vyplněn název druhého jazyku!"}));
  for (const Box& b : boxes_) EXPECT_EQ(b.kind, vcl::BoxKind::Information);
  boxes_.clear();
  // With the first language filled, just its box drops out and the order of the other two stays.
  Type(f2->Edit2, "A");
  Click(f2->Button1);
  EXPECT_EQ(testsupport::Texts(boxes_), (Texts{"Není vyplněn název slovkíku!", "Není vyplněn název druhého jazyku!"}));
  EXPECT_EQ(testsupport::ListFolder("slovnik"), folder);
  EXPECT_EQ(ReadBytes(store::kCatalogueFile), "zvirata\r\njidlo\r\n");
}

TEST_F(Editor, CreatingWritesTheFileAndTheSortedCatalogue) {
  StartEditor();
  CreateMode();
  Type(f2->Edit1, "barvy");
  Type(f2->Edit2, "Anglicky");
  Type(f2->Edit3, "Česky");
  // The first list has no break after "blue" and the second ends with one. In the file both last
  // words must end in "\r\n" all the same, or the separator would stick to "blue".
  Type(f2->Memo1, "red\nblue");
  Type(f2->Memo2, "červená\nmodrá\n");
  Click(f2->Button1);
  EXPECT_EQ(testsupport::Texts(boxes_), Texts{"Slovník úspěšně vytvořen!"});
  EXPECT_EQ(ReadBytes("slovnik/barvy.slv"),
            "Anglicky\r\nred\r\nblue\r\n---\r\n\xC8\x65sky\r\n\xE8\x65rven\xE1\r\nmodr\xE1\r\n---\r\n");
  // Creating writes the whole catalogue in sorted order: the lines were "zvirata", "jidlo" before,
  // and the new name goes in front of both.
  EXPECT_EQ(ReadBytes(store::kCatalogueFile), "barvy\r\njidlo\r\nzvirata\r\n");
  EXPECT_FALSE(f1->Visible());

  // The trainer lists the new dictionary at its next start and loads it.
  app_.reset();
  // The trainer runs in the same folder and records into the same list, which still holds the
  // editor's box. That is why the count at the end is 1 and not 0.
  app_ = std::make_unique<vcl::TApplication>();
  testsupport::RecordBoxes(*app_, boxes_);
  trainer::Start(*app_);
  trainer::Form1->Show();
  EXPECT_EQ(trainer::Form1->ComboBox1->Count(), 3);
  EXPECT_EQ(trainer::Form1->ComboBox1->SelectedText(), "barvy");
  Click(trainer::Form1->Button1);
  EXPECT_EQ(trainer::Form1->Label2->Caption(), "4");
  EXPECT_EQ(boxes_.size(), 1u);
}

TEST_F(Editor, ANameOfSpacesAndEmptyWordFields) {
  StartEditor();
  CreateMode();
  // A name counts as filled as soon as it has a character. The spaces are not trimmed, and they
  // appear in the file name as well as in the catalogue.
  Type(f2->Edit1, "   ");
  Type(f2->Edit2, "A");
  Type(f2->Edit3, "B");
  Click(f2->Button1);
  EXPECT_EQ(testsupport::Texts(boxes_), Texts{"Slovník úspěšně vytvořen!"});
  // A list without words puts the separator straight after the language, with no empty line
  // between, because an empty line would be read as an empty word.
  EXPECT_EQ(ReadBytes("slovnik/   .slv"), "A\r\n---\r\nB\r\n---\r\n");
  EXPECT_EQ(ReadBytes(store::kCatalogueFile), "   \r\njidlo\r\nzvirata\r\n");
}

TEST_F(Editor, EmptyFieldsAreMarkedRed) {
  StartEditor();
  CreateMode();
  const vcl::TColor red = vcl::RGB(255, 0, 0), white = vcl::RGB(255, 255, 255);
  for (vcl::TEdit* e : {f2->Edit1, f2->Edit2, f2->Edit3}) EXPECT_EQ(e->Color(), red);
  // A single space makes the field count as filled. This matches creating, which accepts a name of
  // spaces.
  Type(f2->Edit2, " ");
  QTRY_COMPARE_WITH_TIMEOUT(f2->Edit2->Color(), white, 2000);
  EXPECT_EQ(f2->Edit1->Color(), red);
  // The colour is checked twice, as the control's property and as the palette Qt paints with,
  // because the property alone wouldn't prove that the user sees it.
  EXPECT_EQ(QtWidget(f2->Edit2)->palette().color(QPalette::Base), QColor(255, 255, 255));
  QTest::keyClick(QtWidget(f2->Edit2), Qt::Key_Backspace);
  QTRY_COMPARE_WITH_TIMEOUT(f2->Edit2->Color(), red, 2000);
  EXPECT_EQ(QtWidget(f2->Edit2)->palette().color(QPalette::Base), QColor(255, 0, 0));
}

TEST_F(Editor, CreatingUnderAListedNameIsRefused) {
  StartEditor();
  const std::string before = ReadBytes("slovnik/zvirata.slv");
  CreateMode();
  Type(f2->Edit1, "zvirata");
  Type(f2->Edit2, "X");
  Type(f2->Edit3, "Y");
  Type(f2->Memo1, "a\n");
  Click(f2->Button1);
  EXPECT_EQ(testsupport::Texts(boxes_), Texts{"Slovník s tímto názvem již existuje!"});
  EXPECT_EQ(ReadBytes("slovnik/zvirata.slv"), before);
  EXPECT_EQ(ReadBytes(store::kCatalogueFile), "zvirata\r\njidlo\r\n");
  EXPECT_TRUE(f1->Visible());
  // The refusal leaves the typed words in place, so the user can change just the name and try
  // again, as the next lines do.
  EXPECT_EQ(f2->Memo1->Text(), "a\r\n");
  // Only the exact name counts as listed.
  LineEdit(f2->Edit1)->selectAll();
  Type(f2->Edit1, "Zvirata");
  Click(f2->Button1);
  // The earlier refusal is still in the list, so just the newest box is looked at.
  EXPECT_EQ(boxes_.back().text.toStdString(), "Slovník úspěšně vytvořen!");
}

TEST_F(Editor, WordsOfEveryLanguageAreStored) {
  for (const testsupport::LanguageRow& r : testsupport::kLanguages) {
    testsupport::TempFolder rowFolder;
    boxes_.clear();
    StartEditor();
    std::string czech, words;
    for (int i = 0; i < 3; ++i) {
      czech += std::string(r.czech[i]) + "\n";
      words += std::string(r.words[i]) + "\n";
    }
    // The first list is Czech in each row and the second is in the row's language, so whether the
    // file needs UTF-8 depends on the row.
    Create("lekce", "Čeština", r.language, czech.c_str(), words.c_str());
    EXPECT_EQ(testsupport::Texts(boxes_), Texts{"Slovník úspěšně vytvořen!"}) << r.language;
    const std::string bytes = ReadBytes("slovnik/lekce.slv");
    // Searching backwards from position 0 can match only at the very start, so this asks whether
    // the file begins with the mark. It must be there exactly when Windows-1250 can't hold the
    // row's text.
    EXPECT_EQ(bytes.rfind("\xEF\xBB\xBF", 0) == 0, !r.windows1250) << r.language << ": the byte order mark";
    const store::Dictionary d = store::ReadDictionary("lekce");
    EXPECT_EQ(d.Language2, r.language);
    EXPECT_EQ(d.Words2, (std::vector<String>{r.words[0], r.words[1], r.words[2]})) << r.language;

    // The trainer loads it, shows it as written and rates a typed answer right.
    app_.reset();
    app_ = std::make_unique<vcl::TApplication>();
    testsupport::RecordBoxes(*app_, boxes_);
    trainer::Start(*app_);
    trainer::Form1->Show();
    // The sorted catalogue reads "jidlo", "lekce", "zvirata", so the new dictionary has index 1.
    // The assertion below guards that assumption.
    trainer::Form1->ComboBox1->SetItemIndex(1);
    ASSERT_EQ(trainer::Form1->ComboBox1->SelectedText(), "lekce");
    Click(trainer::Form1->Button1);
    EXPECT_EQ(trainer::Form1->GroupBox4->Caption(), r.language);
    EXPECT_EQ(trainer::Form1->ListBox2->Item(2), r.words[2]);
    trainer::Form2->RadioButton1->SetChecked(true);  // Czech asked, the other language answered
    Click(trainer::Form1->Button2);
    Click(trainer::Form2->Button1);
    // The test doesn't assume which word the trainer asks first. It reads the word shown and looks
    // up its partner.
    const String asked = trainer::Form2->Label1->Caption();
    // The search compares the first two words and stops at 2, so a word that is neither of them is
    // taken to be the third.
    int i = 0;
    while (i < 2 && asked != r.czech[i]) ++i;
    Type(trainer::Form2->Edit1, r.words[i]);
    Click(trainer::Form2->Button3);
    EXPECT_EQ(trainer::Form2->Label6->Caption(), "1") << r.language << ": " << r.words[i] << " rated right";
    EXPECT_EQ(boxes_.size(), 1u) << r.language;
  }
}

TEST_F(Editor, ANameMustFitTheCataloguesCodePage) {
  StartEditor();
  CreateMode();
  // The accented letters at the front fit Windows-1250, so the box names "д", the first character
  // that doesn't. Words may use other scripts because a dictionary can be written as UTF-8; a name
  // has to go into the catalogue as well.
  Type(f2->Edit1, "ruština - дом");
  Type(f2->Edit2, "Rusky");
  Type(f2->Edit3, "Česky");
  Type(f2->Memo1, "дом\n");
  Click(f2->Button1);
  EXPECT_EQ(testsupport::Texts(boxes_), Texts{"Znak „д“ nelze uložit v kódování Windows-1250."});
  EXPECT_EQ(boxes_[0].kind, vcl::BoxKind::Error);
  // The listing contains the two dictionaries and the catalogue, seznam.slv, so the refused name
  // left no file.
  EXPECT_EQ(testsupport::ListFolder("slovnik"), "jidlo.slv seznam.slv zvirata.slv");
  EXPECT_TRUE(f2->Visible());
}

TEST_F(Editor, AWordOfAnotherScriptMakesTheFileUtf8AndItsRemovalWindows1250Again) {
  StartEditor();
  const std::string before = ReadBytes("slovnik/zvirata.slv");
  Edit("zv");
  ASSERT_TRUE(f3->Visible());
  ToEnd(f3->Memo1);
  // An emoji is outside Windows-1250, so this one word decides the encoding of the whole file.
  Type(f3->Memo1, "😀\n");
  Click(f3->Button2);
  EXPECT_EQ(testsupport::Texts(boxes_), Texts{"Slovník úspěšně upraven!"});
  const std::string utf8 = ReadBytes("slovnik/zvirata.slv");
  ASSERT_EQ(utf8.rfind("\xEF\xBB\xBF", 0), 0u);
  // The second language is looked for in its UTF-8 form: the text that was not edited has to
  // change its encoding together with the new word.
  EXPECT_NE(utf8.find("cow\r\n😀\r\n---\r\nČesky\r\n"), std::string::npos);

  // The word taken out again: the file is what it was, byte for byte.
  boxes_.clear();
  StartEditor();
  Edit("zv");
  f3->Memo1->SetText("dog\r\ncat\r\ncow\r\n");
  Click(f3->Button2);
  EXPECT_EQ(testsupport::Texts(boxes_), Texts{"Slovník úspěšně upraven!"});
  EXPECT_EQ(ReadBytes("slovnik/zvirata.slv"), before);
}

TEST_F(Editor, WriteFailures) {
  StartEditor();
  CreateMode();
  // The fields are filled once, and the three failures below run one after another on the same
  // window. Each has to leave it open and filled for the next.
  Type(f2->Edit1, "nový");
  Type(f2->Edit2, "A");
  Type(f2->Edit3, "B");
  // The catalogue missing: whether the name is taken cannot be told, so nothing is
  // written.
  std::filesystem::rename(store::kCatalogueFile, "seznam.bak");
  Click(f2->Button1);
  EXPECT_EQ(testsupport::Texts(boxes_), Texts{"File not found."});
  EXPECT_FALSE(testsupport::Exists("slovnik/nový.slv"));
  EXPECT_TRUE(f2->Visible());
  std::filesystem::rename("seznam.bak", store::kCatalogueFile);

  // The catalogue held by another editor's update for longer than the lock's wait: the
  // name can't be checked, so nothing is written, and the window stays open.
  {
    // The lock is taken through an open of the test's own and ends with the close in the same
    // block, so the third failure begins with a free catalogue.
    const int other = ::open(store::kCatalogueFile, O_RDONLY);
    ASSERT_EQ(::flock(other, LOCK_EX), 0);
    Click(f2->Button1);
    ::close(other);
  }
  // The box of the first failure is still recorded, so from here on the last one is checked.
  EXPECT_EQ(boxes_.back().text.toStdString(), "I/O error 32.");
  EXPECT_FALSE(testsupport::Exists("slovnik/nový.slv"));
  EXPECT_EQ(ReadBytes(store::kCatalogueFile), "zvirata\r\njidlo\r\n");
  EXPECT_TRUE(f2->Visible());

  // The folder missing: nothing is written and the window keeps its content.
  std::filesystem::rename("slovnik", "slovnik.bak");
  // The catalogue is inside the renamed folder and is gone as well, yet the box differs from the
  // one for a missing catalogue alone: "Invalid filename." and not "File not found.".
  Click(f2->Button1);
  EXPECT_EQ(boxes_.back().text.toStdString(), "Invalid filename.");
  EXPECT_EQ(f2->Edit1->Text(), "nový");
  EXPECT_TRUE(f1->Visible());
  std::filesystem::rename("slovnik.bak", "slovnik");
}

TEST_F(Editor, APastedLineBreakNeverReachesTheFile) {
  StartEditor();
  CreateMode();
  // insert() puts the text in as one piece, the way a paste does. The edit keeps what comes before
  // the first break, so "English\r\nsecond line" becomes "English". With the break kept, "second
  // line" would be read back as the first word of the list.
  LineEdit(f2->Edit1)->insert(QString::fromUtf8("barvy\n"));
  LineEdit(f2->Edit2)->insert(QString::fromUtf8("English\r\nsecond line"));
  Type(f2->Edit3, "Česky");
  EXPECT_EQ(f2->Edit1->Text(), "barvy");
  EXPECT_EQ(f2->Edit2->Text(), "English");
  Click(f2->Button1);
  EXPECT_EQ(testsupport::Texts(boxes_), Texts{"Slovník úspěšně vytvořen!"});
  EXPECT_EQ(ReadBytes("slovnik/barvy.slv"), "English\r\n---\r\n\xC8\x65sky\r\n---\r\n");
}

TEST_F(Editor, TheEditingWindowOpensWithTheKeyboardInTheFirstLanguage) {
  StartEditor();
  Edit("zv");
  // Focus can be asked for only in an active window, so the editing window is made active first.
  QApplication::setActiveWindow(QtWidget(f3));
  EXPECT_TRUE(QTest::qWaitForWindowActive(QtWidget(f3)));
  EXPECT_EQ(QApplication::focusWidget(), QtWidget(f3->Edit2));
  // Space presses a button that has the focus, and Button1 of this window deletes the dictionary.
  // With the focus in the language field the key only adds a space.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
  EXPECT_TRUE(boxes_.empty());  // nothing deleted
  EXPECT_EQ(f3->Edit2->Text(), "Anglicky ");
}

TEST_F(Editor, ResetClearsTheNewDictionaryWindow) {
  StartEditor();
  CreateMode();
  Type(f2->Edit1, "n");
  Type(f2->Edit2, "a");
  Type(f2->Edit3, "b");
  Type(f2->Memo1, "x\n");
  Type(f2->Memo2, "y\n");
  // Button2 means reset in this window, while in the editing window Button2 saves.
  Click(f2->Button2);
  for (vcl::TEdit* e : {f2->Edit1, f2->Edit2, f2->Edit3}) EXPECT_EQ(e->Text(), "");
  EXPECT_EQ(f2->Memo1->Text(), "");
  EXPECT_EQ(f2->Memo2->Text(), "");
  EXPECT_TRUE(boxes_.empty());
}

namespace {

// Every file of the folder with its bytes.
std::map<std::string, std::string> folderContent() {
  // The map is sorted by bare file name, so the comparison doesn't depend on the order in which
  // the directory is read.
  std::map<std::string, std::string> files;
  for (const auto& e : std::filesystem::directory_iterator("slovnik"))
    files[e.path().filename().string()] = ReadBytes(e.path().string());
  return files;
}

// In a memo the key Ctrl+Z would undo the last change, so the character itself is put in by
// insertion or through the clipboard.
const QString kCtrlZ = QString(QChar(0x1A));
// These are the bytes StartEditor writes for kFood and kAnimals. A change to those two constants
// has to be made here too.
const std::string kFoodBytes = "Nemecky\r\nBrot\r\n---\r\nCesky\r\nchl\xE9\x62\r\n---\r\n";
const std::string kAnimalsBytes = "Anglicky\r\ndog\r\ncat\r\ncow\r\n---\r\n\xC8\x65sky\r\npes\r\nko\xE8ka\r\n---\r\n";

}  // namespace

// Input that would destroy or hide data is refused in a box, and nothing in the folder
// changes: a name that is the catalogue's file, a word that is the list separator, a
// Ctrl+Z that ends the file, a name that is empty.
TEST_F(Editor, InputThatWouldDestroyDataIsRefused) {
  const QString reserved = QString::fromUtf8("Název „seznam“ je vyhrazen pro seznam slovníků.");
  const QString separator = QString::fromUtf8("Slovo „---“ nelze uložit: v souboru odděluje jazyky.");
  const QString ctrlZ = QString::fromUtf8("Znak Ctrl+Z (0x1A) nelze uložit: v souboru znamená jeho konec.");
  const QString listed = QString::fromUtf8("Slovník s tímto názvem již existuje!");
  // The input function makes the whole attempt, including the click, because rows differ in window
  // and button. Afterwards the loop checks them all alike.
  struct Row {
    const char* name;
    std::function<void(Editor&)> input;
    QString box;
    // Null means that the refusal is the only box of the row.
    const char* before = nullptr;  // a box that comes first
  } rows[] = {
      {"the catalogue's own name", [](Editor& t) { t.Create("seznam", "A", "B", "a\n", "b\n"); }, reserved},
      {"the catalogue's name in capitals", [](Editor& t) { t.Create("SEZNAM", "A", "B", "", ""); }, reserved},
      {"a word that is the separator", [](Editor& t) { t.Create("nový", "A", "B", "a\n---\nb\n", "x\ny\nz\n"); },
       separator},
      {"the separator as the last word", [](Editor& t) { t.Create("nový", "A", "B", "a\n", "---"); }, separator},
      {"a Ctrl+Z in the name",
       [](Editor& t) {
         t.Fill("nový", "A", "B", "", "");
         // The character is inserted after filling and before the click, which is why this row
         // calls Fill and not Create.
         LineEdit(t.f2->Edit1)->insert(kCtrlZ);
         t.f2->Button1->Click();
       },
       ctrlZ},
      {"a Ctrl+Z in a word",
       [](Editor& t) {
         t.Fill("nový", "A", "B", "a\n", "");
         Paste(t.f2->Memo2, "b" + kCtrlZ + "c");
         t.f2->Button1->Click();
       },
       ctrlZ},
      {"the first field's offence is reported: the separator before a later Ctrl+Z",
       [](Editor& t) {
         t.Fill("nový", "A", "B", "---\n", "");
         // The first list holds the separator and the second the Ctrl+Z, so the order of the
         // fields decides which is reported.
         Paste(t.f2->Memo2, kCtrlZ);
         t.f2->Button1->Click();
       },
       separator},
      {"in one field the earlier offence is reported",
       [](Editor& t) {
         t.Fill("nový", "A", "B", "", "");
         // The Cyrillic letter is no offence in a word. Of the other two the Ctrl+Z stands on the
         // first line and the separator on the second, so the Ctrl+Z is reported.
         Paste(t.f2->Memo1, QString::fromUtf8("д") + kCtrlZ + "\n---\n");
         t.f2->Button1->Click();
       },
       ctrlZ},
      {"a name Windows-1250 can't hold", [](Editor& t) { t.Create("Španělština - año", "A", "B", "a\n", "b\n"); },
       QString::fromUtf8("Znak „ñ“ nelze uložit v kódování Windows-1250.")},
      {"saving a word that is the separator",
       [](Editor& t) {
         t.Edit("zv");
         ToEnd(t.f3->Memo2);
         Type(t.f3->Memo2, "---\n");
         Click(t.f3->Button2);
       },
       separator},
      {"saving a Ctrl+Z in a language",
       [](Editor& t) {
         t.Edit("zv");
         LineEdit(t.f3->Edit3)->insert(kCtrlZ);
         Click(t.f3->Button2);
       },
       ctrlZ},
      {"saving under an empty name after a choice that found no entry",
       [](Editor& t) {
         // No entry begins with "q", so the window opens with an empty name after a first box. The
         // languages have to be typed, because a save with an empty language would stop silently
         // before it got to the name.
         t.Edit("q");
         Type(t.f3->Edit2, "A");
         Type(t.f3->Edit3, "B");
         Click(t.f3->Button2);
       },
       "Invalid filename.", "File not found."},
      {"deleting under an empty name",
       [](Editor& t) {
         t.Edit("q");
         Click(t.f3->Button1);
       },
       "Invalid filename.", "File not found."},
      // A hard link stands in for a file system that ignores letter case, where
      // "ZVIRATA.slv" and "zvirata.slv" are one file.
      {"a new name whose file is a listed dictionary's",
       [](Editor& t) {
         // The name is not listed as spelled, so comparing names would let it pass. The refusal
         // has to come from the file being the same as that of a listed dictionary.
         std::filesystem::create_hard_link("slovnik/zvirata.slv", "slovnik/ZVIRATA.slv");
         t.Create("ZVIRATA", "A", "B", "a\n", "b\n");
       },
       listed},
      {"a new name whose file is the catalogue",
       [](Editor& t) {
         // Writing katalog.slv in place would overwrite the catalogue itself, since both names are
         // one file.
         std::filesystem::create_hard_link(store::kCatalogueFile, "slovnik/katalog.slv");
         t.Create("katalog", "A", "B", "a\n", "b\n");
       },
       reserved},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    testsupport::TempFolder rowFolder;
    StartEditor();
    r.input(*this);
    // The refusal is the one box (after the box of an empty choice), and nothing in the
    // folder changed: only the test's own hard links are there besides the files.
    Texts expected{r.box.toStdString()};
    // The box of the failed choice comes before the refusal, so it goes to the front of the
    // expected list.
    if (r.before) expected.insert(expected.begin(), r.before);
    EXPECT_EQ(testsupport::Texts(boxes_), expected);
    // A name that is reserved or already taken is shown as information; the other refusals are
    // shown as errors.
    const bool refusedName = r.box == reserved || r.box == listed;
    // A failed EXPECT doesn't stop the test, and back() on an empty list is undefined, so the
    // check is left out when there is no box.
    if (!boxes_.empty()) {
      EXPECT_EQ(boxes_.back().kind, refusedName ? vcl::BoxKind::Information : vcl::BoxKind::Error);
    }
    // The window the user typed into stays open with what was typed.
    if (f2->Visible()) {
      // All the rows that create use "A" as the first language, so one check fits them. The name
      // is only required not to be empty, since it differs from row to row.
      EXPECT_FALSE(LineEdit(f2->Edit1)->text().isEmpty());
      EXPECT_EQ(LineEdit(f2->Edit2)->text(), "A");
    } else {
      EXPECT_TRUE(f3->Visible());
    }
    std::map<std::string, std::string> files = folderContent();
    // Erasing a name that isn't there does nothing, so the rows without a hard link need no case
    // of their own.
    files.erase("ZVIRATA.slv");
    files.erase("katalog.slv");
    // Comparing the full map finds changed bytes, a missing file and a file too many in one check.
    EXPECT_EQ(files,
              (std::map<std::string, std::string>{
                  {"jidlo.slv", kFoodBytes}, {"seznam.slv", "zvirata\r\njidlo\r\n"}, {"zvirata.slv", kAnimalsBytes}}));
    EXPECT_TRUE(f1->Visible());
    boxes_.clear();
    app_.reset();
  }
}

// Two editors creating the same new name at the same moment: one creates it, the other
// is told that it exists; the file holds the creator's words.
TEST(EditorRace, TwoEditorsCreatingOneNameAtOnce) {
  testsupport::TempFolder dir;
  // The catalogue starts empty and is kept through the rounds, so at the end it should list one
  // name per round.
  WriteBytes(store::kCatalogueFile, "");
  for (int round = 0; round < 20; ++round) {
    const String name = "nový " + std::to_string(round);
    // The pipe works as a starting signal: both children wait in read() until the parent has made
    // them both and writes one byte for each. Without it the first child could be finished before
    // the second exists, and nothing would race.
    int go[2];
    ASSERT_EQ(::pipe(go), 0);
    std::vector<pid_t> children;
    for (int who = 0; who < 2; ++who) {
      // A child has to leave through _exit on every path. Otherwise it would go on running the
      // test as a second copy and clean up the folder it shares with the parent.
      pid_t pid = ::fork();
      if (pid == 0) {
        char c;
        (void)!::read(go[0], &c, 1);
        // The child's number is its only word in both lists, so the file itself tells whose data
        // was stored.
        const store::Dictionary d{"L", {std::to_string(who)}, "M", {std::to_string(who)}};
        try {
          ::_exit(store::CreateDictionary(name, d) == store::Creation::Created ? 10 + who : 20);
        } catch (...) {
          ::_exit(30);
        }
      }
      children.push_back(pid);
    }
    (void)!::write(go[1], "gg", 2);
    int created = 0, refused = 0, creator = -1;
    for (pid_t pid : children) {
      int status = 0;
      ::waitpid(pid, &status, 0);
      ASSERT_TRUE(WIFEXITED(status));
      // The exit code carries the result: 10 or 11 for the child that created, 20 for the one that
      // was told the name exists, 30 for an exception. Code 30 fails the check against 20 below.
      const int code = WEXITSTATUS(status);
      if (code == 10 || code == 11) {
        ++created;
        creator = code - 10;
      } else {
        EXPECT_EQ(code, 20) << "round " << round;
        ++refused;
      }
    }
    ::close(go[0]);
    ::close(go[1]);
    // This has to be an ASSERT, because without exactly one creator the comparison below would
    // have no valid number to look for.
    ASSERT_EQ(created, 1) << "round " << round;
    EXPECT_EQ(refused, 1);
    EXPECT_EQ(store::ReadDictionary(name).Words1, std::vector<String>{std::to_string(creator)});
  }
  // A lost update would show here: if an editor had written the catalogue from a stale copy, a
  // name of an earlier round would be missing.
  EXPECT_EQ(store::ReadCatalogue().size(), 20u);
}

// The blue home line and F1 in each of the three windows open the user's guide
// (recorded, never a real browser); the line keeps its text and place.
TEST_F(Editor, TheHomeLineAndF1OpenTheGuide) {
  StartEditor();
  std::vector<QUrl> opened;
  // Recording is set up before the first click, so no address gets out to the desktop.
  testsupport::RecordUrls(*app_, opened);
  const testsupport::TemporaryGuide guide(*app_);
  ASSERT_TRUE(guide.Made());
  const std::vector<QUrl> once{guide.Url()};

  EXPECT_EQ(f1->Label2->Caption(), "Návod: README.md");
  EXPECT_EQ(std::pair(f1->Label2->Left(), f1->Label2->Top()), std::pair(128, 120));
  EXPECT_EQ(f1->Label2->FontColor(), vcl::clBlue);
  EXPECT_EQ(f1->Label2->Cursor(), vcl::crHandPoint);
  Click(f1->Label2);
  EXPECT_EQ(opened, once);

  // The second window is shown directly, which leaves the start window in edit mode for the next
  // call. All three windows are then open together.
  f2->Show();
  Edit("zv");
  // The three controls have different types, so the list names their common base; the compiler
  // could not deduce one type from them.
  for (vcl::TControl* focused : std::initializer_list<vcl::TControl*>{f1->ComboBox1, f2->Memo1, f3->Memo2}) {
    ASSERT_TRUE(QTest::qWaitForWindowExposed(QtWidget(focused)->window()));
    focused->SetFocus();
    // The key goes to the window and from there to the control with the focus, so the test covers
    // F1 pressed while typing in a field.
    QTest::keyClick(QtWidget(focused)->window()->windowHandle(), Qt::Key_F1);
  }
  // One opening comes from the click on the line and one from F1 in each of the three windows: 1 +
  // 3 = 4.
  EXPECT_EQ(opened.size(), 4u);
  EXPECT_EQ(opened.back(), once.front());
  EXPECT_EQ(f2->Memo1->Text(), "");
  EXPECT_TRUE(boxes_.empty());
}
