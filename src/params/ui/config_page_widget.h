#pragma once
// The configuration tabs "Napęd" and "Wejścia/komunikacja" as a widget: it
// copies the page model (ConfigPage) to and from its controls, keeps the
// ampere displays and the unit labels in step with the controls, and reports
// its buttons. What the buttons do lives in ConfigPages.

#include <QWidget>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "params/config_page.h"
#include "util/rgb.h"

namespace Ui {
class ConfigPageWidget;
}

class QLineEdit;

namespace ktr {

class ConfigPageWidget : public QWidget {
  Q_OBJECT
 public:
  explicit ConfigPageWidget(QWidget* parent = nullptr);
  ~ConfigPageWidget() override;

  Ui::ConfigPageWidget& ui() { return *ui_; }

  // The separator the fields are written with.
  void setDecimalSeparator(char sep) { separator_ = sep; }
  char decimalSeparator() const { return separator_; }
  // The controller's maximum current (units of 0.1 A); redisplays both currents.
  void setMaxCurrent(std::uint8_t deciAmps);

  // The model as the controls hold it. The start mode is not on these tabs:
  // the field keeps its default.
  ConfigPage Page() const;
  // Every control from the model, without running the controls' change
  // handlers (a shown reduced current above the current stays as it is).
  void ShowPage(const ConfigPage& page);

  // The unit texts u, u/s and u/s2 of the chosen motion unit.
  std::string unit() const;
  // The drive tab's labels with the chosen unit.
  void RefreshUnitLabels();

  // A model's step-division entries (entry 5 selected), input rows IN7..IN9
  // and analog input group. Returns false, changing nothing, for a name that
  // is none of the known models.
  bool AdaptToModel(const std::string& model);

  // The encoder test's verdict on the resolution field.
  void MarkEncoderResolution(Rgb colour);

 Q_SIGNALS:
  void unitChanged();
  // After the tabs were translated again (the main window's labels were too).
  void languageChanged();
  void readClicked();
  void saveDriveClicked();
  void saveIoClicked();
  void restoreFactoryClicked();
  void encoderTestClicked();
  void axisCalculatorClicked();

 protected:
  void changeEvent(QEvent* event) override;

 private:
  void FillLists();
  void SetToolTips();
  void Wire();
  void CurrentMoved();
  void RedCurrentMoved();
  QLineEdit* Edit(std::string_view control) const;

  std::unique_ptr<Ui::ConfigPageWidget> ui_;
  char separator_ = '.';
  std::uint8_t maxCurrent_ = 0;
  bool unitsRefreshed_ = false;
};

// The field colour a page edit shows: the window colour clears any marking.
void ShowFieldColour(QLineEdit* edit, FieldColour colour);
FieldColour FieldColourOf(const QLineEdit* edit);

}  // namespace ktr
