// The trainer's two windows end to end, with real clicks and typing.
#include "tests/trainer/TrainerFixture.h"

#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFile>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QMenu>
#include <QTemporaryDir>
#include <QWindow>
#include <filesystem>

using namespace trainertest;
using Strings = std::vector<String>;

namespace {

class TrainerWindow : public TrainerRun {
 protected:
  struct Buttons {
    bool load, clear, start;
    bool operator==(const Buttons&) const = default;
  };
  Buttons MainButtons() const { return {f1->Button1->Enabled(), f1->Button3->Enabled(), f1->Button2->Enabled()}; }
  static constexpr Buttons kNoDictionary{true, false, false};
  static constexpr Buttons kLoaded{false, true, true};

  void Choose(const char* typedPrefix) {
    QLineEdit* edit = QtWidget<QComboBox>(f1->ComboBox1)->lineEdit();
    edit->selectAll();
    testsupport::TypeIntoWidget(edit, QString::fromUtf8(typedPrefix));
  }
};

store::Dictionary twelveEach() {
  store::Dictionary d = Pairs(12);
  d.Language1 = "Anglicky";
  d.Language2 = "Česky";
  return d;
}

}  // namespace

TEST_F(TrainerWindow, StartsWithTheCatalogueAndNoDictionary) {
  StartTrainer({{"zvirata", Pairs(2)}, {"jidlo", Pairs(3)}});
  EXPECT_TRUE(boxes_.empty());
  EXPECT_EQ(f1->Caption(), "Vokabo 3.0");
  EXPECT_EQ(f1->ComboBox1->Count(), 2);
  EXPECT_EQ(f1->ComboBox1->SelectedText(), "zvirata");  // file order, entry 0
  EXPECT_EQ(MainButtons(), kNoDictionary);
  EXPECT_EQ(f1->GroupBox3->Caption(), "Jazyk 1");
  EXPECT_EQ(f1->GroupBox4->Caption(), "Jazyk 2");
  EXPECT_EQ(f1->Label2->Caption(), "0");
  EXPECT_TRUE(f1->RadioButton1->Checked());
  EXPECT_TRUE(f1->RadioButton2->Enabled()) << "\"Zkoušení\" can be chosen";
  EXPECT_FALSE(f1->RadioButton2->Checked());
  EXPECT_FALSE(f2->Visible());
  EXPECT_EQ(f2->Caption(), "Učení slovíček");
  // The windows belong to the trainer's desktop entry and carry the picture as icon.
  EXPECT_EQ(QGuiApplication::desktopFileName().toStdString(), "vokabo-trainer");
  EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(__FILE__).parent_path() /
                                      "../../desktop/vokabo-trainer.desktop.in"));
  EXPECT_FALSE(QApplication::windowIcon().isNull());
}

TEST_F(TrainerWindow, LoadShowsBothListsTheirLanguagesAndTheCount) {
  StartTrainer({{"d", twelveEach()}, {"uneven", {"X", {"1", "2", "3"}, "Y", {"1", "2"}}}});
  Click(f1->Button1);
  EXPECT_EQ(f1->GroupBox3->Caption(), "Anglicky");
  EXPECT_EQ(f1->GroupBox4->Caption(), "Česky");
  EXPECT_EQ(f1->ListBox1->Items(), twelveEach().Words1);
  EXPECT_EQ(f1->ListBox2->Items(), twelveEach().Words2);
  EXPECT_EQ(f1->Label2->Caption(), "24");
  EXPECT_EQ(MainButtons(), kLoaded);

  Click(f1->Button3);
  EXPECT_EQ(MainButtons(), kNoDictionary);
  EXPECT_EQ(f1->ListBox1->Count() + f1->ListBox2->Count(), 0);
  EXPECT_EQ(f1->Label2->Caption(), "0");
  EXPECT_EQ(f1->GroupBox3->Caption(), "Jazyk 1");

  Choose("u");
  Click(f1->Button1);
  EXPECT_EQ(f1->Label2->Caption(), "5");  // lists of different length load normally
  EXPECT_TRUE(boxes_.empty());
}

