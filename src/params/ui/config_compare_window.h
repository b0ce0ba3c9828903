#pragma once
// "Porównaj konfiguracje": any two of the controller, a settings file, the
// factory defaults and the pages as edited, side by side. Only the rows that
// differ are listed, by parameter name with the values as the pages show
// them; the ticked rows' B values can be taken onto the pages (nothing is
// sent: the pages' own "Zapisz" writes them, and says what changes).

#include <QString>
#include <QWidget>
#include <vector>

#include "params/config_diff.h"

class QComboBox;
class QLabel;
class QPushButton;
class QTreeWidget;

namespace ktr {

class ConfigPages;

class ConfigCompareWindow : public QWidget {
  Q_OBJECT
 public:
  ConfigCompareWindow(ConfigPages& pages, QWidget* parent = nullptr);

  // Fills the list from the two chosen sides.
  void Compare();
  // Takes the ticked rows onto the pages.
  void TakeTicked();

  QComboBox* sideA() const { return a_; }
  QComboBox* sideB() const { return b_; }
  QTreeWidget* list() const { return list_; }
  QLabel* summary() const { return summary_; }

 protected:
  void changeEvent(QEvent* event) override;

 private:
  void Retranslate();
  // The differences compared last, in the language shown; with keepTicks the
  // rows keep their ticks.
  void ShowList(bool keepTicks);

  ConfigPages& pages_;
  QComboBox* a_;
  QComboBox* b_;
  QPushButton* compare_;
  QTreeWidget* list_;
  QLabel* summary_;
  QPushButton* take_;
  QPushButton* close_;
  std::vector<ConfigDifference> shown_;
  bool compared_ = false;
  QString labelA_, labelB_;
};

}  // namespace ktr
