/*
 * Renders the connection manager's view into the dialog's widgets and turns the user's clicks,
 * selections and typing into manager calls. Render runs on every view change reported through
 * AddViewListener. While it runs it sets rendering_, and the handlers check that flag so changes
 * Render makes to the widgets are not passed back to the manager. The serial radios also flip the
 * SerialPortSwitch between the real and the simulated port, storing the real port name so that
 * leaving the simulator restores it. A timer owned by the dialog refreshes the health figures
 * every 250 ms, and it runs only while the dialog is shown.
 */
#include "link/ui/tform_com.h"

#include <QEvent>
#include <QLineEdit>
#include <QShowEvent>
#include <QSignalBlocker>

#include "link/connection_manager.h"
#include "link/ui/serial_port_switch.h"
#include "ui_tform_com.h"
#include "util/ui/language_text.h"

namespace ktr {

namespace {

constexpr int kHealthRefreshMs = 250;
constexpr BiText kChooseAPortText{"Wybierz port COM", "Choose a COM port"};

// Builds a QLineEdit stylesheet with the given background and black text, used to colour the
// status field.
QString StyleFor(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  return QStringLiteral("QLineEdit { background-color: rgb(%1, %2, %3); color: black; }").arg(r).arg(g).arg(b);
}

// The items are replaced only when their texts differ, so a re-render with an unchanged list
// leaves the box alone. The index is then reapplied when it differs, or when an editable box shows
// text other than the selected item. For example, a half-typed "COM9" while index 2 is selected is
// reset to item 2's text.
void SetItems(QComboBox* box, const std::vector<std::string>& items, int index) {
  QStringList wanted;
  for (const auto& s : items) wanted << QString::fromStdString(s);
  QStringList have;
  for (int i = 0; i < box->count(); ++i) have << box->itemText(i);
  if (have != wanted) {
    box->clear();
    box->addItems(wanted);
  }
  if (box->currentIndex() != index || (box->isEditable() && index >= 0 && box->currentText() != wanted[index])) {
    box->setCurrentIndex(index);
  }
}

}  // namespace

// Each known link-state text is compared in both its Polish and its English form. On a match the
// active-language form is returned, so a status made before a language switch is shown in the new
// language.
std::string RetranslateLinkText(const std::string& text) {
  const BiText known[] = {LookOf(LinkState::PortClosed).text,
                          LookOf(LinkState::PortOpen).text,
                          LookOf(LinkState::Disconnected).text,
                          LookOf(LinkState::Connected).text,
                          LookOf(LinkState::DeviceNotFound).text,
                          kSearchingText,
                          kNoReplyText};
  for (const BiText& t : known) {
    if (text == t.pl || text == t.en) return Tr(t);
  }
  return text;
}

TFormCom::TFormCom(ConnectionManager& manager, SerialPortSwitch& ports, TimerFactory& timers, QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::TFormCom>()), manager_(manager), ports_(ports) {
  ui_->setupUi(this);
  setModal(true);

  connect(ui_->comUSBHID, &QRadioButton::clicked, this, [this] { ChooseUsb(); });
  connect(ui_->comSerial, &QRadioButton::clicked, this, [this] { ChooseSerial(); });
  connect(ui_->comSim, &QRadioButton::clicked, this, [this] { ChooseSimulator(); });
  connect(ui_->ComboBox_ComName, &PortComboBox::aboutToShowPopup, this, [this] { manager_.RefreshPorts(); });
  // While Render runs, rendering_ is set and the chosen index is not forwarded.
  connect(ui_->ComboBox_ComName, qOverload<int>(&QComboBox::activated), this, [this](int index) {
    if (!rendering_) manager_.SelectPort(index);
  });
  // A typed port name reaches the manager when editing finishes; the Connect button also calls
  // PortTyped itself.
  connect(ui_->ComboBox_ComName->lineEdit(), &QLineEdit::editingFinished, this, [this] { PortTyped(); });
  connect(ui_->ComboBox_Baudrate, qOverload<int>(&QComboBox::activated), this, [this](int index) {
    if (!rendering_) manager_.SelectBaudIndex(index);
  });
  connect(ui_->Btn_ComSearch, &QPushButton::clicked, this, [this] { manager_.Search(); });
  connect(ui_->Btn_ComConnect, &QPushButton::clicked, this, [this] {
    // Commits a typed name whose editing has not finished yet, so the check below and Connect see
    // the name the user sees.
    PortTyped();
    if (SerialWithoutPort(manager_, ports_)) {
      // Nothing to open: ask for a port instead of opening some other one.
      ui_->Edit_ConnectStatus->setText(QTr(kChooseAPortText));
      // An orange status background marks the missing port.
      ui_->Edit_ConnectStatus->setStyleSheet(StyleFor(255, 165, 0));
      ui_->ComboBox_ComName->setFocus();
      return;
    }
    manager_.Connect();
  });
  connect(ui_->Cb_ConnectAtStart, &QCheckBox::toggled, this, &TFormCom::connectAtStartToggled);
  connect(ui_->Btn_OpenRecording, &QPushButton::clicked, this, &TFormCom::openRecordingClicked);
  connect(ui_->Btn_Disconnect, &QPushButton::clicked, this, [this] { manager_.Disconnect(); });
  connect(ui_->Btn_Close, &QPushButton::clicked, this, [this] {
    // The manager is told before accept closes the dialog.
    manager_.CloseWindow();
    accept();
  });
  connect(ui_->Btn_ResetHealth, &QPushButton::clicked, this, [this] {
    manager_.ResetHealth();
    // Redrawn at once instead of waiting for the next timer tick.
    RenderHealth();
  });

  // The timer only gets its interval and callback here; showEvent starts it and hideEvent stops
  // it.
  healthTimer_ = timers.createTimer();
  healthTimer_->setInterval(kHealthRefreshMs);
  healthTimer_->setCallback([this] { RenderHealth(); });

  // Every change of the manager's view redraws the dialog. The two direct calls fill the dialog
  // before any change arrives.
  manager_.AddViewListener([this] { Render(); });
  Render();
  RenderHealth();
}

TFormCom::~TFormCom() = default;

bool TFormCom::simulatorChosen() const { return ports_.simulated(); }

bool TFormCom::connectAtStart() const { return ui_->Cb_ConnectAtStart->isChecked(); }

// Signals are blocked so that setting the box from stored settings does not emit
// connectAtStartToggled.
void TFormCom::setConnectAtStart(bool on) {
  const QSignalBlocker block(ui_->Cb_ConnectAtStart);
  ui_->Cb_ConnectAtStart->setChecked(on);
}

// Does nothing while the simulator is chosen, so the simulator's selection never overwrites the
// stored real port.
void TFormCom::RememberRealPort() {
  if (ports_.simulated()) return;
  lastRealPort_ = manager_.SelectedPortName();
  lastRealIndex_ = manager_.View().portIndex;
}

void TFormCom::ChooseSimulator() {
  // The real port is stored before the switch, while the manager still holds it.
  RememberRealPort();
  ports_.setSimulated(true);
  manager_.SetSerialSelected(true);
  Render();
}

void TFormCom::ChooseSerial() {
  // Read before the switch, because the stored port is restored only when coming back from the
  // simulator. That happens after RefreshPorts has refilled the list with the machine's ports.
  const bool wasSimulated = ports_.simulated();
  ports_.setSimulated(false);
  manager_.SetSerialSelected(true);
  manager_.RefreshPorts();
  if (wasSimulated && !lastRealPort_.empty()) manager_.SelectPortName(lastRealPort_);
  Render();
}

void TFormCom::ChooseUsb() {
  RememberRealPort();
  ports_.setSimulated(false);
  manager_.SetSerialSelected(false);
  Render();
}

// Ignored during Render and when the box is not editable. Empty or unchanged text leaves the
// selection alone, so finishing an edit without typing does not reselect the port.
void TFormCom::PortTyped() {
  if (rendering_ || !ui_->ComboBox_ComName->isEditable()) return;
  const std::string typed = ui_->ComboBox_ComName->currentText().trimmed().toStdString();
  if (typed.empty() || typed == manager_.SelectedPortName()) return;
  manager_.SelectPortName(typed);
}

void TFormCom::Render() {
  // Set for the whole method so that signals raised by the widget updates below are not forwarded
  // by the connected handlers.
  rendering_ = true;
  const ConnectionView& v = manager_.View();
  // The manager knows only serial or USB; which serial radio is checked comes from the switch.
  if (!v.serialSelected) {
    ui_->comUSBHID->setChecked(true);
  } else if (ports_.simulated()) {
    ui_->comSim->setChecked(true);
  } else {
    ui_->comSerial->setChecked(true);
  }
  SetItems(ui_->ComboBox_ComName, v.ports, v.portIndex);
  SetItems(ui_->ComboBox_Baudrate, v.baudRates, v.baudIndex);

  ui_->Edit_ConnectStatus->setText(QString::fromStdString(RetranslateLinkText(v.statusText)));
  const QString style = StyleFor(v.statusColour.r, v.statusColour.g, v.statusColour.b);
  // The stylesheet is reset only when the colour has changed, since Render runs on every view
  // change.
  if (ui_->Edit_ConnectStatus->styleSheet() != style) ui_->Edit_ConnectStatus->setStyleSheet(style);

  ui_->comSerial->setEnabled(v.controls.serialRadio);
  ui_->comUSBHID->setEnabled(v.controls.usbRadio);
  // The simulator radio shares the serial radio's enabled state, because to the manager it is a
  // serial transport.
  ui_->comSim->setEnabled(v.controls.serialRadio);
  // The simulator needs no port, baud rate or search.
  const bool sim = ports_.simulated() && v.serialSelected;
  ui_->ComboBox_ComName->setEnabled(v.controls.portList && !sim);
  ui_->ComboBox_Baudrate->setEnabled(v.controls.baudList && !sim);
  ui_->Btn_ComSearch->setEnabled(v.controls.searchButton && !sim);
  ui_->Btn_ComConnect->setEnabled(v.controls.connectButton);
  ui_->Btn_Disconnect->setEnabled(v.controls.disconnectButton);

  ui_->Label_FirmwareInfo->setText(QString::fromStdString(v.firmwareLabel));
  ui_->Label_HardwareInfo->setText(QString::fromStdString(v.hardwareLabel));
  ui_->ProgressBar_ComSearch->setMaximum(v.progressMax);
  ui_->ProgressBar_ComSearch->setValue(v.progress);

  QStringList devices;
  for (const auto& d : v.hidDevices) devices << QString::fromStdString(d);
  ui_->Label_HidDeviceList->setText(devices.isEmpty() ? QStringLiteral("---") : devices.join(QStringLiteral(", ")));
  rendering_ = false;
}

// With no samples the text is a dash. Otherwise it shows the mean, then min and max, each to one
// decimal; for example, 12.34, 10 and 15.5 give "12.3 (10.0 – 15.5)".
QString TFormCom::PeriodText(double meanMs, double minMs, double maxMs, std::size_t samples) {
  if (samples == 0) return QStringLiteral("—");
  return QStringLiteral("%1 (%2 – %3)").arg(meanMs, 0, 'f', 1).arg(minMs, 0, 'f', 1).arg(maxMs, 0, 'f', 1);
}

void TFormCom::RenderHealth() {
  const LinkHealth h = manager_.Health();
  ui_->Label_FramesSent->setText(QString::number(h.framesSent));
  ui_->Label_FramesReceived->setText(QString::number(h.framesReceived));
  ui_->Label_ChunksRejected->setText(QString::number(h.chunksRejected));
  ui_->Label_Retransmissions->setText(QString::number(h.retransmissions));
  // One figure counts both unanswered polls and timed-out requests.
  ui_->Label_TimedOut->setText(QString::number(h.pollsUnanswered + h.requestsTimedOut));
  ui_->Label_PollPeriod->setText(
      PeriodText(h.pollPeriod.meanMs, h.pollPeriod.minMs, h.pollPeriod.maxMs, h.pollPeriod.samples));
  ui_->Label_RoundTrip->setText(
      PeriodText(h.roundTrip.meanMs, h.roundTrip.minMs, h.roundTrip.maxMs, h.roundTrip.samples));
}

void TFormCom::showEvent(QShowEvent* event) {
  // Rendered before the timer starts, so the dialog does not show old figures for the first
  // interval.
  Render();
  RenderHealth();
  healthTimer_->start();
  QDialog::showEvent(event);
}

void TFormCom::hideEvent(QHideEvent* event) {
  healthTimer_->stop();
  QDialog::hideEvent(event);
}

void TFormCom::changeEvent(QEvent* event) {
  if (event->type() == QEvent::LanguageChange) {
    // retranslateUi resets the designer texts. Render and RenderHealth then put back the live
    // status and figures, with the status passing through RetranslateLinkText.
    ui_->retranslateUi(this);
    Render();
    RenderHealth();
  }
  QDialog::changeEvent(event);
}

}  // namespace ktr
