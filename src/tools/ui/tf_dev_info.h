#pragma once
// The device-information window: what the connected controller reported
// about itself (model, versions, driver limits, I/O counts, memory sizes),
// filled from the identification block each time the window opens.

#include <QDialog>
#include <functional>
#include <memory>

#include "tools/device_info.h"

namespace Ui {
class TFDevInfo;
}

namespace ktr {

class TFDevInfo : public QDialog {
  Q_OBJECT
 public:
  // state gives the identification last received; it is read at every showing.
  explicit TFDevInfo(std::function<const DeviceState&()> state, QWidget* parent = nullptr);
  ~TFDevInfo() override;

  Ui::TFDevInfo& ui() { return *ui_; }

  // Fills the labels from the current identification.
  void Fill();

 protected:
  void showEvent(QShowEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  std::unique_ptr<Ui::TFDevInfo> ui_;
  std::function<const DeviceState&()> state_;
};

}  // namespace ktr
