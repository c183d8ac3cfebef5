// Colours as the forms name them (RGB values, and the system's window-text colour), and
// pictures: what a form shows in an image or gives the program's windows as their icon.
#pragma once

#include <cstdint>
#include <memory>

namespace vcl {

struct TColor {
  std::uint8_t r = 0, g = 0, b = 0;
  bool windowText = false;  // the system's window-text colour, whatever its RGB
  bool operator==(const TColor&) const = default;
};

constexpr TColor RGB(std::uint8_t r, std::uint8_t g, std::uint8_t b) { return TColor{r, g, b, false}; }
constexpr TColor clWindowText{0, 0, 0, true};
constexpr TColor clBlack = RGB(0, 0, 0);
constexpr TColor clWhite = RGB(255, 255, 255);
constexpr TColor clRed = RGB(255, 0, 0);
constexpr TColor clGreen = RGB(0, 128, 0);
constexpr TColor clGray = RGB(128, 128, 128);
constexpr TColor clBlue = RGB(0, 0, 255);

struct PictureData;

// A picture in one or more sizes, drawn by the program's own code (see QtPicture.h);
// none when made empty. Copies share the one picture, which nothing changes.
class TPicture {
 public:
  TPicture() = default;
  explicit TPicture(std::shared_ptr<const PictureData> data) : data_(std::move(data)) {}
  bool Empty() const { return !data_; }
  const PictureData* Data() const { return data_.get(); }

 private:
  std::shared_ptr<const PictureData> data_;
};

}  // namespace vcl
