// Does "Opakování" teach better than "Učení" and "Zkoušení"? A simulated learner studies
// 500 new pairs for 60 days, 15 minutes a day at 4 s an answer (225 answers a day),
// each way, with the trainer's own drill (trainer::LearningDrill: its random draws, its
// shuffled exam and the repetition of the missed, and for "Opakování" the learner's
// memory trainer::DictionaryMemory and the order of a sitting trainer::Sitting, on the
// drill's fake clock). It prints how many pairs the learner recalls after 7, 30 and
// 60 days and how many answers were typed.
//
//   learner_sim [--runs N] [--trace]
//
// --runs is the number of simulated learners of each profile (100); the figures are
// their means. --trace adds, for the first learner of each profile, each day of
// "Opakování": the answers, the pairs started, the reviews of pairs met on an earlier
// day with the recall the scheduler predicted for them against the learner's own, and
// the same-day repetitions after a miss.
//
// The learner is not the scheduler's own model. It forgets along an exponential curve,
// the forgetting curve of Ebbinghaus (H. Ebbinghaus, "Über das Gedächtnis", 1885), in
// the half-life form of half-life regression (B. Settles and B. Meeder, "A Trainable
// Spaced Repetition Model for Language Learning", ACL 2016): a pair last met t days ago
// is recalled with probability p = 2^(−t/h), h being the pair's half-life in days. Its
// memory of a pair is thus two numbers, how well it is recalled now and how long that
// lasts (the retrievability and stability of P. A. Woźniak, E. J. Gorzelańczyk and
// J. A. Murakowski, "Two components of long-term memory", Acta Neurobiologiae
// Experimentalis 55, 1995). Spaced recall strengthens memory more than massed recall
// does (N. J. Cepeda et al., "Distributed practice in verbal recall tasks: a review and
// quantitative synthesis", Psychological Bulletin 132, 2006), so here the growth of h at
// a successful recall depends on how far the pair had been forgotten:
//
//   first meeting (the pair is not known, the trainer shows its answer):  h = h0·q
//   a recall at probability p:                              h := h · (1 + a·q·(1 − p))
//   a lapse (not recalled; the trainer shows the answer):   h := max(h0·q, h / 2)
//
// where q is the pair's ease, drawn once per pair from a log-normal distribution
// (q = e^(0.5·z), z standard normal, clamped to 0.25 … 4): a hard pair starts with a
// shorter half-life and grows more slowly. A pair recalled is typed wrong anyway with
// the slip rate (a typo); the memory gains from the recall all the same. A repetition
// minutes later (p close to 1) hardly strengthens anything; one at p = 0.9 doubles h
// for an average learner, one at p = 0.5 multiplies it by 6.
//
// The three profiles, chosen before any run and not changed after (h0 in days, a, slip):
//   fast     1.0   16   2 %   — a pair met once is recalled the next day at 50 %
//   average  0.5   10   4 %   — at 25 %
//   slow     0.25   6   6 %   — at 6 %
//
// The ways of studying, each with the drill in the direction first language → second:
//   Učení                the drill's random draws with replacement from the whole
//                        dictionary, 225 a day.
//   Zkoušení (left open) the trainer's exam run on across the days, as if the window
//                        stayed open: the whole dictionary in a shuffled order,
//                        continued the next day where the day's 225 answers ended; an
//                        exam finished is started again at once, which asks the pairs
//                        missed (again until none is missed), then the whole
//                        dictionary afresh.
//   Zkoušení (each day)  a new exam each day (the trainer started afresh forgets the
//                        exam under way): 225 pairs of a new shuffled order; the
//                        repetition of the missed is never reached.
//   Opakování            each day one sitting (START); when it ends with "Pro dnešek
//                        hotovo" the learner stops for the day, otherwise after 225
//                        answers (the rest stays due).
//
// "Recalled at day D" is the expected number of pairs recalled (the sum of p over all
// 500 pairs, slips not counted) 24 hours after the start of day D's sitting, that is
// just before day D+1's; "seen" are the pairs asked at least once by then, and the
// share is recalled/seen. Each simulated learner draws its pairs' ease once and meets
// the same pairs in every way; the trainer's generator starts at the learner's number
// (0 for the first, as in the real trainer).
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