TEST_F(TrainerWindow, AFailedLoadLeavesTheWindowAsItWas) {
  StartTrainer({{"good", Pairs(2)}});
  testsupport::WriteBytes(store::kCatalogueFile, "missing\r\ngood\r\n");
  TearDown();
  CreateForms();

  Click(f1->Button1);
  EXPECT_EQ(testsupport::Texts(boxes_), (std::vector<std::string>{"File not found."}));
  EXPECT_EQ(MainButtons(), kNoDictionary);
  EXPECT_EQ(f1->ListBox1->Count(), 0);
  EXPECT_EQ(f1->GroupBox3->Caption(), "Jazyk 1");

  Choose("go");
  Click(f1->Button1);
  EXPECT_EQ(f1->ListBox1->Items(), (Strings{"a0", "a1"}));
  EXPECT_EQ(f1->ListBox2->Items(), (Strings{"b0", "b1"}));
  EXPECT_EQ(f1->Label2->Caption(), "4");
  EXPECT_EQ(MainButtons(), kLoaded);
}

TEST_F(TrainerWindow, AFileThatEndsEarlyLoadsTheWordsItHolds) {
  StartTrainer({{"d", Pairs(1)}});
  testsupport::WriteBytes("slovnik/d.slv", "A\r\nx\r\ny\r\n---\r\nB\r\np\r\n");
  Click(f1->Button1);
  EXPECT_TRUE(boxes_.empty());
  EXPECT_EQ(f1->Label2->Caption(), "3");
  EXPECT_EQ(MainButtons(), kLoaded);
  // A blanked dictionary loads as an empty one.
  Click(f1->Button3);
  testsupport::WriteBytes("slovnik/d.slv", "");
  Click(f1->Button1);
  EXPECT_EQ(f1->Label2->Caption(), "0");
  EXPECT_EQ(f1->GroupBox3->Caption(), "");
}

TEST_F(TrainerWindow, MissingCatalogueOrFolder) {
  StartTrainer({}, /*withCatalogue=*/false);
  EXPECT_EQ(testsupport::Texts(boxes_), (std::vector<std::string>{"File not found."}));
  EXPECT_EQ(f1->ComboBox1->Count(), 0);
  EXPECT_EQ(f1->ComboBox1->ItemIndex(), -1);
  Click(f1->Button1);  // the empty name opens "slovnik/.slv"
  EXPECT_EQ(boxes_.size(), 2u);
  EXPECT_EQ(boxes_[1].text.toStdString(), "File not found.");

  TearDown();
  boxes_.clear();
  testsupport::TempFolder noFolder(false);
  StartTrainer({}, false);
  EXPECT_EQ(testsupport::Texts(boxes_), (std::vector<std::string>{"Invalid filename."}));
}

TEST_F(TrainerWindow, SpustitShowsTheLearningWindowNamedAfterTheLanguages) {
  StartTrainer({{"d", twelveEach()}});
  Click(f1->Button1);
  Click(f1->Button2);
  EXPECT_TRUE(f2->Visible());
  EXPECT_EQ(f2->RadioButton1->Caption(), "Anglicky -->> Česky");
  EXPECT_EQ(f2->RadioButton2->Caption(), "Česky -->> Anglicky");
  EXPECT_EQ(f2->RadioButton3->Caption(), "Náhodný výběr");
  Click(f2->Button1);

  // Clearing keeps the learning window open with the old names until "Spustit" again.
  Click(f1->Button3);
  EXPECT_TRUE(f2->Visible());
  EXPECT_EQ(f2->RadioButton1->Caption(), "Anglicky -->> Česky");
  StartTrainer({{"e", Pairs(2)}});
  Click(f1->Button1);
  Click(f1->Button2);
  Click(f1->Button2);
  EXPECT_EQ(f2->RadioButton1->Caption(), "A -->> B");
  int shown = 0;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->isVisible() && w->windowTitle() == QString::fromUtf8("Učení slovíček")) ++shown;
  EXPECT_EQ(shown, 1);
}

TEST_F(TrainerWindow, ClosingTheLearningWindowOnlyHidesItAndTheSecondsGoOn) {
  StartTrainer({{"d", Pairs(10)}});
  LoadAndStart();
  Click(f2->Button2);
  ASSERT_EQ(f2->ListBox1->Count(), 2);
  f2->Close();
  EXPECT_FALSE(f2->Visible());
  QTRY_VERIFY_WITH_TIMEOUT(f2->Label11->Caption() != "0", 3000);
  f2->Timer1Timer();
  Click(f1->Button2);
  EXPECT_TRUE(f2->Visible());
  EXPECT_EQ(f2->ListBox1->Count(), 2);
  EXPECT_EQ(f2->Label8->Caption(), "1");
  EXPECT_NE(f2->Label15->Caption(), "0");
  EXPECT_FALSE(f2->Button1->Enabled());
}

