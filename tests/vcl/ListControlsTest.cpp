// The list box (entries, index errors, a million entries in one call) and the editable
// drop-down box, whose selection follows what the user types.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QScrollBar>

#include <QAbstractItemView>
#include <QComboBox>
#include <QListView>
#include <QLineEdit>
#include <QTest>
#include <cstring>
#include <string>

#include "platform/rtl/CodePage.h"
#include "platform/rtl/Exceptions.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/ListControls.h"
#include "platform/vcl/StdCtrls.h"
#include "tests/vcl/VclTesting.h"

using namespace vcltest;
using Entries = std::vector<String>;

namespace {

// The message of the list error an action raises, or "" when it raises none.
std::string ListErrorOf(const std::function<void()>& action) {
  // Only a list error is caught. An exception of another type goes on to the test and fails it,
  // instead of passing for "no error".
  try {
    action();
  } catch (const rtl::EListError& e) {
    return e.Message();
  }
  return "";
}

// Asks the view's model and not the list control, so a test can tell whether the change has
// reached what is displayed.
QString ShownRow(const QAbstractItemView* view, int row) {
  return view->model()->data(view->model()->index(row, 0), Qt::DisplayRole).toString();
}

// The form is not made through the application object, so the fixture owns it. It starts hidden,
// and tests that need row positions show it first.
class ListBoxTest : public VclTest {
 protected:
  void SetUp() override {
    VclTest::SetUp();
    form_ = std::make_unique<vcl::TForm>();
    form_->SetClientSize(300, 300);
    list_ = new vcl::TListBox(form_.get(), 8, 8, 200, 250);
  }
  QListView* View() const { return QtWidget<QListView>(list_); }
  std::unique_ptr<vcl::TForm> form_;
  vcl::TListBox* list_ = nullptr;
};

}  // namespace

TEST_F(ListBoxTest, AnIndexOutsideTheListIsAListError) {
  list_->Assign({"pes", "kočka", "kůň"});
  struct Row {
    const char* name;
    // Signed, so that -1 reaches the check as it is and the message can name it.
    qsizetype index;
    const char* message;
  } rows[] = {
      {"past the end", 5, "List index out of bounds (5)"},
      {"just past the end", 3, "List index out of bounds (3)"},
      {"negative", -1, "List index out of bounds (-1)"},
      {"the last entry is fine", 2, ""},
  };
  // Three entries have the indexes 0 to 2, which makes 3 the first one refused. The message names
  // the index asked for.
  for (const Row& r : rows) EXPECT_EQ(ListErrorOf([&] { list_->Item(r.index); }), r.message) << r.name;

  list_->Clear();
  EXPECT_EQ(ListErrorOf([&] { list_->Item(0); }), "List index out of bounds (0)") << "an empty list";

  // Through a handler the error box shows it without a full stop.
  app_->Dispatch([&] { list_->Item(5); });
  EXPECT_EQ(Boxes(), (std::vector<Box>{ErrorBox("List index out of bounds (5)")}));
}

TEST_F(ListBoxTest, AddInsertTopClearAndCount) {
  // Shown while still empty, so each change below has to reach a view that is already on screen.
  ASSERT_TRUE(ShowAndWait(form_.get()));
  EXPECT_EQ(list_->Count(), 0);
  list_->Add("Správně: pes = dog");
  list_->Add("Špatně: kočka = cow");
  // Goes in at index 0 and moves the two earlier entries to 1 and 2.
  list_->InsertTop("Přeskočeno: kůň");
  EXPECT_EQ(list_->Count(), 3);
  EXPECT_EQ(list_->Items(), (Entries{"Přeskočeno: kůň", "Správně: pes = dog", "Špatně: kočka = cow"}));
  EXPECT_EQ(list_->Item(0), "Přeskočeno: kůň");
  EXPECT_EQ(View()->model()->rowCount(), 3);
  EXPECT_EQ(ShownRow(View(), 0), U("Přeskočeno: kůň")) << "the view shows the new top entry";
  EXPECT_EQ(ShownRow(View(), 2), U("Špatně: kočka = cow"));
  EXPECT_EQ(View()->indexAt(QPoint(4, 4)).row(), 0);

  list_->Clear();
  EXPECT_EQ(list_->Count(), 0);
  EXPECT_EQ(View()->model()->rowCount(), 0);
  list_->Clear();  // clearing an empty list is fine
  list_->InsertTop("jediný");
  EXPECT_EQ(list_->Items(), (Entries{"jediný"}));
}

