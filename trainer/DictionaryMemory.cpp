/*
 * Replays logged answers into a review state for each pair and direction, and from these states
 * tells what is due, known, new or next. Loading runs in a fixed order: Take folds each answer
 * into an entry found by the pair's key, Place ties the entries to the dictionary's present pairs,
 * and Count derives the totals for today_. After that Record changes one card and adjusts the same
 * totals in step, then appends the answer to the log if there is one. Entries whose words are no
 * longer in the dictionary stay in memory but are left out of the totals.
 */
#include "trainer/DictionaryMemory.h"

#include <algorithm>

#include "platform/rtl/Convert.h"

namespace trainer {

namespace {

constexpr int kProgressDays = 30;

// A grade outside 1 to 4 is pulled to the nearest end, so the cast yields one of the four grades.
fsrs::Grade GradeOf(std::uint8_t g) { return static_cast<fsrs::Grade>(std::clamp<int>(g, 1, 4)); }

bool DirectionIn(Directions d, int direction) {
  return d == Directions::Both || (d == Directions::First ? direction == 0 : direction == 1);
}

}  // namespace

DictionaryMemory::DictionaryMemory(PairWords pairs, AnswerLog log, std::int32_t today)
    : pairs_(std::move(pairs)), log_(std::move(log)), today_(today) {
  // Sized before the answers are read, because Take already writes into it. Place must wait for
  // the last answer, and Count for Place, since it skips entries without a pair. If reading fails
  // midway, the answers taken so far still count.
  entryOfPair_.assign(static_cast<std::size_t>(pairs_.count), -1);
  readProblem_ = log_->Read([this](const LoggedAnswer& a) { Take(a); });
  Place();
  Count();
}

DictionaryMemory::DictionaryMemory(PairWords pairs, const std::vector<LoggedAnswer>& answers, std::int32_t today)
    : pairs_(std::move(pairs)), today_(today) {
  entryOfPair_.assign(static_cast<std::size_t>(pairs_.count), -1);
  for (const LoggedAnswer& a : answers) Take(a);
  Place();
  Count();
}

void DictionaryMemory::Apply(Card& card, std::int32_t day, fsrs::Grade grade) {
  if (!card.asked) {
    // The first answer sets both days. firstDay never changes afterwards, which lets Count tell a
    // card started today from one reviewed today.
    card = {fsrs::First(grade), day, day, true};
    return;
  }
  // Answers of two trainers may interleave out of order by a moment; never backwards.
  const int elapsed = std::max(0, day - card.lastDay);
  card.state = fsrs::Next(card.state, elapsed, grade);
  card.lastDay = std::max(card.lastDay, day);
}

void DictionaryMemory::Take(const LoggedAnswer& a) {
  // While the log is read, entryOfPair_ remembers which entry last answered at each
  // place: the answers of a pair that has not moved are found there, by its key,
  // without a look into the hash map.
  std::uint32_t e;
  std::int32_t* guess = a.place < static_cast<std::uint32_t>(pairs_.count) ? &entryOfPair_[a.place] : nullptr;
  if (guess && *guess >= 0 && entries_[static_cast<std::size_t>(*guess)].key == a.key) {
    e = static_cast<std::uint32_t>(*guess);
  } else {
    // Reached when the place is new, out of range or last held another key. The guess is then
    // overwritten, so a run of answers at a pair's new place takes this path once.
    auto [it, added] = byKey_.try_emplace(a.key, static_cast<std::uint32_t>(entries_.size()));
    if (added) entries_.push_back({a.key, -1, a.place, {}});
    e = it->second;
    if (guess) *guess = static_cast<std::int32_t>(e);
  }
  Entry& entry = entries_[e];
  entry.lastPlace = a.place;
  Apply(entry.cards[a.direction], a.day, GradeOf(a.grade));
  // Keeps the last 30 days, today included: with today_ 100, days 71 to 100. CurrentProgress shows
  // the same span.
  if (a.day > today_ - kProgressDays && a.day <= today_) {
    auto& [all, right] = perDay_[a.day];
    ++all;
    right += a.grade >= 3;
  }
}

void DictionaryMemory::Place() {
  // First where each pair stood at its last answer; only if a pair has moved since are
  // all the dictionary's pairs looked at.
  std::fill(entryOfPair_.begin(), entryOfPair_.end(), -1);
  bool moved = false;
  for (std::size_t e = 0; e < entries_.size(); ++e) {
    const std::uint32_t place = entries_[e].lastPlace;
    if (place < static_cast<std::uint32_t>(pairs_.count) && entryOfPair_[place] < 0) {
      const auto [w1, w2] = pairs_.words(static_cast<int>(place));
      // The key is checked against the words now at that place, since an edited or reordered
      // dictionary may hold another pair there.
      if (PairKey(w1, w2) == entries_[e].key) {
        entries_[e].pair = static_cast<std::int32_t>(place);
        entryOfPair_[place] = static_cast<std::int32_t>(e);
        continue;
      }
    }
    // Also set by an entry whose pair was deleted, so a single such entry is enough to cause the
    // full pass below.
    moved = true;
  }
  if (!moved) return;
  for (int p = 0; p < pairs_.count; ++p) {
    if (entryOfPair_[static_cast<std::size_t>(p)] >= 0) continue;
    const auto [w1, w2] = pairs_.words(p);
    const auto it = byKey_.find(PairKey(w1, w2));
    if (it == byKey_.end()) continue;
    // The entry already belongs to another place, so this pair has the same two words and becomes
    // a copy.
    if (entries_[it->second].pair >= 0) {
      Share(p, it->second);
      continue;
    }
    entries_[it->second].pair = p;
    entryOfPair_[static_cast<std::size_t>(p)] = static_cast<std::int32_t>(it->second);
  }
}

void DictionaryMemory::Share(int pair, std::uint32_t entry) {
  entryOfPair_[static_cast<std::size_t>(pair)] = static_cast<std::int32_t>(entry);
  ++copies_;
}

// Besides answering, this links a copy that Place did not see, as happens when no pair had moved
// or when the first copy was answered later. The link changes copies_, and with it Unasked.
bool DictionaryMemory::IsNew(int pair, int direction) {
  if (entryOfPair_[static_cast<std::size_t>(pair)] < 0) {
    const auto [w1, w2] = pairs_.words(pair);
    const auto it = byKey_.find(PairKey(w1, w2));
    if (it != byKey_.end() && entries_[it->second].pair >= 0) Share(pair, it->second);
  }
  return !Asked(pair, direction);
}

int DictionaryMemory::Unasked(Directions d) const {
  // A group of equal pairs counts once in each direction: with 10 pairs, 1 copy and 4 cards asked,
  // 5 are left. Copies not yet found by Share are still counted as unasked.
  return (DirectionIn(d, 0) ? pairs_.count - copies_ - askedCards_[0] : 0) +
         (DirectionIn(d, 1) ? pairs_.count - copies_ - askedCards_[1] : 0);
}

bool DictionaryMemory::Due(const Card& card) const {
  // A card last answered on day 100 with an interval of 5 is due from day 105 on, and stays due
  // until it is answered.
  return card.asked && card.lastDay + fsrs::IntervalDays(card.state) <= today_;
}

double DictionaryMemory::RecallToday(const Card& card) const {
  return fsrs::Retrievability(card.state, std::max(0, today_ - card.lastDay));
}

bool DictionaryMemory::Known(const Entry& e) const {
  // A pair answered today is judged by the recall predicted for tomorrow: that it is
  // remembered a moment after its answer says nothing.
  bool any = false;
  for (const Card& c : e.cards) {
    if (!c.asked) continue;
    // One weak direction makes the whole pair not known, while a direction never asked is ignored.
    // A pair with no asked card is not known either.
    if (fsrs::Retrievability(c.state, std::max(1, today_ - c.lastDay)) < kKnownRecall) return false;
    any = true;
  }
  return any;
}

void DictionaryMemory::Count() {
  due_[0] = due_[1] = askedCards_[0] = askedCards_[1] = 0;
  knownPairs_ = reviewedToday_ = startedToday_ = 0;
  for (const Entry& e : entries_) {
    if (e.pair < 0) continue;
    for (int d = 0; d < 2; ++d) {
      const Card& c = e.cards[d];
      if (!c.asked) continue;
      ++askedCards_[d];
      due_[d] += Due(c);
      // Each card falls under one heading at most: a card started today stays "started" even if
      // answered again today. Directions count separately, so one pair can add two.
      if (c.firstDay == today_)
        ++startedToday_;
      else if (c.lastDay == today_)
        ++reviewedToday_;
    }
    knownPairs_ += Known(e);
  }
}

// Due cards and today's totals depend on the date, so all are counted anew when the day changes.
// perDay_ needs no rebuilding, as it is keyed by day number.
void DictionaryMemory::FollowClock() {
  const std::int32_t day = Now().Day();
  if (day == today_) return;
  today_ = day;
  Count();
}

DictionaryMemory::Entry* DictionaryMemory::EntryOfPair(int pair) {
  if (pair < 0 || pair >= pairs_.count) return nullptr;
  const std::int32_t e = entryOfPair_[static_cast<std::size_t>(pair)];
  return e < 0 ? nullptr : &entries_[static_cast<std::size_t>(e)];
}
const DictionaryMemory::Entry* DictionaryMemory::EntryOfPair(int pair) const {
  // The cast lets both overloads share one range check; the other one modifies nothing itself.
  return const_cast<DictionaryMemory*>(this)->EntryOfPair(pair);
}

const DictionaryMemory::Card* DictionaryMemory::CardOf(int pair, int direction) const {
  const Entry* e = EntryOfPair(pair);
  return e && e->cards[direction].asked ? &e->cards[direction] : nullptr;
}

int DictionaryMemory::DueCount(Directions d) const {
  return (DirectionIn(d, 0) ? due_[0] : 0) + (DirectionIn(d, 1) ? due_[1] : 0);
}

int DictionaryMemory::NewLeftToday(Directions d) const {
  // The daily allowance is shared by both directions, whichever is asked for here. It is held at 0
  // when more cards than kNewPerDay were started.
  return std::max(0, std::min(kNewPerDay - startedToday_, Unasked(d)));
}

std::optional<std::int32_t> DictionaryMemory::NextDay(Directions d) const {
  std::optional<std::int32_t> next;
  // Unasked pairs can be offered tomorrow, when startedToday_ begins at 0 again. Nothing can come
  // earlier than that, because overdue cards are also put at tomorrow below.
  if (Unasked(d) > 0) next = today_ + 1;
  for (const Entry& e : entries_) {
    if (e.pair < 0) continue;
    for (int dir = 0; dir < 2; ++dir) {
      const Card& c = e.cards[dir];
      if (!c.asked || !DirectionIn(d, dir)) continue;
      const std::int32_t due = std::max(today_ + 1, c.lastDay + fsrs::IntervalDays(c.state));
      if (!next || due < *next) next = due;
    }
  }
  return next;
}

std::vector<int> DictionaryMemory::DuePairs(int direction) const {
  std::vector<std::pair<double, int>> due;
  for (const Entry& e : entries_)
    if (e.pair >= 0 && Due(e.cards[direction])) due.emplace_back(RecallToday(e.cards[direction]), e.pair);
  std::sort(due.begin(), due.end());  // lowest recall first; equal recall in dictionary order
  std::vector<int> pairs;
  pairs.reserve(due.size());
  for (const auto& [recall, pair] : due) pairs.push_back(pair);
  return pairs;
}

std::optional<String> DictionaryMemory::Record(int pair, int direction, bool right, const Moment& when) {
  // Moves the day forward before anything is counted, so an answer after midnight lands on the new
  // day. An earlier moment does not take today_ back.
  if (when.Day() > today_) {
    today_ = when.Day();
    Count();
  }
  const auto [w1, w2] = pairs_.words(pair);
  const std::uint64_t key = PairKey(w1, w2);
  auto [it, added] = byKey_.try_emplace(key, static_cast<std::uint32_t>(entries_.size()));
  if (added) entries_.push_back({key, -1, static_cast<std::uint32_t>(pair), {}});
  // Taken after the push_back, which may move the entries.
  Entry& e = entries_[it->second];
  if (entryOfPair_[static_cast<std::size_t>(pair)] < 0) {
    if (e.pair < 0) {
      e.pair = pair;
      entryOfPair_[static_cast<std::size_t>(pair)] = static_cast<std::int32_t>(it->second);
    } else {
      Share(pair, it->second);  // a second copy of a pair shares the first one's memory
    }
  }
  Card& card = e.cards[direction];
  // Read before Apply overwrites the card; the totals below are then corrected by the difference
  // instead of running Count over all entries for each answer.
  const bool wasKnown = Known(e), wasDue = Due(card), wasAsked = card.asked;
  const bool wasToday = card.asked && card.lastDay == today_;
  const fsrs::Grade grade = right ? fsrs::Grade::Good : fsrs::Grade::Again;
  Apply(card, today_, grade);
  due_[direction] -= wasDue;
  askedCards_[direction] += !wasAsked;
  knownPairs_ += static_cast<int>(Known(e)) - static_cast<int>(wasKnown);
  if (!wasAsked)
    ++startedToday_;
  else if (!wasToday)
    ++reviewedToday_;
  auto& [all, rightOnes] = perDay_[today_];
  ++all;
  rightOnes += right;
  // Memory is already updated here, so if the append fails the answer still counts until the
  // program ends, and the caller gets the reason. A memory built from a list of answers has no log
  // and writes nothing.
  if (!log_) return std::nullopt;
  const LoggedAnswer logged{key, today_, static_cast<std::uint32_t>(pair), static_cast<std::uint8_t>(direction),
                            static_cast<std::uint8_t>(grade)};
  return log_->Append(logged, when);
}

DictionaryMemory::Progress DictionaryMemory::CurrentProgress() const {
  Progress p;
  p.duePerDay.assign(kProgressDays, 0);
  int askedPairs = copies_;  // a copy of an answered pair is not new
  for (const Entry& e : entries_) {
    if (e.pair < 0) continue;
    ++askedPairs;
    if (Known(e))
      ++p.knownPairs;
    else
      ++p.learningPairs;
    for (const Card& c : e.cards) {
      if (!c.asked) continue;
      // Overdue cards fall into slot 0 together with those due today; cards due in 30 days or more
      // are left out.
      const std::int32_t in = std::max(0, c.lastDay + fsrs::IntervalDays(c.state) - today_);
      if (in < kProgressDays) ++p.duePerDay[static_cast<std::size_t>(in)];
    }
  }
  p.newPairs = pairs_.count - askedPairs;
  // Goes from the oldest day to today, with 0 for days without answers, so both lists have 30
  // items and today is the last.
  for (int i = kProgressDays - 1; i >= 0; --i) {
    const auto it = perDay_.find(today_ - i);
    p.answersPerDay.push_back(it == perDay_.end() ? 0 : it->second.first);
    p.rightPerDay.push_back(it == perDay_.end() ? 0 : it->second.second);
  }
  return p;
}

String MemoryLine(const DictionaryMemory& memory, Directions directions) {
  return "K opakování: " + rtl::IntToStr(memory.DueCount(directions)) +
         " · nových dnes: " + rtl::IntToStr(memory.NewLeftToday(directions)) +
         " · umíte: " + rtl::IntToStr(memory.KnownPairs()) + " z " + rtl::IntToStr(memory.Pairs());
}

String WhenText(std::int32_t day, std::int32_t today) {
  const int in = day - today;
  // Today and past days also read as tomorrow. Czech needs "dny" for 2 to 4 and "dní" from 5 up,
  // hence the two branches; beyond a week the date is given.
  if (in <= 1) return "zítra";
  if (in <= 4) return "za " + rtl::IntToStr(in) + " dny";
  if (in <= 7) return "za " + rtl::IntToStr(in) + " dní";
  const Date date = DateOfDay(day);
  return rtl::DateToStr(date.year, date.month, date.day);
}

String DoneForTodayMessage(const DictionaryMemory& memory, Directions directions) {
  const std::optional<std::int32_t> next = memory.NextDay(directions);
  // NextDay gives nothing when no card is scheduled and no pair is unasked, as with an empty
  // dictionary; the sentence then falls back to tomorrow.
  return "Pro dnešek hotovo: zopakováno " + rtl::IntToStr(memory.ReviewedToday()) + ", nových " +
         rtl::IntToStr(memory.StartedToday()) +
         ". Další opakování: " + (next ? WhenText(*next, memory.Today()) : String("zítra")) + ".";
}

}  // namespace trainer
