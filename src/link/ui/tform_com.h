#pragma once
// The connection window: transport choice (USB, RS485 or the built-in
// simulator), port and baud rate, search, connect and disconnect, the link
// state and the controller's versions, and live link-health figures. It
// renders the connection manager's view and forwards the user's actions; the
// decisions are the manager's.

#include <QDialog>
#include <memory>
#include <string>

#include "util/timer.h"

namespace Ui {
class TFormCom;
}

namespace ktr {

class ConnectionManager;
class SerialPortSwitch;
struct LinkHealth;

class TFormCom : public QDialog {
  Q_OBJECT
 public:
  TFormCom(ConnectionManager& manager, SerialPortSwitch& ports, TimerFactory& timers, QWidget* parent = nullptr);
  ~TFormCom() override;

  Ui::TFormCom& ui() { return *ui_; }

  // The simulator radio: switches the manager to the virtual controller's
  // port (or back to the machine's ports for RS485).
  void ChooseSimulator();
  void ChooseSerial();
  void ChooseUsb();
  bool simulatorChosen() const;

  // "Połącz przy starcie": reconnect to the last link when the program starts.
  bool connectAtStart() const;
  void setConnectAtStart(bool on);

  // The last real serial port chosen, kept while the simulator is in use so
  // that the next run still knows the user's port.
  const std::string& lastRealPortName() const { return lastRealPort_; }
  int lastRealPortIndex() const { return lastRealIndex_; }
  // The real port stored by the last run, when this run starts on the simulator.
  void RememberChoice(const std::string& portName, int index) {
    lastRealPort_ = portName;
    lastRealIndex_ = index;
  }

  // Renders the manager's view and the link-health figures now.
  void Render();
  void RenderHealth();

  // Health figures as the panel shows them.
  static QString PeriodText(double meanMs, double minMs, double maxMs, std::size_t samples);

 Q_SIGNALS:
  void connectAtStartToggled(bool on);
  // "Otwórz nagranie…": the owner chooses the file and shows it.
  void openRecordingClicked();

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void RememberRealPort();
  void PortTyped();

  std::unique_ptr<Ui::TFormCom> ui_;
  ConnectionManager& manager_;
  SerialPortSwitch& ports_;
  std::unique_ptr<Timer> healthTimer_;
  std::string lastRealPort_;
  int lastRealIndex_ = -1;
  bool rendering_ = false;
};

// A state text of the connection window in the active language, for a text
// that was made while the other language was active; other texts unchanged.
std::string RetranslateLinkText(const std::string& text);

}  // namespace ktr