TEST_F(ListBoxTest, AssignReplacesEveryEntryAtOnce) {
  constexpr int kMany = 1'000'000;
  Entries words;
  words.reserve(kMany);
  for (int i = 0; i < kMany; ++i) words.push_back("slovíčko " + std::to_string(i));
  // This entry must be gone afterwards: the count is then 1000000 and not 1000001.
  list_->Add("staré");
  list_->Assign(words);
  ASSERT_TRUE(ShowAndWait(form_.get()));

  EXPECT_EQ(list_->Count(), kMany);
  // The model reports all its rows at once and does not fetch them in portions as the user
  // scrolls.
  EXPECT_EQ(View()->model()->rowCount(), kMany);
  EXPECT_EQ(list_->Item(0), "slovíčko 0");
  EXPECT_EQ(list_->Item(kMany - 1), "slovíčko 999999");
  EXPECT_EQ(ShownRow(View(), kMany - 1), U("slovíčko 999999"));
  EXPECT_EQ(ShownRow(View(), 0), View()->indexAt(QPoint(4, 4)).data().toString()) << "the first row is on top";
  View()->scrollToBottom();
  // The row found 4 pixels above the lower edge must be the last one, number 999999. The wait
  // leaves the view time to lay itself out.
  EXPECT_TRUE(
      WaitUntil([&] { return View()->indexAt(QPoint(4, View()->viewport()->height() - 4)).row() == kMany - 1; }));

  // Shrinks the list while it is scrolled to its end, where the rows in view no longer exist.
  list_->Assign({"a", "b"});
  EXPECT_EQ(list_->Items(), (Entries{"a", "b"}));
  EXPECT_EQ(View()->model()->rowCount(), 2);
}

TEST_F(ListBoxTest, AUserClicksAndWalksTheRows) {
  Entries words;
  for (int i = 0; i < 500; ++i) words.push_back("řádek " + std::to_string(i));
  list_->Assign(words);
  ASSERT_TRUE(ShowAndWait(form_.get()));
  // Row height depends on font and style, so it is measured, and the positions below are worked
  // out from it on the footing that all rows are equally high.
  const int h = View()->visualRect(View()->model()->index(0, 0)).height();
  ASSERT_GT(h, 0);

  // A click lands on the row under the pointer, also after scrolling.
  QTest::mouseClick(View()->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(10, 2 * h + h / 2));
  EXPECT_EQ(View()->currentIndex().row(), 2);
  EXPECT_TRUE(View()->selectionModel()->isRowSelected(2, QModelIndex()));
  // The scroll bar counts in pixels here: 100 * h puts row 100 at the top, so a click at h / 2
  // hits its middle.
  View()->verticalScrollBar()->setValue(100 * h);
  QTest::mouseClick(View()->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(10, h / 2));
  EXPECT_EQ(View()->currentIndex().row(), 100);

  // The keys walk the rows, and the current row stays in view.
  struct Row {
    // The order matters, as each key starts from the row the one before it left: 100, then 101,
    // 100, 499 and 0.
    Qt::Key key;
    int row;
  } keys[] = {{Qt::Key_Down, 101}, {Qt::Key_Up, 100}, {Qt::Key_End, 499}, {Qt::Key_Home, 0}};
  for (const Row& k : keys) {
    QTest::keyClick(View(), k.key);
    EXPECT_EQ(View()->currentIndex().row(), k.row) << k.key;
    EXPECT_TRUE(View()->viewport()->rect().contains(View()->visualRect(View()->currentIndex()))) << k.key;
  }
  QTest::keyClick(View(), Qt::Key_PageDown);
  // Starting from row 0, a page down must move by more than a few rows but by no more than fit
  // into the viewport.
  EXPECT_GT(View()->currentIndex().row(), 5);
  EXPECT_LT(View()->currentIndex().row(), View()->viewport()->height() / h + 1);

  // A screen reader sees a list whose entries read as their text.
  QAccessibleInterface* view = QAccessible::queryAccessibleInterface(View());
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->role(), QAccessible::List);
  EXPECT_EQ(view->childCount(), 500);
  ASSERT_NE(view->child(3), nullptr);
  EXPECT_EQ(view->child(3)->text(QAccessible::Name), U("řádek 3"));
}

