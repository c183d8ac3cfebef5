// The learner's answers in "Opakování", kept in the learner's own folder, never beside
// the dictionaries: $XDG_STATE_HOME/vokabo/ (by default ~/.local/state/vokabo/), one
// file for each dictionary of each dictionary folder, named after both:
//
//   Angličtina @ %home%pepa%kurz%slovnik.log
//
// (the dictionary's name, then the folder's absolute path with every "/" written as
// "%"). The file is an append-only log, one line for each answer:
//
//   2027-01-04 08:12:33 +0100 5be0b7c6a1d2e3f4 1 3 17
//
// the learner's local date and time with the zone's offset, the pair's key (PairKey,
// 16 hex digits), the direction (1: first language asked, 2: second), the grade (3 for
// a right answer, 1 for a wrong one or a skip) and the pair's place in the dictionary
// when it was answered (a hint for finding the pair again quickly, nothing more). The
// first line of a new file says in words what the file is; like any line that is not
// an answer, it is passed over when the file is read.
//
// Each answer is appended with one write of one whole line to a file opened for
// appending, so two trainers on one dictionary both keep theirs and a kill loses at
// most the answer being written; an answer after a torn last line starts on a line of
// its own. Deleting the file starts the dictionary afresh.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/rtl/Strings.h"
#include "trainer/Clock.h"

namespace trainer {

// A pair's key: a 64-bit hash of its two words in composed form, so that the same two
// words are the same pair wherever they stand, and an edited word makes a new pair.
std::uint64_t PairKey(std::string_view word1, std::string_view word2);

struct LoggedAnswer {
  std::uint64_t key = 0;
  std::int32_t day = 0;        // the learner's calendar day (Moment::Day)
  std::uint32_t place = 0;     // the pair's index when answered
  std::uint8_t direction = 0;  // 0: first language asked, 1: second
  std::uint8_t grade = 0;      // 1 … 4
};

// What ReadAnswers gives: the answers of every whole line, and why the file could not
// be read, if it could not (a missing file is an empty log, no problem).
struct AnswerLogContents {
  std::vector<LoggedAnswer> answers;
  std::optional<String> problem;
};

class AnswerLog {
 public:
  // The log of the dictionary `name` in the dictionary folder `folder` (absolute).
  AnswerLog(const String& name, const String& folder);
  // The log of the dictionary `name` in the trainer's folder "slovnik".
  static AnswerLog ForDictionary(const String& name);

  const String& Path() const { return path_; }
  AnswerLogContents Read() const;
  // The same, each answer handed to `take` as it is read, in the file's order; returns
  // why the file could not be read, if it could not.
  std::optional<String> Read(const std::function<void(const LoggedAnswer&)>& take) const;
  // Appends one answer; on failure returns why, in a sentence for the learner.
  std::optional<String> Append(const LoggedAnswer& answer, const Moment& when) const;

  // The folder of all logs: $XDG_STATE_HOME/vokabo, or ~/.local/state/vokabo.
  static String Folder();
  // One line as it is written, and back; a line that is not an answer gives nothing.
  static String FormatLine(const LoggedAnswer& answer, const Moment& when);
  static std::optional<LoggedAnswer> ParseLine(std::string_view line);
  // The same, remembering the last date read: a log's lines of one day follow each other.
  struct DayCache {
    char date[10] = {};
    std::int32_t day = 0;
  };
  static std::optional<LoggedAnswer> ParseLine(std::string_view line, DayCache& days);

 private:
  String path_;
  String header_;
};

}  // namespace trainer
