/*
 * Draws a MotionTrace as a foldable chart, with velocity on the left axis, position and encoder
 * sharing the right one, and watched values on an extra axis that appears only while some exist.
 * Refresh is the single drawing path. It first pulls the pause state and time window back from the
 * trace, which another chart may change, then redraws only when expanded and the trace version has
 * moved. Times are plotted in seconds before the newest visible sample, so the right edge is 0.
 * CSV export writes the visible samples through an injectable file chooser and error box.
 */
#include "protocol/ui/motion_chart.h"

#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLegend>
#include <QLineSeries>
#include <QPushButton>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>
#include <QValueAxis>
#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>

namespace ktr {

namespace {

// Selectable windows in seconds, stored as item data; index 1 (10 s) is the default.
constexpr int kWindows[] = {5, 10, 20, 30, 60};
constexpr int kChartHeight = 200;

// A running min and max of finite values; starting at +inf and -inf lets the first value set both.
// With nothing taken lo > hi, so Range falls back to PaddedRange(0, 0); taking 2 and 5 gives
// PaddedRange(2, 5).
struct Extent {
  double lo = std::numeric_limits<double>::infinity();
  double hi = -std::numeric_limits<double>::infinity();
  void Take(double v) {
    if (!std::isfinite(v)) return;
    lo = std::min(lo, v);
    hi = std::max(hi, v);
  }
  AxisRange Range() const { return lo <= hi ? PaddedRange(lo, hi) : PaddedRange(0, 0); }
};

}  // namespace

// Retranslate writes into the widgets Build creates, so it must come second.
MotionChart::MotionChart(MotionTrace& trace, QWidget* parent) : QWidget(parent), trace_(trace) {
  setObjectName(QStringLiteral("MotionChart"));
  Build();
  Retranslate();
}

void MotionChart::Build() {
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(2);

  auto* header = new QHBoxLayout();
  header->setSpacing(4);
  // Checked means expanded; expanded() reads this state back.
  toggle_ = new QToolButton(this);
  toggle_->setObjectName(QStringLiteral("Btn_ChartToggle"));
  toggle_->setCheckable(true);
  toggle_->setChecked(true);
  toggle_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  toggle_->setArrowType(Qt::DownArrow);
  toggle_->setAutoRaise(true);
  QFont bold = toggle_->font();
  bold.setBold(true);
  toggle_->setFont(bold);
  header->addWidget(toggle_);
  staleLabel_ = new QLabel(this);
  staleLabel_->setObjectName(QStringLiteral("Label_ChartStale"));
  staleLabel_->setStyleSheet(QStringLiteral("color: rgb(128, 128, 128); font-style: italic;"));
  staleLabel_->hide();
  header->addWidget(staleLabel_);
  header->addStretch(1);

  window_ = new QComboBox(this);
  window_->setObjectName(QStringLiteral("Cb_ChartWindow"));
  // Item texts stay empty here and are filled in by Retranslate.
  for (int s : kWindows) window_->addItem(QString(), s);
  // Set before the signal below is connected, so no refresh fires; the trace receives this window
  // at the end of Build.
  window_->setCurrentIndex(1);
  header->addWidget(window_);
  pause_ = new QPushButton(this);
  pause_->setObjectName(QStringLiteral("Btn_ChartPause"));
  pause_->setCheckable(true);
  header->addWidget(pause_);
  export_ = new QPushButton(this);
  export_->setObjectName(QStringLiteral("Btn_ChartExport"));
  header->addWidget(export_);
  outer->addLayout(header);

  body_ = new QWidget(this);
  auto* bodyLayout = new QVBoxLayout(body_);
  bodyLayout->setContentsMargins(0, 0, 0, 0);

  chart_ = new QChart();
  chart_->setMargins(QMargins(2, 2, 2, 2));
  chart_->setBackgroundRoundness(0);
  chart_->legend()->setAlignment(Qt::AlignTop);
  QFont small = font();
  // One point smaller than the widget font but never below 6, so 9 pt becomes 8 pt.
  small.setPointSizeF(std::max(6.0, small.pointSizeF() - 1));
  chart_->legend()->setFont(small);
  chart_->setAnimationOptions(QChart::NoAnimation);

  velocity_ = new QLineSeries(chart_);
  position_ = new QLineSeries(chart_);
  encoder_ = new QLineSeries(chart_);
  velocity_->setPen(QPen(QColor(0, 102, 153), 2));
  position_->setPen(QPen(QColor(214, 120, 0), 2));
  encoder_->setPen(QPen(QColor(60, 160, 60), 1.5, Qt::DashLine));
  // OpenGL drawing is not available on every desktop (nor under Xvfb).
  for (QLineSeries* s : {velocity_, position_, encoder_}) {
    s->setUseOpenGL(false);
    chart_->addSeries(s);
  }

  // Ticks anchored at 0 fall on whole multiples of the interval, counted back from the newest
  // sample.
  timeAxis_ = new QValueAxis(chart_);
  timeAxis_->setLabelFormat(QStringLiteral("%.0f s"));
  timeAxis_->setTickType(QValueAxis::TicksDynamic);
  timeAxis_->setTickAnchor(0);
  // Position and encoder share the right axis, so Refresh takes its range over both.
  velocityAxis_ = new QValueAxis(chart_);
  positionAxis_ = new QValueAxis(chart_);
  for (QValueAxis* a : {timeAxis_, velocityAxis_, positionAxis_}) {
    a->setLabelsFont(small);
    a->setTitleFont(small);
  }
  velocityAxis_->setLabelsColor(QColor(0, 102, 153));
  velocityAxis_->setLabelFormat(QStringLiteral("%.6g"));
  positionAxis_->setLabelFormat(QStringLiteral("%.6g"));
  positionAxis_->setLabelsColor(QColor(170, 95, 0));
  chart_->addAxis(timeAxis_, Qt::AlignBottom);
  chart_->addAxis(velocityAxis_, Qt::AlignLeft);
  chart_->addAxis(positionAxis_, Qt::AlignRight);
  // Watched values have units of their own: an axis of their own, shown
  // only while there are some.
  watchAxis_ = new QValueAxis(chart_);
  watchAxis_->setLabelsFont(small);
  watchAxis_->setLabelFormat(QStringLiteral("%.6g"));
  watchAxis_->setLabelsColor(QColor(90, 90, 90));
  watchAxis_->setVisible(false);
  chart_->addAxis(watchAxis_, Qt::AlignRight);
  velocity_->attachAxis(timeAxis_);
  velocity_->attachAxis(velocityAxis_);
  for (QLineSeries* s : {position_, encoder_}) {
    s->attachAxis(timeAxis_);
    s->attachAxis(positionAxis_);
  }

  view_ = new QChartView(chart_, body_);
  view_->setObjectName(QStringLiteral("ChartView_Motion"));
  view_->setRenderHint(QPainter::Antialiasing);
  view_->setMinimumHeight(kChartHeight);
  bodyLayout->addWidget(view_);
  outer->addWidget(body_, 1);

  // A toggle drives SetExpanded, which finds the button already in the new state and leaves it as
  // it is.
  connect(toggle_, &QToolButton::toggled, this, [this](bool on) { SetExpanded(on); });
  // Changes the window of the shared trace, then redraws.
  connect(window_, qOverload<int>(&QComboBox::currentIndexChanged), this, [this](int i) {
    trace_.SetWindowSeconds(window_->itemData(i).toInt());
    Refresh();
  });
  connect(pause_, &QPushButton::clicked, this, [this] { PauseClicked(); });
  connect(export_, &QPushButton::clicked, this, [this] { ExportClicked(); });

  trace_.SetWindowSeconds(window_->currentData().toInt());
}

void MotionChart::Retranslate() {
  toggle_->setText(tr("Wykres ruchu"));
  toggle_->setToolTip(tr("Pokaż lub ukryj wykres prędkości i pozycji"));
  for (int i = 0; i < window_->count(); ++i) window_->setItemText(i, tr("%1 s").arg(kWindows[i]));
  window_->setToolTip(tr("Zakres czasu pokazany na wykresie"));
  // The button text follows the trace state, so this runs again after every pause or resume.
  pause_->setText(trace_.paused() ? tr("Wznów") : tr("Pauza"));
  pause_->setToolTip(tr("Zatrzymuje obraz wykresu; pomiar trwa dalej"));
  staleLabel_->setText(tr("brak połączenia — dane nieaktualne"));
  export_->setText(tr("Eksport CSV…"));
  export_->setToolTip(tr("Zapisuje pokazane próbki do pliku CSV"));
  // Series names carry the unit, which is why SetUnit calls Retranslate.
  velocity_->setName(tr("Prędkość [%1/s]").arg(unit_));
  position_->setName(tr("Pozycja [%1]").arg(unit_));
  encoder_->setName(tr("Enkoder [%1]").arg(unit_));
}

void MotionChart::changeEvent(QEvent* event) {
  if (event->type() == QEvent::LanguageChange) Retranslate();
  QWidget::changeEvent(event);
}

void MotionChart::SetUnit(const QString& unit) {
  if (unit == unit_) return;
  unit_ = unit;
  Retranslate();
}

// setChecked is used only when the button disagrees; the toggled signal it emits re-enters here
// with the same value.
void MotionChart::SetExpanded(bool expanded) {
  if (toggle_->isChecked() != expanded) toggle_->setChecked(expanded);
  toggle_->setArrowType(expanded ? Qt::DownArrow : Qt::RightArrow);
  body_->setVisible(expanded);
  window_->setEnabled(expanded);
  // Folded, the chart gives its height back to the page.
  setSizePolicy(QSizePolicy::Preferred, expanded ? QSizePolicy::Expanding : QSizePolicy::Fixed);
  // Refresh draws nothing while folded, so unfolding draws whatever arrived in the meantime.
  if (expanded) Refresh();
}

// Without the toggle the chart could not be unfolded again, so hiding the toggle forces the chart
// open.
void MotionChart::SetFoldable(bool foldable) {
  toggle_->setVisible(foldable);
  if (!foldable) SetExpanded(true);
}

// Fades every line, watched ones included, to 30% opacity and greys the background; the early
// return keeps repeated calls from the display tick cheap.
void MotionChart::SetStale(bool stale) {
  if (stale == stale_) return;
  stale_ = stale;
  staleLabel_->setVisible(stale);
  for (QLineSeries* s : {velocity_, position_, encoder_}) s->setOpacity(stale ? 0.3 : 1.0);
  for (auto& [name, s] : watchSeries_) s->setOpacity(stale ? 0.3 : 1.0);
  chart_->setBackgroundBrush(stale ? QColor(235, 235, 235) : QColor(Qt::white));
}

bool MotionChart::expanded() const { return toggle_->isChecked(); }

// The click has already flipped the check state, and Retranslate switches the button between Pauza
// and Wznów.
void MotionChart::PauseClicked() {
  if (pause_->isChecked())
    trace_.Pause();
  else
    trace_.Resume();
  Retranslate();
  Refresh();
}

QColor MotionChart::WatchTraceColour(int slot) {
  // Apart from the motion lines' blue, orange and green.
  static const QColor kColours[] = {QColor(200, 30, 60),  QColor(120, 60, 170),  QColor(0, 150, 150),
                                    QColor(150, 110, 40), QColor(220, 60, 200),  QColor(90, 90, 90),
                                    QColor(30, 60, 200),  QColor(140, 160, 0),   QColor(230, 90, 90),
                                    QColor(0, 90, 60),    QColor(170, 120, 200), QColor(40, 40, 40)};
  constexpr int n = int(std::size(kColours));
  // The double modulo maps any slot, negative ones included, onto the 12 colours: slot 13 gives
  // index 1 and slot -1 gives index 11.
  return kColours[((slot % n) + n) % n];
}

const QLineSeries* MotionChart::watchSeries(const std::string& name) const {
  for (const auto& [n, s] : watchSeries_)
    if (n == name) return s;
  return nullptr;
}

// Makes the drawn watch lines match the trace's names. Lines whose name is gone are removed from
// the chart and deleted. Each new name gets a line in its slot's colour, faded if stale, attached
// to the time and watch axes.
void MotionChart::SyncWatchSeries() {
  const std::vector<std::string> names = trace_.WatchTraceNames();
  for (auto it = watchSeries_.begin(); it != watchSeries_.end();) {
    if (std::find(names.begin(), names.end(), it->first) == names.end()) {
      chart_->removeSeries(it->second);
      delete it->second;
      it = watchSeries_.erase(it);
    } else {
      ++it;
    }
  }
  for (const std::string& name : names) {
    if (watchSeries(name)) continue;
    auto* s = new QLineSeries(chart_);
    s->setName(QString::fromStdString(name));
    s->setPen(QPen(WatchTraceColour(trace_.WatchTraceSlot(name)), 1.5));
    s->setUseOpenGL(false);
    s->setOpacity(stale_ ? 0.3 : 1.0);
    chart_->addSeries(s);
    s->attachAxis(timeAxis_);
    s->attachAxis(watchAxis_);
    watchSeries_.emplace_back(name, s);
  }
  watchAxis_->setVisible(!watchSeries_.empty());
  // One watched line owns the axis: its colour tells which line it scales.
  watchAxis_->setLabelsColor(watchSeries_.size() == 1 ? watchSeries_.front().second->pen().color()
                                                      : QColor(90, 90, 90));
}

// Counts only the three motion lines, not the watched ones.
int MotionChart::drawnPoints() const { return int(velocity_->count() + position_->count() + encoder_->count()); }

void MotionChart::Refresh() {
  // Another chart on the same trace may have paused it or changed its window.
  if (pause_->isChecked() != trace_.paused()) {
    pause_->setChecked(trace_.paused());
    Retranslate();
  }
  if (window_->currentData().toInt() != trace_.windowSeconds()) {
    // Blocked so that the index change does not call SetWindowSeconds and Refresh again through
    // the index signal.
    const QSignalBlocker quiet(window_);
    window_->setCurrentIndex(window_->findData(trace_.windowSeconds()));
  }
  // Nothing is redrawn while folded or while the trace is unchanged since the last drawing.
  if (!expanded() || trace_.version() == drawnVersion_) return;
  drawnVersion_ = trace_.version();
  const std::vector<MotionSample> samples = trace_.Visible();
  QList<QPointF> v, p, e;
  v.reserve(qsizetype(samples.size()));
  p.reserve(qsizetype(samples.size()));
  e.reserve(qsizetype(samples.size()));
  Extent vx, px, wx;
  const std::int64_t newest = trace_.VisibleEndUs();
  for (const MotionSample& s : samples) {
    // A sample 2,500,000 µs older than the newest lands at -2.5 s.
    const double t = double(s.timeUs - newest) / 1e6;
    // A value that is not a number would break the line's drawing.
    if (std::isfinite(s.velocity)) v.append(QPointF(t, s.velocity));
    if (std::isfinite(s.position)) p.append(QPointF(t, s.position));
    if (std::isfinite(s.encoderPosition)) e.append(QPointF(t, s.encoderPosition));
    // Extent skips non-finite values itself; the encoder widens the position range because both
    // lines share that axis.
    vx.Take(s.velocity);
    px.Take(s.position);
    px.Take(s.encoderPosition);
  }
  velocity_->replace(v);
  position_->replace(p);
  encoder_->replace(e);
  // The watch lines must exist before their points are replaced below.
  SyncWatchSeries();
  for (const WatchSeries& w : trace_.VisibleWatches()) {
    QList<QPointF> points;
    points.reserve(qsizetype(w.samples.size()));
    for (const WatchSample& s : w.samples) {
      if (!std::isfinite(s.value)) continue;
      points.append(QPointF(double(s.timeUs - newest) / 1e6, s.value));
      wx.Take(s.value);
    }
    // Points go to the line of the same name; a name without a line is dropped.
    for (auto& [name, series] : watchSeries_)
      if (name == w.name) series->replace(points);
  }
  // The axis spans the whole window even with fewer samples, and the interval gives five steps: 2
  // s for a 10 s window.
  timeAxis_->setRange(-trace_.windowSeconds(), 0);
  timeAxis_->setTickInterval(trace_.windowSeconds() / 5.0);
  const AxisRange vr = vx.Range();
  const AxisRange pr = px.Range();
  velocityAxis_->setRange(vr.min, vr.max);
  positionAxis_->setRange(pr.min, pr.max);
  const AxisRange wr = wx.Range();
  watchAxis_->setRange(wr.min, wr.max);
  // Round tick values read at a glance.
  velocityAxis_->applyNiceNumbers();
  positionAxis_->applyNiceNumbers();
  watchAxis_->applyNiceNumbers();
}

void MotionChart::ExportClicked() {
  // Starts in the folder of the last export, or in the home folder the first time.
  const QString folder = lastFolder_.isEmpty() ? QDir::homePath() : lastFolder_;
  const QString suggested = QDir(folder).filePath(QStringLiteral("ruch.csv"));
  QString path;
  // chooseFile_ replaces the dialog when it is set; an empty path means the user cancelled.
  if (chooseFile_) {
    path = chooseFile_(suggested);
  } else {
    path = QFileDialog::getSaveFileName(this, tr("Eksport wykresu do pliku CSV"), suggested,
                                        tr("Pliki CSV (*.csv);;Wszystkie pliki (*)"));
  }
  if (path.isEmpty()) return;
  // A name typed without an extension gets the one the filter promised.
  if (QFileInfo(path).suffix().isEmpty()) path += QStringLiteral(".csv");
  // The folder is remembered even if writing the file then fails.
  lastFolder_ = QFileInfo(path).absolutePath();
  ExportCsv(path);
}

bool MotionChart::ExportCsv(const QString& path) {
  // Writes exactly what the chart shows: the visible samples and watched values, together with the
  // unit. The error box is optional, and the return value reports success either way.
  const std::optional<std::string> error =
      SaveMotionTraceCsv(path.toStdString(), trace_.Visible(), unit_.toStdString(), trace_.VisibleWatches());
  if (error && showError_) showError_(QString::fromStdString(*error), tr("Eksport wykresu"));
  return !error;
}

}  // namespace ktr