TEST_F(ListBoxTest, InsertingAtTheTopRedrawsTheVisibleRows) {
  list_->Assign({"b"});
  ASSERT_TRUE(ShowAndWait(form_.get()));
  // Taken with the single row "b" in view; the picture must change once the new row stands above
  // it.
  const QImage before = View()->viewport()->grab().toImage();
  list_->InsertTop("a new first line");
  EXPECT_TRUE(WaitUntil([&] { return View()->viewport()->grab().toImage() != before; }));
  EXPECT_EQ(View()->indexAt(QPoint(4, 2)).data().toString(), U("a new first line"));
  EXPECT_EQ(View()->verticalScrollBar()->maximum(), 0) << "two rows fit without scrolling";
}

// ---- the drop-down box ----

namespace {

// The order is part of the tests. "biologie" stands before "banány", so "b" finds 1 and "ba" finds
// 2. "Bárta" tells a from á, and the last two begin with the same letter in different case.
const Entries kCatalogue = {"angličtina", "biologie", "banány", "Bárta", "čeština", "Čínština"};

class ComboTest : public VclTest {
 protected:
  void SetUp() override {
    VclTest::SetUp();
    form_ = std::make_unique<vcl::TForm>();
    form_->SetClientSize(300, 200);
    combo_ = new vcl::TComboBox(form_.get(), 8, 8, 200, 21);
    combo_->Assign(kCatalogue);
    ASSERT_TRUE(ShowAndWait(form_.get()));
    // The keys the tests send need the focus to be in the box.
    combo_->SetFocus();
  }
  QComboBox* Box() const { return QtWidget<QComboBox>(combo_); }
  // Qt gives a combo box a line edit only when it is editable; otherwise this would be null.
  QLineEdit* Edit() const { return Box()->lineEdit(); }
  // Types as a user does; QTest::keyClicks where its ASCII keys suffice.
  void Type(const char* utf8) {
    const QString text = U(utf8);
    bool ascii = true;
    // One character outside ASCII sends the whole text the other way: "bá" goes through TypeText,
    // its b included.
    for (QChar c : text) ascii = ascii && c.unicode() < 0x80;
    if (ascii)
      QTest::keyClicks(Box(), text);
    else
      TypeText(combo_, text);
  }
  std::unique_ptr<vcl::TForm> form_;
  vcl::TComboBox* combo_ = nullptr;
};

}  // namespace

TEST_F(ComboTest, TypingSelectsTheFirstEntryWithThatBeginning) {
  struct Row {
    const char* name;
    const char* typed;
    int index;
  } rows[] = {
      {"one letter, the first entry with it", "b", 1},
      {"more letters, a later entry", "ban", 2},
      {"letter case is ignored", "BAN", 2},
      {"a letter with an accent is another letter", "bá", 3},
      {"case ignored for Czech capitals", "čí", 5},
      {"a Czech capital typed for a small letter", "ČE", 4},
      {"the whole entry", "angličtina", 0},
      {"no entry begins so", "x", -1},
      {"longer than any entry", "angličtinaa", -1},
  };
  for (const Row& r : rows) {
    // Emptying the edit keeps the rows apart. After "b" the edit holds "biologie" with "iologie"
    // selected, so typing "ban" straight on would give "bban" and match nothing.
    combo_->SetItemIndex(-1);
    ASSERT_TRUE(Edit()->text().isEmpty()) << r.name;
    Type(r.typed);
    // Only the beginning is compared, without regard to case, because the completion adds the rest
    // and puts in the entry's own letters.
    EXPECT_TRUE(Edit()->text().startsWith(U(r.typed), Qt::CaseInsensitive)) << r.name;
    EXPECT_EQ(combo_->ItemIndex(), r.index) << r.name;
    // The test for a negative index comes first, since -1 cast to size_t would read far outside
    // the catalogue.
    EXPECT_EQ(combo_->SelectedText(), r.index < 0 ? String() : kCatalogue[static_cast<size_t>(r.index)]) << r.name;
  }
}

