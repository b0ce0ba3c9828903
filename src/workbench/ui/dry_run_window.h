#pragma once
// The dry run's window: the program's trajectory on the virtual controller
// (position, velocity, outputs and the watched values, on the chart the
// main window uses) and its measures beside the last run on the controller.

#include <QWidget>
#include <optional>
#include <string>
#include <vector>

#include "protocol/motion_trace.h"
#include "workbench/dry_run.h"

class QLabel;

namespace ktr {

class MotionChart;

class DryRunWindow : public QWidget {
  Q_OBJECT
 public:
  explicit DryRunWindow(QWidget* parent = nullptr);

  MotionTrace& trace() { return trace_; }
  // After a run into trace(): the chart redrawn, the result shown and, with
  // the measures of the last run on the controller, both runs compared.
  void ShowRun(const DryRunResult& result, const std::optional<RunMeasures>& real);

  QLabel* summary() const { return summary_; }
  MotionChart* chart() const { return chart_; }

 protected:
  void changeEvent(QEvent* event) override;

 private:
  // The caption and the result in the language shown.
  void Retranslate();

  MotionTrace trace_;
  MotionChart* chart_;
  QLabel* summary_;
  std::optional<DryRunResult> result_;
  std::optional<RunMeasures> real_;
};

}  // namespace ktr
