#pragma once
// The motion chart of the manual page: actual velocity, position and encoder
// position over the last seconds, so a user tuning ramps sees the motion
// profile, with the watched values the program editor added to it on their
// own axis. A header row folds the chart away, picks the time window, pauses
// the picture and exports what it shows as CSV. The data live in a
// MotionTrace; this widget only draws them.

#include <QString>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "protocol/motion_trace.h"

class QChart;
class QChartView;
class QColor;
class QComboBox;
class QLabel;
class QLineSeries;
class QPushButton;
class QToolButton;
class QValueAxis;

namespace ktr {

class MotionChart : public QWidget {
  Q_OBJECT
 public:
  // Where to save an export; an empty text cancels.
  using FileChooser = std::function<QString(const QString& suggestedPath)>;
  // Shows an error (text, caption).
  using ErrorBox = std::function<void(const QString& text, const QString& caption)>;

  explicit MotionChart(MotionTrace& trace, QWidget* parent = nullptr);

  // The motion unit of the axis titles and the CSV header ("imp", "mm" ...).
  void SetUnit(const QString& unit);
  // Redraws when the trace changed since the last drawing and the chart is
  // unfolded.
  void Refresh();

  void SetExpanded(bool expanded);
  // Without its fold button (a chart in a window of its own, whose title
  // names it).
  void SetFoldable(bool foldable);
  bool expanded() const;
  // Without a connection the lines are faded and the header says so: what
  // the chart shows is no longer the drive's motion.
  void SetStale(bool stale);
  bool stale() const { return stale_; }

  void SetFileChooser(FileChooser choose) { chooseFile_ = std::move(choose); }
  void SetErrorBox(ErrorBox show) { showError_ = std::move(show); }
  // Writes the shown samples to path in one step (the old file stays whole
  // if writing fails); false after showing the error.
  bool ExportCsv(const QString& path);

  // Points of the three lines as drawn last (tests, screenshots).
  int drawnPoints() const;
  // The line of a watch trace as drawn last, nullptr when none is drawn.
  const QLineSeries* watchSeries(const std::string& name) const;

  // The colour of a watch trace's line, by its slot (MotionTrace::WatchTraceSlot).
  static QColor WatchTraceColour(int slot);

 protected:
  void changeEvent(QEvent* event) override;

 private:
  void Build();
  void Retranslate();
  void ExportClicked();
  void PauseClicked();
  // One line per watch trace, made and removed as the trace's names change.
  void SyncWatchSeries();

  MotionTrace& trace_;
  QString unit_ = QStringLiteral("j");
  std::uint64_t drawnVersion_ = ~std::uint64_t{0};
  QString lastFolder_;
  FileChooser chooseFile_;
  ErrorBox showError_;

  bool stale_ = false;
  QLabel* staleLabel_ = nullptr;
  QToolButton* toggle_ = nullptr;
  QComboBox* window_ = nullptr;
  QPushButton* pause_ = nullptr;
  QPushButton* export_ = nullptr;
  QWidget* body_ = nullptr;
  QChart* chart_ = nullptr;
  QChartView* view_ = nullptr;
  QLineSeries* velocity_ = nullptr;
  QLineSeries* position_ = nullptr;
  QLineSeries* encoder_ = nullptr;
  QValueAxis* timeAxis_ = nullptr;
  QValueAxis* velocityAxis_ = nullptr;
  QValueAxis* positionAxis_ = nullptr;
  QValueAxis* watchAxis_ = nullptr;
  std::vector<std::pair<std::string, QLineSeries*>> watchSeries_;
};

}  // namespace ktr
