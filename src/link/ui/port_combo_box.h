#pragma once
// The port list of the connection window: refilled from the system each time
// it drops down, and editable so a device path the system does not list (a
// USB adapter's by-id link, a pseudo-terminal) can be typed in.

#include <QComboBox>

namespace ktr {

class PortComboBox : public QComboBox {
  Q_OBJECT
 public:
  explicit PortComboBox(QWidget* parent = nullptr) : QComboBox(parent) {}

  void showPopup() override {
    Q_EMIT aboutToShowPopup();
    QComboBox::showPopup();
  }

 Q_SIGNALS:
  void aboutToShowPopup();
};

}  // namespace ktr
