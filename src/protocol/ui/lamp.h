#pragma once
// A round indicator lamp, the shape the manual page uses for inputs and outputs.

#include <QColor>
#include <QWidget>

namespace ktr {

class Lamp : public QWidget {
  Q_OBJECT
 public:
  explicit Lamp(QWidget* parent = nullptr);
  void setColor(const QColor& colour);
  QColor color() const { return colour_; }
  QSize sizeHint() const override { return {18, 18}; }
  QSize minimumSizeHint() const override { return {14, 14}; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QColor colour_{211, 211, 211};
};

}  // namespace ktr
