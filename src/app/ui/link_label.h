#pragma once
// A label that behaves like a link: hand cursor and highlight colour while the
// pointer is over it, and a mouse release opens its target: with the opener
// the window gave it, else with the desktop's default handler.

#include <QLabel>
#include <QUrl>
#include <functional>

namespace ktr {

class LinkLabel : public QLabel {
  Q_OBJECT
 public:
  explicit LinkLabel(QWidget* parent = nullptr);
  void setTarget(const QUrl& url) { target_ = url; }
  QUrl target() const { return target_; }
  void setOpener(std::function<void(const QUrl&)> open) { opener_ = std::move(open); }

 Q_SIGNALS:
  void activated(const QUrl& url);

 protected:
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  QUrl target_;
  std::function<void(const QUrl&)> opener_;
};

}  // namespace ktr
