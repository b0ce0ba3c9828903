#pragma once
// The dry run's window: the program's trajectory on the virtual controller
// (position, velocity, outputs and the watched values, on the chart the
// main window uses) and its measures beside the last run on the controller.

#include <QWidget>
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
  // After a run into trace(): the chart redrawn, the result and the
  // comparison lines shown.
  void ShowRun(const DryRunResult& result, const std::vector<std::string>& comparison);

  QLabel* summary() const { return summary_; }
  MotionChart* chart() const { return chart_; }

 private:
  MotionTrace trace_;
  MotionChart* chart_;
  QLabel* summary_;
};

}  // namespace ktr