TEST_F(ComboTest, TheEditShowsTheSelectedEntryAndDeletingUndoesTheCompletion) {
  Type("če");
  EXPECT_EQ(Edit()->text(), U("čeština"));
  EXPECT_EQ(Edit()->selectedText(), U("ština")) << "the untyped rest is selected";
  Type("š");  // typing on replaces the selected rest
  EXPECT_EQ(Edit()->text(), U("čeština"));
  EXPECT_EQ(combo_->ItemIndex(), 4);
  combo_->SetItemIndex(-1);
  Type("ČÍ");  // the entry's own letters are shown, whatever the case typed
  EXPECT_EQ(Edit()->text(), U("Čínština"));
  // The selected rest "nština" goes and "Čí" remains. It still fits entry 5, but completing it
  // again would make deleting impossible.
  QTest::keyClick(Edit(), Qt::Key_Backspace);
  EXPECT_EQ(Edit()->text(), U("Čí")) << "the completion is deleted, not made again";
  EXPECT_EQ(combo_->ItemIndex(), 5);
  QTest::keyClick(Edit(), Qt::Key_Backspace);
  EXPECT_EQ(Edit()->text(), U("Č"));
  // "Č" fits both "čeština" and "Čínština" when case is ignored, and the first of them wins.
  EXPECT_EQ(combo_->ItemIndex(), 4);
}

TEST_F(ComboTest, EachKeyMovesTheSelection) {
  Type("b");
  EXPECT_EQ(combo_->ItemIndex(), 1);
  // Replaces the selected "iologie", so the text becomes "ba" and is completed to "banány". The x
  // after it makes "bax", which no entry begins with.
  Type("a");
  EXPECT_EQ(combo_->ItemIndex(), 2) << "\"ba\" is the later entry";
  Type("x");
  EXPECT_EQ(combo_->ItemIndex(), -1);
  EXPECT_EQ(combo_->SelectedText(), "");

  QTest::keyClick(Box(), Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(Box(), Qt::Key_Backspace);
  EXPECT_TRUE(Edit()->text().isEmpty());
  // Every entry begins with an empty text, so without a rule of its own this case would select
  // entry 0.
  EXPECT_EQ(combo_->ItemIndex(), -1) << "an empty text selects nothing";
}

TEST_F(ComboTest, TheArrowKeysGoOnFromTheTypedSelection) {
  Type("bi");
  ASSERT_EQ(combo_->ItemIndex(), 1);
  QTest::keyClick(Box(), Qt::Key_Down);
  // The step starts from entry 1, which typing selected, so typing must move the box's real
  // current index and not just the text.
  EXPECT_EQ(combo_->ItemIndex(), 2);
  EXPECT_EQ(combo_->SelectedText(), "banány");
}

TEST_F(ComboTest, AnEmptyCatalogueSelectsNothing) {
  // Replaces the catalogue the fixture filled in, leaving no entry for the typed letter to match.
  combo_->Assign({});
  EXPECT_EQ(combo_->Count(), 0);
  Type("a");
  EXPECT_EQ(combo_->ItemIndex(), -1);
  EXPECT_EQ(combo_->SelectedText(), "");
}

TEST_F(ComboTest, PickingFromTheList) {
  Type("x");  // a text that matches nothing, then a pick from the list wins
  QTest::keyClick(Box(), Qt::Key_F4);
  QAbstractItemView* view = Box()->view();
  ASSERT_TRUE(WaitUntil([&] { return view->isVisible(); })) << "the list opens";
  const QModelIndex cestina = view->model()->index(4, 0);
  // The row must be in view before its rectangle is taken, or the click could fall outside the
  // viewport.
  view->scrollTo(cestina);
  QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, view->visualRect(cestina).center());

  EXPECT_TRUE(WaitUntil([&] { return !view->isVisible(); })) << "the list closes";
  EXPECT_EQ(combo_->ItemIndex(), 4);
  EXPECT_EQ(combo_->SelectedText(), "čeština");
  EXPECT_EQ(Edit()->text(), U("čeština"));

  QTest::keyClick(Box(), Qt::Key_Down);  // the arrow keys pick too
  // One step down from entry 4, which the click picked.
  EXPECT_EQ(combo_->ItemIndex(), 5);
  EXPECT_EQ(combo_->SelectedText(), "Čínština");
}

