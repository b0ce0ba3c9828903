#pragma once
// The program-settings dialog: the number of decimals of live values.

#include <QDialog>
#include <functional>

namespace Ui {
class TFSettings;
}

namespace ktr {

class AppConfig;

class TFSettings : public QDialog {
  Q_OBJECT
 public:
  // onDecimals receives the confirmed number of decimals (DisplayDecimals).
  TFSettings(AppConfig& config, std::function<void(int)> onDecimals, QWidget* parent = nullptr);
  ~TFSettings() override;

  Ui::TFSettings& ui() { return *ui_; }

 protected:
  void showEvent(QShowEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void BtnOKClick();

  std::unique_ptr<Ui::TFSettings> ui_;
  AppConfig& config_;
  std::function<void(int)> onDecimals_;
};

}  // namespace ktr
