#pragma once
// The manual-control page of the main window, a widget with its own form:
// paints the live display model every display tick and turns the page's
// buttons into manual-control requests. The rules live in StatusDisplay and
// ManualControl.

#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "link/link_api.h"
#include "protocol/manual_control.h"
#include "protocol/motion_trace.h"
#include "protocol/rgb.h"
#include "protocol/status_display.h"
#include "util/dialogs.h"

namespace Ui {
class ManualPage;
}

namespace ktr {

class MotionChart;

class ManualPage : public QWidget {
  Q_OBJECT
 public:
  // The validator's warnings and the chart's export errors go to dialogs.
  ManualPage(LinkSender& link, Dialogs& dialogs, QWidget* parent = nullptr);
  ~ManualPage() override;

  Ui::ManualPage& ui() { return *ui_; }

  // The unit chosen on the configuration page, empty before there is one;
  // the set-value rows and the chart follow it.
  void SetUnitSource(std::function<std::string()> unit);
  // The unit labels of the drive state and the motion parameters.
  void ShowUnitLabels(const std::string& unit);
  // The input row of a model: its labels, and only the inputs it has. A
  // model the page does not know leaves the row as it is.
  void ShowInputsOf(const std::string& model);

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
  void changeEvent(QEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  void Wire();
  void AddPageExtras();
  // Unit label and picture of both set-value rows for their list entries.
  void RefreshSetValueRows();
  void RefreshTexts();
  // The configured unit, "j" before there is one.
  QString Unit() const;
  void SetValueClicked(int row);
  void MotionParamsClicked();

  std::unique_ptr<Ui::ManualPage> ui_;
  ManualControl control_;
  Dialogs& dialogs_;
  MotionTrace trace_;
  MotionChart* chart_ = nullptr;
  QString unit_;
  std::function<std::string()> unitSource_;
  // The unit the labels were last given, re-applied after a language switch.
  std::optional<std::string> labelUnit_;
};

// Background (and text) colour of a field or panel, set only when it changes
// because style sheets are costly to re-apply 20 times a second.
void SetBackground(QWidget* widget, Rgb colour, Rgb text = Rgb{0, 0, 0});

// What a value field shows, on light grey, once its value is no longer the
// controller's (no connection).
inline constexpr const char* kStaleText = "—";

}  // namespace ktr
