/*
 * Draws the logo from vector shapes at the pixel size asked for, and finds the guide by joining a
 * compile-time path to a program folder. DrawLogo and LogoIcon share one drawing routine, so the
 * picture keeps its proportions in both.
 */
#include "product/About.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include "platform/rtl/QtText.h"
#include "platform/vcl/QtPicture.h"

namespace product {

const String kCredits = "Vokabo 3.0 – slovíčka";
const String kHomeAddress = "Návod: README.md";

namespace {

// Points are fractions of the size: at 64 the fold's top, (0.5, 0.30), lands at (32, 19.2). A
// QPixmap needs a QGuiApplication to exist first.
QPixmap drawLogo(int size) {
  QPixmap pixmap(size, size);
  // A new pixmap holds undefined pixels, which would show outside the tile's rounded corners.
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  const qreal s = size;
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(32, 86, 160));
  p.drawRoundedRect(QRectF(0.5, 0.5, s - 1, s - 1), s * 0.18, s * 0.18);
  // Two pages of an open book.
  p.setBrush(Qt::white);
  QPainterPath left, right;
  left.moveTo(s * 0.5, s * 0.30);
  left.cubicTo(s * 0.38, s * 0.22, s * 0.22, s * 0.22, s * 0.12, s * 0.27);
  left.lineTo(s * 0.12, s * 0.80);
  left.cubicTo(s * 0.22, s * 0.75, s * 0.38, s * 0.75, s * 0.5, s * 0.83);
  left.closeSubpath();
  right.moveTo(s * 0.5, s * 0.30);
  right.cubicTo(s * 0.62, s * 0.22, s * 0.78, s * 0.22, s * 0.88, s * 0.27);
  right.lineTo(s * 0.88, s * 0.80);
  right.cubicTo(s * 0.78, s * 0.75, s * 0.62, s * 0.75, s * 0.5, s * 0.83);
  right.closeSubpath();
  p.drawPath(left);
  p.setBrush(QColor(235, 240, 250));
  p.drawPath(right);
  // A "V" across the pages.
  QPen pen(QColor(200, 40, 40), s * 0.09, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
  p.setPen(pen);
  p.setBrush(Qt::NoBrush);
  QPainterPath v;
  v.moveTo(s * 0.30, s * 0.38);
  v.lineTo(s * 0.5, s * 0.68);
  v.lineTo(s * 0.70, s * 0.38);
  p.drawPath(v);
  return pixmap;
}

}  // namespace

String GuideFile() { return GuideFile(rtl::FromQString(QCoreApplication::applicationDirPath())); }

String GuideFile(const String& programFolder) {
  const QString path =
      QDir::cleanPath(QDir(rtl::ToQString(programFolder)).absoluteFilePath(QStringLiteral(VOKABO_PROGRAM_TO_GUIDE)));
  // A folder at that path counts as absent too.
  return QFileInfo(path).isFile() ? rtl::FromQString(path) : String();
}

vcl::TPicture DrawLogo(int size) { return vcl::PictureOf({drawLogo(size)}); }

vcl::TPicture LogoIcon() {
  std::vector<QPixmap> sizes;
  // Drawn afresh for each size, not scaled: the V's stroke is 1.44 pixels wide at 16 and 5.76 at
  // 64.
  for (int size : {16, 24, 32, 48, 64}) sizes.push_back(drawLogo(size));
  return vcl::PictureOf(std::move(sizes));
}

}  // namespace product
