#pragma once
// The transfer window "Programowanie sterownika": uploads a compiled program
// (read back and compared before it counts as done, unless switched off) and
// downloads the controller's program, with its log, gauge and options in
// voz_config.ini.

#include <QDialog>
#include <functional>
#include <memory>
#include <string>

#include "transfer/program_transfer.h"
#include "util/dialogs.h"

class QCheckBox;
class QGroupBox;
class QProgressBar;
class QPushButton;
class QTextEdit;

namespace ktr {

class ConnectionManager;
struct DeviceState;
class LinkTransferPort;

class TFormUpload : public QDialog {
  Q_OBJECT
 public:
  static constexpr int kRenderMs = 100;

  // The boxes of a refused start go through dialogs.
  // With a clock the progress bar also shows the pace and the time left.
  TFormUpload(ConnectionManager& link, const DeviceState& state, TimerFactory& timers, const Clock* clock,
              Dialogs& dialogs, std::string vozConfigPath, QWidget* parent = nullptr);
  ~TFormUpload() override;

  // Shows the window for an upload of source; the user presses "Wyślij".
  void OpenForUpload(UploadSource source);
  // Shows the window and starts the download at once.
  void OpenForDownload();
  // Every message from the dispatcher.
  void TransferReply(const std::uint8_t* m, std::size_t length);
  // Where an upload's result goes once it ended (the main window's status
  // line and its history): the records sent and read back, the error, or
  // what the controller holds after a cancel. The window itself closes
  // half a second after a success.
  void SetResultSink(std::function<void(const std::string&)> sink) { resultSink_ = std::move(sink); }

  ProgramTransfer& transfer() { return *transfer_; }
  // "Wyślij".
  void StartUpload();

  // Controls (named as the window's controls).
  QTextEdit* RichEdit_Info = nullptr;
  QProgressBar* Progress_Upload = nullptr;
  QPushButton* Btn_Upload = nullptr;
  QPushButton* Btn_Close = nullptr;
  QPushButton* Btn_Cancel = nullptr;  // "Przerwij": ends the transfer between two steps
  QGroupBox* GroupBox1 = nullptr;
  QCheckBox* Cb_SendProgram = nullptr;
  QCheckBox* Cb_SendPos = nullptr;
  QCheckBox* Cb_SendConfig = nullptr;
  QCheckBox* Cb_CloseAfterProg = nullptr;
  QCheckBox* Cb_VerifyAfterUpload = nullptr;

 Q_SIGNALS:
  // The download ended with a good program (after the window closed).
  void downloadFinished();

 protected:
  void showEvent(QShowEvent* event) override;
  void done(int result) override;
  void changeEvent(QEvent* event) override;

 private:
  void ReadOptions();
  void WriteOptions();
  void ShowLog();
  void ShowControls();
  void ShowProgress();
  void Finished();
  // The log and the bar are drawn at most every kRenderMs while records
  // go out: drawing after every reply would hold up the next record.
  void RenderSoon();
  void Render();
  void Retranslate();

  std::unique_ptr<LinkTransferPort> port_;
  std::unique_ptr<ProgramTransfer> transfer_;
  std::unique_ptr<Timer> renderTimer_;
  std::string vozConfigPath_;
  Dialogs& dialogs_;
  UploadSource source_;
  bool downloadMode_ = false;
  std::function<void(const std::string&)> resultSink_;
};

}  // namespace ktr
