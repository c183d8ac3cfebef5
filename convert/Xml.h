// A reader of XML documents for word lists: the elements, their attributes and their
// text, of a document already in UTF-8. It takes what such files hold: the XML
// declaration, a document type declaration (with an internal subset, which is skipped),
// comments, processing instructions, CDATA sections, attributes in double or single
// quotes, the five predefined entities and character references. Line ends read as
// XML reads them (CR LF and a lone CR are LF). A fault in the nesting of elements or in
// the writing of a tag, an entity or a reference ends the reading with EFileFault
// "chybný zápis XML (…)" and its line. Entities declared in a document type are not
// known: such a reference is a fault.
//
// The reading goes as the elements nest: NextStartElement() moves to the next element
// inside the current one, ElementText() takes an element's text, SkipElement() passes
// over an element and all it holds.
#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "convert/WordLists.h"

namespace convert::detail {

class XmlReader {
 public:
  XmlReader(std::string_view text, const String& file) : text_(text), file_(file) {}

  // The next element that starts inside the current one (at first: the root), true;
  // or false once the current element has ended (at the top: the document), its end
  // read. Text between the elements is passed over.
  bool NextStartElement();
  // The current element's name.
  std::string_view Name() const { return name_; }
  // Whether it is `name` (compared in place: names are compared millions of times).
  bool NameIs(std::string_view name) const { return Same(name_, name); }
  // The value of the current element's attribute (entities decoded), empty when it has
  // none of that name.
  String Attribute(std::string_view name) const;
  bool HasAttribute(std::string_view name) const;
  // The same value: a view of the document where it stands there as it reads (no
  // entity, tab or line end in it), else as Attribute gives it in `room`.
  std::string_view AttributeView(std::string_view name, String& room) const;
  // The current element's text up to its end, which is read: its text and CDATA
  // sections, comments left out. An element inside it is a fault.
  void ElementText(String& out);
  // The same text: a view of the document where it stands there as it reads (no
  // markup, entity or CR in it), else as ElementText gives it in `room`.
  std::string_view ElementTextView(String& room);
  // Reads up to the current element's end, over all it holds.
  void SkipElement();
  // Reads what follows the root element's end: comments, instructions, space.
  void Finish();
  // The line where the current element's start tag begins.
  long Line() const { return LineAt(tagStart_); }
  // Where the current element's start tag begins, for LineAt.
  size_t TagStart() const { return tagStart_; }
  long LineAt(size_t position) const;

  // Whether two short texts are the same: in place, no library call for a few bytes.
  static bool Same(std::string_view a, std::string_view b) {
    const size_t n = a.size();
    if (n != b.size()) return false;
    // The first and the last 8 (or 4) bytes, which overlap where the texts are shorter.
    if (n >= 8 && n <= 16)
      return load<uint64_t>(a.data()) == load<uint64_t>(b.data()) &&
             load<uint64_t>(a.data() + n - 8) == load<uint64_t>(b.data() + n - 8);
    if (n >= 4 && n < 8)
      return load<uint32_t>(a.data()) == load<uint32_t>(b.data()) &&
             load<uint32_t>(a.data() + n - 4) == load<uint32_t>(b.data() + n - 4);
    for (size_t i = 0; i < n; ++i)
      if (a[i] != b[i]) return false;
    return true;
  }

 private:
  template <class Word>
  static Word load(const char* p) {
    Word w;
    std::memcpy(&w, p, sizeof w);
    return w;
  }
  enum class Token { Start, End, Text, Done };
  Token next();
  // Ends the reading with the fault its parts tell (made only then: out of the way of
  // the reading, which is done millions of times).
  template <class... Parts>
  [[noreturn, gnu::cold, gnu::noinline]] void fault(size_t position, const Parts&... parts) const;
  void readStartTag();
  void readEndTag();
  size_t skipPast(std::string_view end, size_t from, const char* what);
  void skipDoctype();
  void appendText(std::string_view raw, String& out, bool attribute, size_t at) const;
  std::string_view readName();
  void skipSpace();

  struct Open {
    std::string_view name;
    size_t start;
  };
  struct Attr {
    std::string_view name, value;
    size_t at;
  };

  std::string_view text_;
  const String& file_;
  size_t pos_ = 0;
  std::vector<Open> open_;
  std::vector<Attr> attributes_;
  std::string_view name_;
  size_t tagStart_ = 0;
  bool emptyElement_ = false;  // the current start tag ended in "/>": its end is next
  bool rootSeen_ = false;
  bool wantText_ = false;  // text between elements is passed over unless ElementText reads it
  // The last token's text: raw (text) or as it stands (CDATA).
  std::string_view piece_;
  size_t pieceAt_ = 0;
  bool pieceIsCdata_ = false;
  // Lines counted up to a position.
  mutable size_t countedTo_ = 0;
  mutable long countedLines_ = 1;
};

}  // namespace convert::detail
