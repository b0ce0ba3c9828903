#pragma once
// HintsPanel: the hints panel beside the program editor (Panel_Commands):
// the commands, registers, variables and labels on four pages, the help text
// of the chosen entry, and the watch panel the run control fills. It shows
// what it is given; the editor says which variables and labels there are.

#include <QWidget>
#include <memory>
#include <string>
#include <vector>

class QGroupBox;
class QListWidget;
class QSpinBox;
class QTableWidget;

namespace ktr {

class Ui_HintsPanel;

class HintsPanel : public QWidget {
  Q_OBJECT
 public:
  enum Page { kCommandsPage = 0, kRegistersPage = 1, kVariablesPage = 2, kLabelsPage = 3 };
  // The watch rows the grid always has room for.
  static constexpr int kWatchRowsShown = 6;

  explicit HintsPanel(QWidget* parent = nullptr);
  ~HintsPanel() override;

  // The commands and registers of the language; the variables emptied.
  void FillLists();
  void ShowVariables(const std::vector<std::string>& utf8);
  void ShowLabels(const std::vector<std::string>& utf8);
  // The help text of a command (" DELAY") or a register ("VMAX").
  void ShowCommandHelp(const QString& item);
  void ShowRegisterHelp(const QString& item);
  void ClearHelp();
  // The help text where the watch panel stood.
  void ShowHelpInsteadOfWatch();
  int currentPage() const;
  // The panel's width during the slide; in a narrow strip the lists hide.
  void SetSlideWidth(int width);

  QGroupBox* watchPanel() const;
  QTableWidget* watchGrid() const;
  QSpinBox* watchDecimals() const;
  QListWidget* registers() const;
  QListWidget* variables() const;

 Q_SIGNALS:
  void helpRequested();
  void pageShown(int page);
  void labelChosen(const QString& name);

 protected:
  void changeEvent(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void ShowHelpLines(const std::vector<std::string>& lines);

  std::unique_ptr<Ui_HintsPanel> ui_;
};

}  // namespace ktr
