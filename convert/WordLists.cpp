#include "convert/WordLists.h"

#include "convert/Detail.h"

namespace convert {

namespace {

String lower(std::string_view text) {
  String out(text);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  return out;
}

}  // namespace

std::optional<Format> FormatNamed(std::string_view name) {
  const String n = lower(name);
  if (n == "csv") return Format::Csv;
  if (n == "tsv" || n == "txt") return Format::Tab;
  if (n == "kvtml") return Format::Kvtml;
  return std::nullopt;
}

std::optional<Format> FormatOfFile(std::string_view path) {
  const size_t slash = path.rfind('/');
  const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  const size_t dot = name.rfind('.');
  if (dot == std::string_view::npos || dot == 0) return std::nullopt;
  return FormatNamed(name.substr(dot + 1));
}

String FormatName(Format format) {
  switch (format) {
    case Format::Csv: return "CSV";
    case Format::Tab: return "text s tabulátory";
    case Format::Kvtml: return "KVTML";
  }
  return {};
}

EFileFault::EFileFault(const String& file, long line, const String& message)
    : rtl::Exception(file + (line > 0 ? ":" + std::to_string(line) : String()) + ": " + message), line_(line) {}

WordList Read(std::string_view bytes, const String& file, const ReadOptions& options) {
  return options.format == Format::Kvtml ? detail::ReadKvtml(bytes, file, options)
                                         : detail::ReadText(bytes, file, options);
}

std::string Write(const Lists& lists, Format format, const String& title) {
  return format == Format::Kvtml ? detail::WriteKvtml(lists, title) : detail::WriteText(lists, format);
}

}  // namespace convert