TEST_F(TrainerWindow, TabOrderFollowsTheControlTables) {
  StartTrainer({{"d", Pairs(2)}});
  Click(f1->Button1);
  Click(f1->Button2);
  Click(f2->Button1);
  auto chain = [](vcl::TForm* form, vcl::TControl* firstControl, size_t n) {
    QWidget* window = QtWidget(form);
    std::vector<QWidget*> order;
    QWidget* w = QtWidget(firstControl);
    for (size_t i = 0; i < 200 && order.size() < n; ++i, w = w->nextInFocusChain()) {
      if (qobject_cast<QComboBox*>(w->parentWidget())) continue;  // the box's own edit field
      if (w->window() == window && (w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && w->isVisible() &&
          (order.empty() || order.back() != w))
        order.push_back(w);
    }
    return order;
  };
  auto widgets = [](std::initializer_list<vcl::TControl*> controls) {
    std::vector<QWidget*> out;
    for (vcl::TControl* c : controls) out.push_back(QtWidget(c));
    return out;
  };
  EXPECT_EQ(chain(f1, f1->ComboBox1, 9),
            widgets({f1->ComboBox1, f1->Button3, f1->ListBox1, f1->ListBox2, f1->RadioButton1, f1->RadioButton2,
                     f1->RadioButton3, f1->Button2, f1->Button4}));
  EXPECT_EQ(chain(f2, f2->Edit1, 8), widgets({f2->Edit1, f2->Button2, f2->Button3, f2->RadioButton1, f2->RadioButton2,
                                              f2->RadioButton3, f2->Button4, f2->ListBox1}));
}

// The user starts the program and types at once, without a click: the letters replace
// the name shown, and the keyboard goes on along the road (Tab, Space) from there.
TEST_F(TrainerWindow, TheFirstTypedLettersChooseTheDictionary) {
  StartTrainer({{"alfa", Pairs(1)}, {"brambory", Pairs(2)}, {"beta", Pairs(3)}});
  QWidget* main = QtWidget(f1);
  ASSERT_TRUE(QTest::qWaitForWindowActive(main));
  QWindow* window = main->windowHandle();
  const auto type = [window](const char* keys) {
    for (const char* k = keys; *k; ++k) QTest::keyClick(window, *k);
  };
  const auto hasKeyboard = [](vcl::TControl* control) { return QApplication::focusWidget() == QtWidget(control); };
  QLineEdit* edit = QtWidget<QComboBox>(f1->ComboBox1)->lineEdit();
  ASSERT_TRUE(hasKeyboard(f1->ComboBox1)) << "the drop-down has the keyboard at start";
  EXPECT_EQ(edit->selectedText().toStdString(), "alfa") << "its text is selected";

  type("br");
  EXPECT_EQ(f1->ComboBox1->SelectedText(), "brambory");
  EXPECT_EQ(edit->text().toStdString(), "brambory");
  QTest::keyClick(window, Qt::Key_Tab);
  QTest::keyClick(window, Qt::Key_Space);  // "Nahrát slovník"
  EXPECT_TRUE(boxes_.empty()) << testsupport::Texts(boxes_).front();
  EXPECT_EQ(f1->Label2->Caption(), "4");
  EXPECT_TRUE(hasKeyboard(f1->Button2)) << "after a load the keyboard is on \"Spustit\"";

  Click(f1->Button3);  // "Vyčistit"
  EXPECT_TRUE(hasKeyboard(f1->ComboBox1)) << "after clearing the keyboard is back in the drop-down";
  type("a");
  EXPECT_EQ(f1->ComboBox1->SelectedText(), "alfa");

  // Tab away and Shift+Tab back: the whole text is selected again.
  QTest::keyClick(window, Qt::Key_Tab);
  ASSERT_TRUE(hasKeyboard(f1->Button1));
  QTest::keyClick(window, Qt::Key_Backtab, Qt::ShiftModifier);
  type("be");
  EXPECT_EQ(f1->ComboBox1->SelectedText(), "beta");

  // A click into the text after another control had the keyboard.
  QTest::keyClick(window, Qt::Key_Tab);
  ASSERT_TRUE(hasKeyboard(f1->Button1));
  QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, edit->mapTo(main, QPoint(4, edit->height() / 2)));
  ASSERT_TRUE(hasKeyboard(f1->ComboBox1));
  type("br");
  EXPECT_EQ(f1->ComboBox1->SelectedText(), "brambory");
  EXPECT_EQ(edit->text().toStdString(), "brambory");
}