TEST_F(ComboTest, SetItemIndexAndAssign) {
  combo_->SetItemIndex(2);
  EXPECT_EQ(combo_->SelectedText(), "banány");
  EXPECT_EQ(Edit()->text(), U("banány"));
  EXPECT_EQ(ListErrorOf([&] { combo_->SetItemIndex(6); }), "List index out of bounds (6)");
  // -1 is allowed and means no selection, so -2 is the first negative index refused, just as 6 is
  // the first past the six entries.
  EXPECT_EQ(ListErrorOf([&] { combo_->SetItemIndex(-2); }), "List index out of bounds (-2)");
  EXPECT_EQ(combo_->ItemIndex(), 2) << "a refused index changes nothing";

  combo_->SetItemIndex(-1);
  EXPECT_EQ(combo_->SelectedText(), "");
  EXPECT_TRUE(Edit()->text().isEmpty());

  // Index 0 would also be valid in the new list, so the -1 below shows that the selection is
  // cleared and not merely cut to fit.
  combo_->SetItemIndex(0);
  combo_->Assign({"němčina", "ruština"});
  EXPECT_EQ(combo_->ItemIndex(), -1) << "a new catalogue starts with nothing selected";
  EXPECT_TRUE(Edit()->text().isEmpty());
  EXPECT_EQ(combo_->Count(), 2);
  EXPECT_EQ(combo_->Item(1), "ruština");
  // The opened list must show the new entries too, so its model is asked as well.
  EXPECT_EQ(ShownRow(Box()->view(), 1), U("ruština"));
}

// A name longer than the box, selected whole as the keyboard arrives: the user sees its
// beginning, and what is typed replaces all of it.
TEST_F(ComboTest, ALongNameSelectedOnArrivalShowsItsBeginning) {
  const String longName = "Angličtina - základní slova pro začátečníky";
  combo_->Assign({longName, "biologie"});
  combo_->SetItemIndex(0);
  // Puts the cursor at the end first, so that finding it at 0 later is the work of the arriving
  // focus.
  Edit()->setCursorPosition(static_cast<int>(Edit()->text().size()));
  vcl::TButton other(form_.get(), 8, 40, 75, 25, "OK");
  // A child added to a window that is already visible stays hidden in Qt until it is shown, and a
  // hidden button cannot take the focus.
  QtWidget(&other)->show();
  other.SetFocus();
  QApplication::processEvents();
  ASSERT_EQ(QApplication::focusWidget(), QtWidget(&other));
  // Shift+Tab moves the focus back to the combo box as a user would, since the whole text is
  // selected on arrival by keyboard.
  QTest::keyClick(QtWidget(&other), Qt::Key_Backtab, Qt::ShiftModifier);
  ASSERT_TRUE(Edit()->hasFocus());
  EXPECT_EQ(Edit()->selectedText(), Edit()->text()) << "selected whole";
  // Qt's usual select-all leaves the cursor at the end, which would scroll a long name's beginning
  // out of view. Here the selection has to run from the end back to the start.
  EXPECT_EQ(Edit()->cursorPosition(), 0) << "the cursor at the start, so the beginning is in view";
  Type("bi");
  // Had the long name not been replaced whole, "bi" would be joined to it and match nothing.
  EXPECT_EQ(combo_->SelectedText(), "biologie");
}
