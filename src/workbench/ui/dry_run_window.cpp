/*
 * Shows one dry run: the chart draws trace_, which the caller fills through trace() before calling
 * ShowRun. ShowRun keeps the result and the optional real-run measures, and Retranslate builds the
 * summary from them, so a language change rewrites the summary as well.
 */
#include "workbench/ui/dry_run_window.h"

#include <QEvent>
#include <QLabel>
#include <QVBoxLayout>

#include "protocol/ui/motion_chart.h"
#include "util/language.h"
#include "util/ui/language_text.h"

namespace ktr {

namespace {

constexpr BiText kCaption{"Próbny przebieg (wirtualny sterownik)", "Dry run (virtual controller)"};

}  // namespace

// Qt::Window makes it a top-level window even though it has a parent.
DryRunWindow::DryRunWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
  setObjectName(QStringLiteral("DryRunWindow"));
  setWindowTitle(QTr(kCaption));
  auto* layout = new QVBoxLayout(this);
  // trace_ is a member built before this body runs, so the chart can hold it.
  chart_ = new MotionChart(trace_, this);
  // The whole run is in view: the longest window the chart offers (the
  // chart takes its own choice when it is made).
  trace_.SetWindowSeconds(MotionTrace::kMaxWindowSeconds);
  chart_->SetFoldable(false);
  layout->addWidget(chart_, 1);
  summary_ = new QLabel(this);
  summary_->setObjectName(QStringLiteral("Label_DryRun"));
  summary_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  layout->addWidget(summary_);
  resize(760, 520);
}

void DryRunWindow::ShowRun(const DryRunResult& result, const std::optional<RunMeasures>& real) {
  // Both values are stored before Retranslate, which reads them.
  result_ = result;
  real_ = real;
  Retranslate();
  chart_->Refresh();
  show();
  raise();
}

void DryRunWindow::changeEvent(QEvent* event) {
  if (event->type() == QEvent::LanguageChange) Retranslate();
  QWidget::changeEvent(event);
}

void DryRunWindow::Retranslate() {
  setWindowTitle(QTr(kCaption));
  // Before the first ShowRun, only the caption is set.
  if (!result_) return;
  const DryRunResult& result = *result_;
  const bool en = CurrentLanguage() == Language::English;
  QString text;
  if (!result.started)
    text = en ? QStringLiteral("The virtual controller did not start the program.")
              : QStringLiteral("Wirtualny sterownik nie uruchomił programu.");
  else if (result.finished)
    text = (en ? QStringLiteral("The program ended after %1 s.") : QStringLiteral("Program zakończył się po %1 s."))
               .arg(result.seconds, 0, 'f', 2);
  else
    text = (en ? QStringLiteral("The program was still running after %1 s; the run stopped there.")
               : QStringLiteral("Program działał jeszcze po %1 s; przebieg zatrzymano."))
               .arg(result.seconds, 0, 'f', 2);
  // Measures come from the part of the trace the chart shows, and each comparison line is
  // appended.
  if (real_)
    for (const std::string& line : CompareRuns(MeasureRun(trace_.Visible()), *real_, CurrentLanguage()))
      text += QStringLiteral("\n") + QString::fromStdString(line);
  summary_->setText(text);
}

}  // namespace ktr