#include "bench/Fixtures.h"
#include "platform/rtl/Convert.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Random.h"
#include "platform/rtl/Run.h"
#include "trainer/Clock.h"
#include "trainer/DictionaryMemory.h"
#include "trainer/LearningDrill.h"

namespace {

constexpr int kPairs = 500;
constexpr int kDays = 60;
constexpr int kAnswersPerDay = 15 * 60 / 4;
constexpr double kSecondsPerAnswer = 4;
constexpr double kDay = 86400;
constexpr int kReportDays[] = {7, 30, 60};
constexpr int kDefaultRuns = 100;

struct Profile {
  const char* name;
  double h0;    // days
  double a;     // growth
  double slip;  // share of known pairs typed wrong
};
constexpr Profile kProfiles[] = {{"fast", 1.0, 16, 0.02}, {"average", 0.5, 10, 0.04}, {"slow", 0.25, 6, 0.06}};

enum class Way { Learning, ExamOpen, ExamDaily, Repetition };
constexpr Way kWays[] = {Way::Learning, Way::ExamOpen, Way::ExamDaily, Way::Repetition};
const char* WayName(Way w) {
  switch (w) {
    case Way::Learning: return "Učení";
    case Way::ExamOpen: return "Zkoušení (left open)";
    case Way::ExamDaily: return "Zkoušení (each day)";
    case Way::Repetition: return "Opakování";
  }
  return "";
}

// ---- the simulated learner ---------------------------------------------------------

class Learner {
 public:
  Learner(const Profile& profile, const std::vector<double>& ease, std::uint64_t seed)
      : profile_(profile), ease_(ease), pairs_(ease.size()), rng_(seed) {}

  // The learner answers pair i at time t (days): right or not; its memory moves.
  bool Answer(int i, double t) {
    Memory& m = pairs_[static_cast<std::size_t>(i)];
    const double q = ease_[static_cast<std::size_t>(i)];
    const double p = Recall(i, t);
    const bool recalled = Draw() < p;
    const bool typedRight = recalled && Draw() >= profile_.slip;
    if (!m.seen)
      m.h = profile_.h0 * q;
    else if (recalled)
      m.h *= 1 + profile_.a * q * (1 - p);
    else
      m.h = std::max(profile_.h0 * q, m.h / 2);
    m.seen = true;
    m.last = t;
    return typedRight;
  }

  double Recall(int i, double t) const {
    const Memory& m = pairs_[static_cast<std::size_t>(i)];
    return m.seen ? std::exp2(-(t - m.last) / m.h) : 0.0;
  }
  bool Seen(int i) const { return pairs_[static_cast<std::size_t>(i)].seen; }

 private:
  struct Memory {
    bool seen = false;
    double h = 0, last = 0;
  };
  double Draw() { return std::uniform_real_distribution<double>(0, 1)(rng_); }

  const Profile& profile_;
  const std::vector<double>& ease_;
  std::vector<Memory> pairs_;
  std::mt19937_64 rng_;
};

std::vector<double> DrawEase(std::uint64_t seed) {
  std::mt19937_64 rng(seed);
  std::normal_distribution<double> normal;
  std::vector<double> ease(kPairs);
  for (double& q : ease) q = std::clamp(std::exp(0.5 * normal(rng)), 0.25, 4.0);
  return ease;
}

// ---- the trainer as the drill sees it ------------------------------------------------

struct Words {
  std::vector<String> first, second;
  std::unordered_map<String, int> pairOfFirst;
};

Words MakeWords() {
  Words w;
  bench::WordMaker maker(20270104);
  while (static_cast<int>(w.first.size()) < kPairs) {
    String a = maker.Word(4, 10), b = maker.Word(4, 10);
    if (!w.pairOfFirst.emplace(a, static_cast<int>(w.first.size())).second) continue;  // each question its pair
    w.first.push_back(std::move(a));
    w.second.push_back(std::move(b));
  }
  return w;
}

class Source : public trainer::DrillSource {
 public:
  Source(const Words& words, trainer::DictionaryMemory* memory) : words_(words), memory_(memory) {}
  String WordCountText() const override { return rtl::IntToStr(2LL * kPairs); }
  std::string_view Word1(int i) const override { return words_.first.at(static_cast<std::size_t>(i)); }
  std::string_view Word2(int i) const override { return words_.second.at(static_cast<std::size_t>(i)); }
  int Words1Count() const override { return kPairs; }
  int Words2Count() const override { return kPairs; }
  trainer::DictionaryMemory* Memory() const override { return memory_; }

