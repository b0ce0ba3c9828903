/*
 * A window that compares two configurations chosen in the A and B lists, whose item order is that
 * of ConfigPages::Source. Compare asks the shared ConfigPages for each side's config and label,
 * keeps the DiffConfigs result in shown_ and rebuilds the tree through ShowList. TakeTicked gives
 * the ticked differences back to ConfigPages, matching rows to shown_ by index. A language change
 * rebuilds the texts and rows and keeps the ticks.
 */
#include "params/ui/config_compare_window.h"

#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "params/ui/config_page_widget.h"
#include "params/ui/config_pages.h"
#include "util/language.h"
#include "util/ui/language_text.h"

namespace ktr {

namespace {

// Each text holds Polish and English, and QTr picks the current language.
constexpr BiText kCaption{"Porównanie konfiguracji", "Configuration comparison"};
// The combo index is cast straight to ConfigPages::Source, so this order must match that enum.
constexpr BiText kSources[] = {{"Sterownik", "Controller"},
                               {"Plik ustawień…", "Settings file…"},
                               {"Ustawienia fabryczne", "Factory defaults"},
                               {"Strony (jak edytowane)", "Pages (as edited)"}};
constexpr BiText kCompare{"Porównaj", "Compare"};
constexpr BiText kTake{"Weź zaznaczone wartości B na strony", "Take the ticked B values onto the pages"};
constexpr BiText kClose{"Zamknij", "Close"};
constexpr BiText kParameter{"Parametr", "Parameter"};
constexpr BiText kEqual{"Konfiguracje są zgodne.", "The configurations are equal."};

}  // namespace

ConfigCompareWindow::ConfigCompareWindow(ConfigPages& pages, QWidget* parent)
    : QWidget(parent, Qt::Window), pages_(pages) {
  setObjectName(QStringLiteral("ConfigCompareWindow"));
  auto* layout = new QVBoxLayout(this);
  auto* sides = new QHBoxLayout;
  a_ = new QComboBox(this);
  b_ = new QComboBox(this);
  a_->setObjectName(QStringLiteral("Cb_SideA"));
  b_->setObjectName(QStringLiteral("Cb_SideB"));
  // The items start empty. Retranslate sets their texts, so a language change rewrites them in
  // place.
  for (std::size_t i = 0; i < std::size(kSources); ++i) {
    a_->addItem(QString());
    b_->addItem(QString());
  }
  // By default A is the pages as edited and B is the controller.
  a_->setCurrentIndex(int(ConfigPages::Source::Pages));
  b_->setCurrentIndex(int(ConfigPages::Source::Controller));
  compare_ = new QPushButton(this);
  compare_->setObjectName(QStringLiteral("Btn_Compare"));
  sides->addWidget(new QLabel(QStringLiteral("A:"), this));
  sides->addWidget(a_, 1);
  sides->addWidget(new QLabel(QStringLiteral("B:"), this));
  sides->addWidget(b_, 1);
  sides->addWidget(compare_);
  layout->addLayout(sides);

  list_ = new QTreeWidget(this);
  list_->setObjectName(QStringLiteral("List_Differences"));
  list_->setRootIsDecorated(false);
  list_->setAlternatingRowColors(true);
  list_->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
  list_->header()->setStretchLastSection(true);
  layout->addWidget(list_, 1);
  summary_ = new QLabel(this);
  summary_->setObjectName(QStringLiteral("Label_Summary"));
  layout->addWidget(summary_);

  auto* buttons = new QHBoxLayout;
  take_ = new QPushButton(this);
  take_->setObjectName(QStringLiteral("Btn_Take"));
  // Stays disabled until a comparison finds differences.
  take_->setEnabled(false);
  close_ = new QPushButton(this);
  buttons->addWidget(take_);
  buttons->addStretch(1);
  buttons->addWidget(close_);
  layout->addLayout(buttons);
  // Also calls ShowList, which sets the bare A/B headers while nothing has been compared yet.
  Retranslate();
  resize(720, 460);

  connect(compare_, &QPushButton::clicked, this, [this] { Compare(); });
  connect(take_, &QPushButton::clicked, this, [this] { TakeTicked(); });
  connect(close_, &QPushButton::clicked, this, &QWidget::close);
}

void ConfigCompareWindow::Retranslate() {
  setWindowTitle(QTr(kCaption));
  for (std::size_t i = 0; i < std::size(kSources); ++i) {
    a_->setItemText(int(i), QTr(kSources[i]));
    b_->setItemText(int(i), QTr(kSources[i]));
  }
  compare_->setText(QTr(kCompare));
  take_->setText(QTr(kTake));
  close_->setText(QTr(kClose));
  // Rebuilds the rows so names and values show in the new language. The ticks are kept.
  ShowList(true);
}

void ConfigCompareWindow::changeEvent(QEvent* event) {
  if (event->type() == QEvent::LanguageChange) Retranslate();
  QWidget::changeEvent(event);
}

// The list is cleared before the sources are asked. When a side yields nothing, the method returns
// with an empty list and compared_ false. The side's label is written through the pointer.
void ConfigCompareWindow::Compare() {
  shown_.clear();
  compared_ = false;
  ShowList(false);
  const auto a = pages_.SourceConfig(ConfigPages::Source(a_->currentIndex()), &labelA_);
  if (!a) return;
  const auto b = pages_.SourceConfig(ConfigPages::Source(b_->currentIndex()), &labelB_);
  if (!b) return;
  shown_ = DiffConfigs(*a, *b);
  compared_ = true;
  ShowList(false);
}

void ConfigCompareWindow::ShowList(bool keepTicks) {
  std::vector<bool> ticked;
  // Ticks are saved by row index before the clear. This is only valid because shown_ is unchanged
  // when keepTicks is set.
  for (int i = 0; keepTicks && i < list_->topLevelItemCount(); ++i)
    ticked.push_back(list_->topLevelItem(i)->checkState(0) == Qt::Checked);
  list_->clear();
  take_->setEnabled(false);
  if (!compared_) {
    list_->setHeaderLabels({QString(), QTr(kParameter), QStringLiteral("A"), QStringLiteral("B")});
    // Without a comparison there are no rows or summary, and the take button stays disabled.
    return summary_->clear();
  }
  list_->setHeaderLabels(
      {QString(), QTr(kParameter), QStringLiteral("A: ") + labelA_, QStringLiteral("B: ") + labelB_});
  for (std::size_t i = 0; i < shown_.size(); ++i) {
    const ConfigDifference& d = shown_[i];
    const ShownDifference s = ShowDifference(d, CurrentLanguage());
    auto* item = new QTreeWidgetItem(list_);
    // New rows start ticked. Only a row that existed before and was unticked stays unticked.
    item->setCheckState(0, i < ticked.size() && !ticked[i] ? Qt::Unchecked : Qt::Checked);
    item->setText(1, QString::fromStdString(s.name));
    item->setText(2, QString::fromStdString(s.a));
    item->setText(3, QString::fromStdString(s.b));
    item->setToolTip(1, QString::fromStdString(DifferenceLine(d)));
  }
  summary_->setText(shown_.empty() ? QTr(kEqual)
                                   : (CurrentLanguage() == Language::English ? QStringLiteral("Differences: %1")
                                                                             : QStringLiteral("Różnice: %1"))
                                         .arg(shown_.size()));
  // Taking is offered only when there are differences and B is not the pages themselves.
  take_->setEnabled(!shown_.empty() && ConfigPages::Source(b_->currentIndex()) != ConfigPages::Source::Pages);
}

void ConfigCompareWindow::TakeTicked() {
  std::vector<ConfigDifference> taken;
  // Row i matches shown_[i], so the loop stops at whichever of the two is shorter.
  for (int i = 0; i < list_->topLevelItemCount() && std::size_t(i) < shown_.size(); ++i)
    if (list_->topLevelItem(i)->checkState(0) == Qt::Checked) taken.push_back(shown_[std::size_t(i)]);
  if (taken.empty()) return;
  pages_.TakeOntoPages(taken);
  // The pages have changed: what is left to take.
  if (ConfigPages::Source(a_->currentIndex()) == ConfigPages::Source::Pages) Compare();
}

}  // namespace ktr