// The user types a name's beginning, looks at another window and comes back: the next
// letters go on from what was typed, as before the switch; the window's activation is
// no new arrival of the keyboard. A click into the box from another control still is.
TEST_F(TrainerWindow, TypingGoesOnAfterAnotherWindowHadTheKeyboard) {
  StartTrainer({{"alfa", Pairs(1)}, {"ten", Pairs(2)}, {"tamto", Pairs(3)}});
  QWidget* main = QtWidget(f1);
  ASSERT_TRUE(QTest::qWaitForWindowActive(main));
  QWindow* window = main->windowHandle();
  QLineEdit* edit = QtWidget<QComboBox>(f1->ComboBox1)->lineEdit();
  ASSERT_EQ(QApplication::focusWidget(), QtWidget(f1->ComboBox1));
  ASSERT_EQ(edit->selectedText().toStdString(), "alfa") << "selected at the window's first showing";

  QTest::keyClick(window, 't');
  ASSERT_EQ(f1->ComboBox1->SelectedText(), "ten");
  ASSERT_EQ(edit->selectedText().toStdString(), "en");
  QWidget other;
  other.setWindowTitle(QStringLiteral("another program"));
  other.resize(200, 100);
  other.show();
  other.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
  EXPECT_NE(QApplication::focusWidget(), QtWidget(f1->ComboBox1));
  main->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(main));
  ASSERT_EQ(QApplication::focusWidget(), QtWidget(f1->ComboBox1)) << "the keyboard back in the box";
  EXPECT_EQ(edit->text().toStdString(), "ten") << "what was shown stays";
  QTest::keyClick(window, 'e');
  EXPECT_EQ(f1->ComboBox1->SelectedText(), "ten");
  EXPECT_EQ(edit->text().toStdString(), "ten");
  QTest::keyClick(window, Qt::Key_Tab);
  QTest::keyClick(window, Qt::Key_Space);  // "Nahrát slovník"
  EXPECT_TRUE(boxes_.empty()) << testsupport::Texts(boxes_).front();
  EXPECT_EQ(f1->Label2->Caption(), "4");

  // Back in the box by Shift+Tab after "Vyčistit": a new arrival, the text selected.
  Click(f1->Button3);
  QTest::keyClick(window, Qt::Key_Tab);
  QTest::keyClick(window, Qt::Key_Backtab, Qt::ShiftModifier);
  ASSERT_EQ(QApplication::focusWidget(), QtWidget(f1->ComboBox1));
  QTest::keyClick(window, 'a');
  EXPECT_EQ(f1->ComboBox1->SelectedText(), "alfa");
}

// The whole road by keyboard: the keyboard is always on the next step, so that Space
// takes it (a Space in the answer field before "START" would be typed there).
TEST_F(TrainerWindow, TheKeyboardIsOnTheDrillsNextStep) {
  StartTrainer({{"alfa", Pairs(3)}});
  ASSERT_TRUE(QTest::qWaitForWindowActive(QtWidget(f1)));
  const auto hasKeyboard = [](vcl::TControl* control) { return QApplication::focusWidget() == QtWidget(control); };
  const auto press = [](Qt::Key key) { QTest::keyClick(QApplication::focusWidget(), key); };
  press(Qt::Key_Tab);
  press(Qt::Key_Space);  // "Nahrát slovník"
  ASSERT_TRUE(hasKeyboard(f1->Button2));
  press(Qt::Key_Space);  // "Spustit"
  QWidget* learning = QtWidget(f2);
  ASSERT_TRUE(QTest::qWaitForWindowActive(learning));
  EXPECT_TRUE(hasKeyboard(f2->Button1)) << "before a drill the keyboard is on \"START\"";
  press(Qt::Key_Space);
  ASSERT_TRUE(f2->Drill().Running());
  EXPECT_TRUE(hasKeyboard(f2->Edit1)) << "the answer field has it once the drill runs";
  QTest::keyClicks(QtWidget(f2->Edit1), "x");
  press(Qt::Key_Tab);
  press(Qt::Key_Tab);
  ASSERT_TRUE(hasKeyboard(f2->Button3));
  press(Qt::Key_Space);  // "Zkontrolovat"
  EXPECT_EQ(f2->Label7->Caption(), "1") << "the answer was rated";
  EXPECT_TRUE(hasKeyboard(f2->Edit1));

  // Closed during the drill and shown again: back in the answer field.
  f2->Close();
  QtWidget(f1)->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(QtWidget(f1)));
  Click(f1->Button2);
  ASSERT_TRUE(QTest::qWaitForWindowActive(learning));
  EXPECT_TRUE(hasKeyboard(f2->Edit1));

  Click(f2->Button4);  // "Reset" disables itself
  EXPECT_FALSE(f2->Drill().Running());
  EXPECT_TRUE(hasKeyboard(f2->Button1)) << "after a reset the keyboard is on \"START\"";
}

