#include "protocol/ui/motion_pictures.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <array>
#include <cmath>

namespace ktr {

namespace {

const QColor kInk(40, 40, 40);
const QColor kAxis(120, 120, 120);
const QColor kMotion(0, 102, 153);  // the connection caption's blue
const QColor kTarget(214, 40, 40);
const QColor kSensor(60, 160, 60);

void Arrow(QPainter& p, QPointF from, QPointF to, const QColor& colour) {
  p.setPen(QPen(colour, 1.6, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(from, to);
  const QPointF d = to - from;
  const double len = std::hypot(d.x(), d.y());
  if (len < 1e-6) return;
  const QPointF u = d / len;
  const QPointF n(-u.y(), u.x());
  QPolygonF head;
  head << to << to - u * 5 + n * 3 << to - u * 5 - n * 3;
  p.setPen(Qt::NoPen);
  p.setBrush(colour);
  p.drawPolygon(head);
  p.setBrush(Qt::NoBrush);
}

// A speed-over-time chart: the speed ramps up and holds.
void DrawVelocity(QPainter& p) {
  p.setPen(QPen(kAxis, 1));
  p.drawLine(QPointF(5, 22.5), QPointF(37, 22.5));  // time
  p.drawLine(QPointF(5.5, 3), QPointF(5.5, 23));    // speed
  QPainterPath profile;
  profile.moveTo(6, 22);
  profile.lineTo(16, 7);
  profile.lineTo(34, 7);
  p.setPen(QPen(kMotion, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.drawPath(profile);
  QFont f = p.font();
  f.setPixelSize(9);
  f.setBold(true);
  p.setFont(f);
  p.setPen(kInk);
  p.drawText(QRectF(20, 9, 16, 12), Qt::AlignCenter, QStringLiteral("v"));
}

// A carriage on a rail and the target mark it travels to.
void DrawPosition(QPainter& p) {
  p.setPen(QPen(kAxis, 1.5));
  p.drawLine(QPointF(3, 21.5), QPointF(37, 21.5));  // rail
  p.setPen(QPen(kInk, 1));
  p.setBrush(QColor(200, 215, 230));
  p.drawRect(QRectF(4.5, 13.5, 10, 7));  // carriage
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(kTarget, 1.6));
  p.drawLine(QPointF(32.5, 4), QPointF(32.5, 21));  // target
  p.setPen(Qt::NoPen);
  p.setBrush(kTarget);
  QPolygonF flag;
  flag << QPointF(33, 4) << QPointF(38, 6.5) << QPointF(33, 9);
  p.drawPolygon(flag);
  p.setBrush(Qt::NoBrush);
  Arrow(p, QPointF(16, 10), QPointF(30, 10), kMotion);
}

// A move back towards the home sensor at the start of the travel.
void DrawHoming(QPainter& p) {
  p.setPen(QPen(kAxis, 1.5));
  p.drawLine(QPointF(3, 21.5), QPointF(37, 21.5));
  // The sensor: a small block with a beam.
  p.setPen(QPen(kInk, 1));
  p.setBrush(kSensor);
  p.drawRect(QRectF(3.5, 11.5, 5, 9));
  p.setBrush(Qt::NoBrush);
  // A house over the sensor says "home".
  QPolygonF roof;
  roof << QPointF(2, 9) << QPointF(6, 3) << QPointF(10, 9);
  p.setPen(QPen(kSensor.darker(130), 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.drawPolyline(roof);
  p.setPen(QPen(kInk, 1));
  p.setBrush(QColor(200, 215, 230));
  p.drawRect(QRectF(26.5, 13.5, 10, 7));
  p.setBrush(Qt::NoBrush);
  Arrow(p, QPointF(31, 10), QPointF(12, 10), kMotion);
}

}  // namespace

QPixmap MotionPicture(int index) {
  if (index < 0 || index > 2) return {};
  // Drawn once per kind. Images, not pixmaps, are kept: they may outlive the
  // application object at exit.
  static std::array<QImage, 3> cache;
  QImage& image = cache[static_cast<std::size_t>(index)];
  if (image.isNull()) {
    image = QImage(kMotionPictureWidth, kMotionPictureHeight, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    switch (static_cast<MotionPictureKind>(index)) {
      case MotionPictureKind::Velocity:
        DrawVelocity(p);
        break;
      case MotionPictureKind::Position:
        DrawPosition(p);
        break;
      case MotionPictureKind::Homing:
        DrawHoming(p);
        break;
    }
  }
  return QPixmap::fromImage(image);
}

}  // namespace ktr
