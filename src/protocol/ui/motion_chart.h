#pragma once
// The motion chart of the manual page: actual velocity, position and encoder
// position over the last seconds, so a user tuning ramps sees the motion
// profile. A header row folds the chart away, picks the time window, pauses
// the picture and exports what it shows as CSV. The data live in a
// MotionTrace; this widget only draws them.

#include <QString>
#include <QWidget>
#include <cstdint>
#include <functional>

#include "protocol/motion_trace.h"

class QChart;
class QChartView;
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

 protected:
  void changeEvent(QEvent* event) override;

 private:
  void Build();
  void Retranslate();
  void ExportClicked();
  void PauseClicked();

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
};

}  // namespace ktr