// Qt's own texts follow the user's locale, loaded when the program starts; the
// programs' texts stay as they are.
TEST_F(TrainerWindow, TheAnswerFieldsContextMenuIsCzechInACzechLocale) {
  const QString catalogue = QLibraryInfo::path(QLibraryInfo::TranslationsPath) + "/qtbase_cs.qm";
  if (!QFile::exists(catalogue))
    GTEST_SKIP() << "Qt's Czech translation " << catalogue.toStdString()
                 << " is not installed (Debian package qt6-translations-l10n)";
  const QLocale saved;
  QLocale::setDefault(QLocale(QLocale::Czech, QLocale::Czechia));
  StartTrainer({{"d", Pairs(2)}});
  QLocale::setDefault(saved);
  LoadAndStart();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(QtWidget(f2)));

  QWidget* answer = QtWidget(f2->Edit1);
  QContextMenuEvent request(QContextMenuEvent::Mouse, QPoint(10, 10), answer->mapToGlobal(QPoint(10, 10)));
  QApplication::sendEvent(answer, &request);
  auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
  ASSERT_NE(menu, nullptr) << "no context menu opened";
  std::vector<std::string> items;
  for (QAction* action : menu->actions())
    if (!action->isSeparator()) items.push_back(action->text().section(u'\t', 0, 0).remove(u'&').toStdString());
  menu->close();
  EXPECT_EQ(items,
            (std::vector<std::string>{"Zpět", "Znovu", "Vyjmout", "Kopírovat", "Vložit", "Smazat", "Vybrat vše"}));
  EXPECT_EQ(f2->Button3->Caption(), "Zkontrolovat");
  EXPECT_EQ(f2->Caption(), "Učení slovíček");

  // Started again in an English locale, the menus are English again.
  QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
  StartTrainer({{"d", Pairs(2)}});
  QLocale::setDefault(saved);
  EXPECT_EQ(QCoreApplication::translate("QLineEdit", "&Copy").toStdString(), "&Copy");
}

// The blue home line and F1 open the user's guide (recorded, never a real browser);
// the line keeps its text and place, and shows the pointing hand.
TEST_F(TrainerWindow, TheHomeLineAndF1OpenTheGuide) {
  StartTrainer({{"zvirata", Pairs(2)}});
  std::vector<QUrl> opened;
  testsupport::RecordUrls(*app_, opened);
  const testsupport::TemporaryGuide guide(*app_);
  ASSERT_TRUE(guide.Made());

  EXPECT_EQ(f1->Label4->Caption(), "Návod: README.md");
  EXPECT_EQ(std::pair(f1->Label4->Left(), f1->Label4->Top()), std::pair(216, 312));
  EXPECT_EQ(f1->Label4->FontColor(), vcl::clBlue);
  EXPECT_EQ(f1->Label4->Cursor(), vcl::crHandPoint);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(QtWidget(f1)));
  QTest::mouseClick(QtWidget(f1)->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                    QtWidget(f1->Label4)->mapTo(QtWidget(f1), QtWidget(f1->Label4)->rect().center()));
  EXPECT_EQ(opened, std::vector<QUrl>{guide.Url()});

  // F1 in the main window and in the learning window, wherever the keyboard is.
  Click(f1->Button1);
  Click(f1->Button2);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(QtWidget(f2)));
  for (vcl::TControl* focused : std::initializer_list<vcl::TControl*>{f1->ComboBox1, f2->Edit1}) {
    focused->SetFocus();
    QTest::keyClick(QtWidget(focused)->window()->windowHandle(), Qt::Key_F1);
  }
  EXPECT_EQ(opened.size(), 3u);
  EXPECT_EQ(opened.back(), guide.Url());
  EXPECT_EQ(f1->Label4->Caption(), "Návod: README.md");
  EXPECT_TRUE(boxes_.empty());

  // Without the guide (a program away from its installation) nothing opens.
  app_->SetHelpFile(String());
  Click(f1->Label4);
  QTest::keyClick(QtWidget(f1)->windowHandle(), Qt::Key_F1);
  EXPECT_EQ(opened.size(), 3u);
  EXPECT_TRUE(boxes_.empty());
}
