#pragma once
// The axis calculator dialog: picture buttons and fields that describe how
// the motor is built into the machine; OK computes the drive tab's scaling,
// unit, motor steps, encoder and homing settings and fills the drive tab.
// It sends nothing to the controller.

#include <QDialog>
#include <QPixmap>
#include <functional>
#include <memory>
#include <optional>

#include "tools/axis_calculator.h"

namespace Ui {
class TFAxisConfig;
}

class QToolButton;

namespace ktr {

class DriveTabTarget;

class TFAxisConfig : public QDialog {
  Q_OBJECT
 public:
  explicit TFAxisConfig(QWidget* parent = nullptr);
  ~TFAxisConfig() override;

  Ui::TFAxisConfig& ui() { return *ui_; }
  const AxisCalculator& model() const { return calculator_; }

  // The drive tab OK fills; nullptr: OK computes and closes without filling.
  void SetDriveTab(DriveTabTarget* target) { target_ = target; }
  // How an error is shown; a Qt error box unless replaced (tests record it).
  void SetErrorBox(std::function<void(const QString&)> box) { errorBox_ = std::move(box); }

  // Opens the dialog modally (without blocking the caller).
  void Open();
  // The result of the last OK, for whoever wants to look at it.
  const std::optional<AxisCalculatorResult>& lastResult() const { return lastResult_; }

  // A simple sketch of a homing mode's motion for Img_HomeMode.
  static QPixmap HomeModePicture(int mode);

 protected:
  void changeEvent(QEvent* event) override;

 private:
  void Render();
  void ShowHomeMode();
  void KeepOnScreen();
  void Ok();
  AxisCalculatorFields Fields() const;
  QToolButton* ButtonOf(AxisCalcButton button);

  std::unique_ptr<Ui::TFAxisConfig> ui_;
  AxisCalculator calculator_;
  DriveTabTarget* target_ = nullptr;
  std::function<void(const QString&)> errorBox_;
  std::optional<AxisCalculatorResult> lastResult_;
  bool homeModeChosen_ = false;  // until then the description reads "Opis:"
};

}  // namespace ktr
