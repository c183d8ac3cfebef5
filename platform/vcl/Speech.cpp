/*
 * Speaks texts through Qt's text to speech in a thread of its own, and draws the button that asks
 * for it. The speaker in the program's thread sends its questions and texts as queued calls to a
 * worker in the speech thread, which picks a locale and a voice and remembers the choice for each
 * language name. Answers come back through a mailbox that both sides hold, so one that arrives
 * after the speaker is gone is dropped. Thread and worker are made at the first question or text,
 * the engine when the worker handles it.
 */
#include "platform/vcl/Speech.h"

#include <QApplication>
#include <QIconEngine>
#include <QLocale>
#include <QMutex>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QTextToSpeech>
#include <QThread>
#include <QVoice>
#include <map>
#include <optional>

#include "platform/rtl/LanguageNames.h"
#include "platform/rtl/QtText.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/QtWidget.h"

namespace vcl {
namespace {

// What the speech thread and the program's thread share: where answers go, and whether
// anyone still waits for them.
struct Mailbox {
  QMutex mutex;
  QObject* receiver = nullptr;  // in the program's thread; null once the speaker is gone
  // The lock is held from the check until the call is queued, so the receiver can't be cleared in
  // between. The call itself runs later in the receiver's thread, without the lock.
  void post(std::function<void()> call) {
    QMutexLocker lock(&mutex);
    if (receiver) QMetaObject::invokeMethod(receiver, std::move(call), Qt::QueuedConnection);
  }
};

// Lives in the speech thread, with the engine, which it makes on the first question.
class SpeechWorker : public QObject {
 public:
  explicit SpeechWorker(QString engine) : engineName_(std::move(engine)) {}
  ~SpeechWorker() override { delete tts_; }

  bool HasVoice(const String& languageName) { return choose(languageName).has_value(); }

  void Say(const String& text, const String& languageName) {
    const auto choice = choose(languageName);
    if (!choice) return;
    tts_->stop();
    // Looking up another language leaves the engine at that language's locale, so a remembered
    // choice has to be put back before speaking. The locale goes first, as changing it can change
    // the voice.
    if (tts_->locale() != choice->first) tts_->setLocale(choice->first);
    if (!(tts_->voice() == choice->second)) tts_->setVoice(choice->second);
    tts_->say(rtl::ToQString(text));
  }

 private:
  void setUp() {
    if (setUp_) return;
    // Set before the attempt, so a failed one is not repeated: tts_ then stays null or in its
    // error state, and choose() finds no voice for any name.
    setUp_ = true;
    rtl::LanguageOfName("");  // the table of names, made here rather than at the first word
    const QStringList engines = QTextToSpeech::availableEngines();
    if (engines.isEmpty() || (!engineName_.isEmpty() && !engines.contains(engineName_))) return;
    tts_ = engineName_.isEmpty() ? new QTextToSpeech() : new QTextToSpeech(engineName_);
    if (tts_->state() == QTextToSpeech::Error) return;
    locales_ = tts_->availableLocales();
  }

  // The engine's locale for the language so named, the country's where the name gives
  // one, else the language's home country (en_US for "English"), else any; in it, the
  // voice that speaks as that country does (rtl::BestVoice).
  std::optional<std::pair<QLocale, QVoice>> choose(const String& languageName) {
    setUp();
    if (const auto known = chosen_.find(languageName); known != chosen_.end()) return known->second;
    // The empty entry is stored first and filled through the reference at the end, so each early
    // return below also remembers that the name has no voice.
    std::optional<std::pair<QLocale, QVoice>>& choice = chosen_[languageName];
    const auto tag = rtl::LanguageOfName(languageName);
    if (!tag || !tts_ || tts_->state() == QTextToSpeech::Error) return choice;
    const QLocale::Language language = QLocale::codeToLanguage(QString::fromStdString(tag->language));
    if (language == QLocale::AnyLanguage || language == QLocale::C) return choice;
    const QLocale::Territory country = tag->country.empty()
                                           ? QLocale(language).territory()
                                           : QLocale::codeToTerritory(QString::fromStdString(tag->country));
    const QLocale* best = nullptr;
    for (const QLocale& locale : locales_) {
      if (locale.language() != language) continue;
      // The first locale of the language is kept until one of the wanted country turns up. With
      // en_GB, en_US, en_AU and the United States wanted, en_GB is taken, en_US replaces it and
      // en_AU changes nothing.
      if (!best || (locale.territory() == country && best->territory() != country)) best = &locale;
    }
    if (!best) return choice;
    // The engine lists the voices of its current locale, so this must come before
    // availableVoices().
    tts_->setLocale(*best);
    const QList<QVoice> voices = tts_->availableVoices();
    if (voices.isEmpty()) return choice;
    std::vector<String> names;
    for (const QVoice& v : voices) names.push_back(rtl::FromQString(v.name()));
    // The country of the locale found, which may differ from the one asked for.
    const rtl::LanguageTag spoken{tag->language, QLocale::territoryToCode(best->territory()).toStdString()};
    choice = std::make_pair(*best, voices[rtl::BestVoice(names, spoken)]);
    return choice;
  }

  QString engineName_;
  QTextToSpeech* tts_ = nullptr;
  bool setUp_ = false;
  QList<QLocale> locales_;
  std::map<String, std::optional<std::pair<QLocale, QVoice>>> chosen_;
};

class SystemSpeaker : public Speaker {
 public:
  explicit SystemSpeaker(String engine) : engine_(std::move(engine)), mailbox_(std::make_shared<Mailbox>()) {
    mailbox_->receiver = &receiver_;
  }

