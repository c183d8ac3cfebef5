/*
 * Wraps pixmaps in a shared picture and turns pictures back into Qt pixmaps and icons.
 */
#include "platform/vcl/Graphics.h"

#include "platform/vcl/QtPicture.h"

namespace vcl {

TPicture PictureOf(std::vector<QPixmap> sizes) {
  // No sizes gives the empty picture, so PixmapOf finds a first size in any other made here.
  if (sizes.empty()) return {};
  auto data = std::make_shared<PictureData>();
  data->sizes = std::move(sizes);
  return TPicture(std::move(data));
}

QPixmap PixmapOf(const TPicture& picture) { return picture.Empty() ? QPixmap() : picture.Data()->sizes.front(); }

QIcon IconOf(const TPicture& picture) {
  QIcon icon;
  if (!picture.Empty())
    for (const QPixmap& size : picture.Data()->sizes) icon.addPixmap(size);
  return icon;
}

}  // namespace vcl
