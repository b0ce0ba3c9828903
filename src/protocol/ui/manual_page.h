#pragma once
// The manual-control page of the main window: paints the live display model
// every display tick and turns the page's buttons into manual-control
// requests. The rules live in StatusDisplay and ManualControl.

#include <QObject>
#include <QString>
#include <functional>
#include <string>

#include "link/link_api.h"
#include "protocol/manual_control.h"
#include "protocol/motion_trace.h"
#include "protocol/rgb.h"
#include "protocol/status_display.h"

namespace Ui {
class TFMain;
}
class QWidget;

namespace ktr {

class MotionChart;

class ManualPage : public QObject {
  Q_OBJECT
 public:
  // warn shows the validator's warning box (text, caption).
  ManualPage(Ui::TFMain& ui, LinkSender& link, std::function<void(const std::string&, const std::string&)> warn,
             QObject* parent = nullptr);

  // Paints the fields the view holds (the view keeps the values a tick did
  // not touch, so painting all of it is right).
  void Render(const LiveDisplayView& view);

  void SetSpeedBackground(Rgb colour);
  void MarkVelocityExceeded();
  ManualControl& control() { return control_; }
  // The motion history the chart below the controls draws; the workbench
  // feeds it with the status replies.
  MotionTrace& trace() { return trace_; }
  MotionChart& chart() { return *chart_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Wire();
  void AddPageExtras();
  // Unit label and picture of both set-value rows for their list entries.
  void RefreshSetValueRows();
  void RefreshTexts();
  // The selected entry of the configuration page's unit list, "j" before
  // there is one.
  QString Unit() const;
  void SetValueClicked(int row);
  void MotionParamsClicked();

  Ui::TFMain& ui_;
  ManualControl control_;
  std::function<void(const std::string&, const std::string&)> warn_;
  MotionTrace trace_;
  MotionChart* chart_ = nullptr;
  QString unit_;
};

// Background (and text) colour of a field or panel, set only when it changes
// because style sheets are costly to re-apply 20 times a second.
void SetBackground(QWidget* widget, Rgb colour, Rgb text = Rgb{0, 0, 0});

// What a value field shows, on light grey, once its value is no longer the
// controller's (no connection).
inline constexpr const char* kStaleText = "—";

}  // namespace ktr