 private:
  const Words& words_;
  trainer::DictionaryMemory* memory_;
};

class View : public trainer::DrillView {
 public:
  String CounterText(Counter c) const override {
    const auto it = counters_.find(c);
    return it == counters_.end() ? String("0") : it->second;
  }
  void SetCounterText(Counter c, const String& text) override { counters_[c] = text; }
  String QuestionText() const override { return question_; }
  void SetQuestionText(const String& text) override { question_ = text; }
  void SetRating(const String&, trainer::Verdict) override {}
  void InsertHistory(const String&) override {}
  void ClearHistory() override {}
  void ClearAnswer() override {}
  void SetRunning(bool) override {}
  trainer::DrillMode Mode() const override { return trainer::DrillMode::FirstToSecond; }
  void ShowRepetitionDue(int) override {}
  void ShowResult(const String& message) override { results.push_back(message); }
  std::vector<String> results;

 private:
  std::map<Counter, String> counters_;
  String question_;
};

// The fake clock: the first sitting starts on 4 January 2027 at 18:00 (UTC), t days later.
double g_now = 0;
trainer::Moment MomentAt(double t) {
  const std::int64_t start = static_cast<std::int64_t>(trainer::DayOfDate(2027, 1, 4)) * 86400 + 18 * 3600;
  return {start + std::llround(t * kDay), 0};
}

// ---- one learner studying one way ----------------------------------------------------

struct Snapshot {
  double recalled = 0;  // expected pairs recalled
  int seen = 0;
  long answers = 0;  // typed up to then
};
// One day of "Opakování", as --trace shows it.
struct DayTrace {
  int answers = 0, started = 0, reviews = 0, reviewsRight = 0, again = 0;
  double predicted = 0, actual = 0;  // summed over the reviews
};
struct Result {
  std::vector<Snapshot> at;  // at each of kReportDays
  std::vector<DayTrace> days;
  long answers = 0, right = 0;
  int shortDays = 0;  // days on which the sitting ended before 225 answers
};

Result Study(Way way, const Profile& profile, const Words& words, const std::vector<double>& ease, int run) {
  rtl::Run trainerRun;  // the trainer's generator, started afresh
  rtl::SetRandSeed(static_cast<std::uint32_t>(run));
  Learner learner(profile, ease, 0x5eed0000ULL + static_cast<std::uint64_t>(run));
  g_now = 0;
  trainer::SetClockForTests([] { return MomentAt(g_now); });
  trainer::PairWords pairWords{kPairs, [&words](int i) {
                                 return std::pair<std::string_view, std::string_view>(
                                     words.first[static_cast<std::size_t>(i)],
                                     words.second[static_cast<std::size_t>(i)]);
                               }};
  trainer::DictionaryMemory memory(pairWords, {}, MomentAt(0).Day());
  Source source(words, &memory);
  View view;
  trainer::LearningDrill drill(source, view);
  drill.SetActivity(way == Way::Learning     ? trainer::Activity::Learning
                    : way == Way::Repetition ? trainer::Activity::Repetition
                                             : trainer::Activity::Exam);
  Result result;
  result.days.resize(kDays);
  std::size_t report = 0;
  for (int day = 0; day < kDays; ++day) {
    g_now = day;
    // A new day: the window opened afresh, except for the exam left open.
    if (way != Way::ExamOpen) drill.Reset();
    int answers = 0;
    bool done = false;
    while (answers < kAnswersPerDay && !done) {
      if (!drill.Running()) {
        // START: a new exam or its repetition; a sitting of "Opakování" once a day.
        if (way == Way::Repetition && answers > 0) break;
        drill.Start();
        if (!drill.Running()) break;  // nothing to ask today
      }
      const auto it = words.pairOfFirst.find(drill.Question());
      if (it == words.pairOfFirst.end()) throw std::runtime_error("a question that is no pair's first word");
      DayTrace& trace = result.days[static_cast<std::size_t>(day)];
      const trainer::DictionaryMemory::Card* card = memory.CardOf(it->second, 0);
      const bool review = card && card->lastDay < memory.Today();
      if (way == Way::Repetition) {
        if (!card)
          ++trace.started;
        else if (review)
          ++trace.reviews, trace.predicted += memory.RecallToday(*card),
              trace.actual += learner.Recall(it->second, g_now);
        else
          ++trace.again;
      }
      const bool right = learner.Answer(it->second, g_now);
      ++trace.answers;
      if (way == Way::Repetition && review) trace.reviewsRight += right;
      if (right)
        drill.Check(drill.Answer());
      else
        drill.Skip();
      ++answers;
      result.right += right;
      g_now += kSecondsPerAnswer / kDay;
      if (way == Way::Repetition && !drill.Running()) done = true;  // "Pro dnešek hotovo"
    }
    result.answers += answers;
    result.shortDays += answers < kAnswersPerDay;
    if (report < std::size(kReportDays) && day + 1 == kReportDays[report]) {
      Snapshot s;
      const double t = day + 1;  // 24 hours after the start of this day's sitting
      for (int i = 0; i < kPairs; ++i) {
        s.recalled += learner.Recall(i, t);
        s.seen += learner.Seen(i);
      }
      s.answers = result.answers;
      result.at.push_back(s);
      ++report;
    }
  }
  trainer::SetClockForTests(nullptr);
  return result;
}

struct Summary {
  std::vector<double> recalled, seen, share;
  double answers = 0, right = 0, shortDays = 0;
  std::vector<double> minRecalled;
};

int RunAll(int runs, bool trace) {
  const Words words = MakeWords();
  std::printf(
      "Simulated learner: %d pairs, %d days, %d answers a day at most (15 min at %.0f s), %d learners per "
      "profile\n\n",
      kPairs, kDays, kAnswersPerDay, kSecondsPerAnswer, runs);
  std::printf(
      "| learner | way | recalled day 7 | day 30 | day 60 | seen day 7 / 30 / 60 | share of seen recalled "
      "day 7 / 30 / 60 | answers typed | right |\n");
  std::printf("|---|---|---|---|---|---|---|---|---|\n");
  bool allGoals = true;
  std::vector<std::string> verdicts;
  std::vector<std::pair<const char*, std::vector<DayTrace>>> traces;
  for (const Profile& profile : kProfiles) {
    std::map<Way, Summary> sums;
    for (int run = 0; run < runs; ++run) {
      const std::vector<double> ease = DrawEase(0xea5e0000ULL + static_cast<std::uint64_t>(run));
      for (Way way : kWays) {
        const Result r = Study(way, profile, words, ease, run);
        if (trace && run == 0 && way == Way::Repetition) traces.emplace_back(profile.name, r.days);
        Summary& s = sums[way];
        s.recalled.resize(r.at.size());
        s.seen.resize(r.at.size());
        s.share.resize(r.at.size());
        s.minRecalled.resize(r.at.size(), 1e9);
        for (std::size_t k = 0; k < r.at.size(); ++k) {
          s.recalled[k] += r.at[k].recalled / runs;
          s.seen[k] += static_cast<double>(r.at[k].seen) / runs;
          s.share[k] += (r.at[k].seen ? r.at[k].recalled / r.at[k].seen : 0) / runs;
          s.minRecalled[k] = std::min(s.minRecalled[k], r.at[k].recalled);
        }
        s.answers += static_cast<double>(r.answers) / runs;
        s.right += static_cast<double>(r.right) / runs;
        s.shortDays += static_cast<double>(r.shortDays) / runs;
      }
    }
    for (Way way : kWays) {
      const Summary& s = sums[way];
      std::printf(
          "| %s | %s | %.1f | %.1f | %.1f | %.0f / %.0f / %.0f | %.1f %% / %.1f %% / %.1f %% | %.0f | %.1f %% |\n",
          profile.name, WayName(way), s.recalled[0], s.recalled[1], s.recalled[2], s.seen[0], s.seen[1], s.seen[2],
          100 * s.share[0], 100 * s.share[1], 100 * s.share[2], s.answers, 100 * s.right / s.answers);
    }
    const Summary& rep = sums[Way::Repetition];
    for (std::size_t k = 1; k < 3; ++k) {
      bool beats = true;
      for (Way way : {Way::Learning, Way::ExamOpen, Way::ExamDaily})
        beats = beats && rep.recalled[k] > sums[way].recalled[k];
      allGoals = allGoals && beats;
      verdicts.push_back(std::string(profile.name) + ": Opakování recalls more than each other way at day " +
                         std::to_string(kReportDays[k]) + ": " + bench::Verdict(beats));
    }
    for (std::size_t k = 0; k < 3; ++k) {
      // The goal is for day 30 and day 60; day 7 is shown beside them.
      const bool ok = rep.share[k] >= 0.9;
      if (k > 0) allGoals = allGoals && ok;
      char line[160];
      std::snprintf(line, sizeof line, "%s: Opakování recalls %.1f %% of the pairs it introduced at day %d%s: %s",
                    profile.name, 100 * rep.share[k], kReportDays[k], k > 0 ? " (goal 90 %)" : "",
                    k > 0 ? bench::Verdict(ok) : "(no goal)");
      verdicts.push_back(line);
    }
    char line[200];
    std::snprintf(line, sizeof line,
                  "%s: Opakování ended its sitting before 225 answers on %.1f of %d days; the fewest pairs it "
                  "recalled at day 30 / 60 in one run: %.1f / %.1f",
                  profile.name, rep.shortDays, kDays, rep.minRecalled[1], rep.minRecalled[2]);
    verdicts.push_back(line);
  }
  std::printf("\nGoals\n");
  for (const std::string& v : verdicts) std::printf("  %s\n", v.c_str());
  std::printf("  all goals: %s\n", bench::Verdict(allGoals));
  for (const auto& [name, days] : traces) {
    std::printf("\nOpakování, the first %s learner, day by day\n", name);
    std::printf("  day  answers  started  reviews  right  predicted  learner's  again\n");
    for (std::size_t d = 0; d < days.size(); ++d) {
      const DayTrace& t = days[d];
      const double n = std::max(1, t.reviews);
      std::printf("  %3zu  %7d  %7d  %7d  %4.0f %%  %7.1f %%  %7.1f %%  %5d\n", d + 1, t.answers, t.started, t.reviews,
                  100 * t.reviewsRight / n, 100 * t.predicted / n, 100 * t.actual / n, t.again);
    }
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    int runs = kDefaultRuns;
    bool trace = false;
    for (int i = 1; i < argc; ++i) {
      if (std::string(argv[i]) == "--runs" && i + 1 < argc) runs = std::max(1, std::atoi(argv[i + 1]));
      trace = trace || std::string(argv[i]) == "--trace";
    }
    return RunAll(runs, trace);
  } catch (const rtl::Exception& e) {
    std::fprintf(stderr, "learner_sim: %s\n", e.Message().c_str());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "learner_sim: %s\n", e.what());
  }
  return 1;
}