  ~SystemSpeaker() override {
    {
      // Locked in a block of its own: a worker about to post needs this mutex, and holding it
      // during the wait below would stall both threads.
      QMutexLocker lock(&mailbox_->mutex);
      mailbox_->receiver = nullptr;
    }
    if (!thread_) return;
    SpeechWorker* worker = worker_;
    QMetaObject::invokeMethod(
        worker, [worker] { delete worker; }, Qt::QueuedConnection);
    thread_->quit();
    // An engine that hangs keeps its thread: it ends with the process.
    if (thread_->wait(1000)) delete thread_;
  }

  VoiceState Voice(const String& languageName) override {
    if (const auto known = voices_.find(languageName); known != voices_.end()) return known->second;
    // Noted before asking, so further calls while the answer is under way return Unknown without
    // queuing the question again.
    voices_[languageName] = VoiceState::Unknown;
    start();
    // The queued call holds its own share of the mailbox, which therefore outlives the speaker if
    // the engine answers late.
    std::shared_ptr<Mailbox> mailbox = mailbox_;
    QMetaObject::invokeMethod(
        worker_,
        [this, worker = worker_, mailbox, languageName] {
          const bool found = worker->HasVoice(languageName);
          mailbox->post([this, languageName, found] { known(languageName, found); });
        },
        Qt::QueuedConnection);
    return VoiceState::Unknown;
  }

  void Say(const String& text, const String& languageName) override {
    start();
    QMetaObject::invokeMethod(
        worker_, [worker = worker_, text, languageName] { worker->Say(text, languageName); }, Qt::QueuedConnection);
  }

 private:
  void start() {
    if (thread_) return;
    thread_ = new QThread();
    thread_->setObjectName(QStringLiteral("speech"));
    worker_ = new SpeechWorker(rtl::ToQString(engine_));
    // Moved before its first queued call, so that the engine is made, and belongs, in the speech
    // thread.
    worker_->moveToThread(thread_);
    thread_->start();
  }

  void known(const String& languageName, bool found) {
    // Runs in the program's thread like Voice(), so voices_ needs no lock. It is stored before the
    // dispatch, so a handler that calls Voice() gets the answer.
    voices_[languageName] = found ? VoiceState::Available : VoiceState::Missing;
    if (OnVoicesKnown && Application) Application->Dispatch(OnVoicesKnown);
  }

  String engine_;
  std::shared_ptr<Mailbox> mailbox_;
  QObject receiver_;
  QThread* thread_ = nullptr;
  SpeechWorker* worker_ = nullptr;  // lives in thread_
  std::map<String, VoiceState> voices_;
};

// A loudspeaker: a box, a cone and two arcs of sound, in the button text's colour of
// the palette at the time it is drawn, greyed for a disabled button.
class SpeakerIcon : public QIconEngine {
 public:
  void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) override {
    const QPalette palette = QApplication::palette();
    const QColor color =
        palette.color(mode == QIcon::Disabled ? QPalette::Disabled : QPalette::Active, QPalette::ButtonText);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->translate(rect.topLeft());
    // The shape is laid out on a 16 by 16 grid and stretched to the rectangle; at 24 by 24 pixels
    // each unit, the pen's width included, is drawn 1.5 times as large.
    painter->scale(rect.width() / 16.0, rect.height() / 16.0);
    QPainterPath cone;
    cone.moveTo(1.5, 5.5);
    cone.lineTo(4.5, 5.5);
    cone.lineTo(8.5, 2);
    cone.lineTo(8.5, 14);
    cone.lineTo(4.5, 10.5);
    cone.lineTo(1.5, 10.5);
    cone.closeSubpath();
    painter->fillPath(cone, color);
    QPen pen(color, 1.4);
    pen.setCapStyle(Qt::RoundCap);
    painter->setPen(pen);
    // Angles are in sixteenths of a degree from three o'clock: from 50 degrees below to 50 above,
    // so the arc opens away from the cone. Both arcs are centred on y = 8, as the cone is.
    painter->drawArc(QRectF(7, 5, 5, 6), -50 * 16, 100 * 16);
    painter->drawArc(QRectF(6, 2.5, 9, 11), -55 * 16, 110 * 16);
    painter->restore();
  }
  QIconEngine* clone() const override { return new SpeakerIcon(); }
  QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    QPixmap pixmap(size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    paint(&painter, QRect(QPoint(0, 0), size), mode, state);
    return pixmap;
  }
};

}  // namespace

std::unique_ptr<Speaker> MakeSystemSpeaker(const String& engine) { return std::make_unique<SystemSpeaker>(engine); }

TSpeakerButton::TSpeakerButton(TWinControl* parent, int left, int top, int width, int height)
    : TButton(parent, left, top, width, height, "") {
  auto* button = QtWidget<QPushButton>(this);
  button->setIcon(QIcon(new SpeakerIcon()));
  // Leaves 4 pixels on each side of the shorter dimension, but never goes below 8: a 30 by 24
  // button gets a 16-pixel icon, a 14 by 14 one gets 8.
  const int side = std::max(8, std::min(width, height) - 8);
  button->setIconSize(QSize(side, side));
  SetAccessibleName(this, "Přečíst nahlas");
}

}  // namespace vcl
