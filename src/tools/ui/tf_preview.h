#pragma once
// The diagnostic preview panel: input, output and status lamps, the CPU load
// gauge and the first axis's values from the live status, and toggle buttons
// that force inputs and outputs through the controller's simulation requests.
// The refresh runs from creation to exit, whether the window is shown or not.

#include <QDialog>
#include <functional>
#include <memory>

#include "tools/preview_panel.h"

namespace Ui {
class TFPreview;
}

namespace ktr {

class Lamp;

class TFPreview : public QDialog {
  Q_OBJECT
 public:
  TFPreview(TimerFactory& timers, DeviceState& state, LinkSender& link,
            std::function<PreviewPanel::Settings()> settings, QWidget* parent = nullptr);
  ~TFPreview() override;

  Ui::TFPreview& ui() { return *ui_; }
  PreviewPanel& panel() { return *panel_; }

  // Shows the window, or brings it to the front when it is open already.
  void Open();

 protected:
  void changeEvent(QEvent* event) override;

 private:
  void Render(const PreviewView& view);

  std::unique_ptr<Ui::TFPreview> ui_;
  std::unique_ptr<PreviewPanel> panel_;
};

}  // namespace ktr
