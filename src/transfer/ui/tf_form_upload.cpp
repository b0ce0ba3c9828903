/*
 * Runs a program upload or download in a modal dialog, with ProgramTransfer doing the work over a
 * LinkTransferPort built on the connection. OpenForUpload or OpenForDownload sets the mode, and
 * for an upload the source, before open(). showEvent then resets the view, reads the options from
 * the ini file and, in download mode, starts the download at once; an upload waits for Btn_Upload.
 * The transfer's callbacks update the buttons at once and batch the log and progress redraw on a
 * timer. The device's replies reach the transfer through TransferReply, and done() cancels any
 * transfer, saves the options and, after a download that left a result, emits downloadFinished.
 */
#include "transfer/ui/tf_form_upload.h"

#include <QCheckBox>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QProgressBar>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

#include "app/ini_file.h"
#include "transfer/link_transfer_port.h"
#include "transfer/transfer_texts.h"
#include "util/ui/language_text.h"

namespace ktr {

namespace {
constexpr const char* kSection = "Options";

// Log text is HTML-escaped, so a character such as < in a message is shown as written rather than
// read as markup.
QString Html(const std::string& s) { return QString::fromStdString(s).toHtmlEscaped(); }
}  // namespace

TFormUpload::TFormUpload(ConnectionManager& link, const DeviceState& state, TimerFactory& timers, const Clock* clock,
                         Dialogs& dialogs, std::string vozConfigPath, QWidget* parent)
    : QDialog(parent), vozConfigPath_(std::move(vozConfigPath)), dialogs_(dialogs) {
  setObjectName(QStringLiteral("FormUpload"));
  setModal(true);
  // The port is made first because the transfer is constructed from *port_.
  port_ = std::make_unique<LinkTransferPort>(link, state);
  transfer_ = std::make_unique<ProgramTransfer>(*port_, timers, clock);
  // One timer does the batched redraw of log and progress; Render stops it, so it fires once per
  // batch.
  renderTimer_ = timers.createTimer();
  renderTimer_->setInterval(kRenderMs);
  renderTimer_->setCallback([this] { Render(); });

  RichEdit_Info = new QTextEdit(this);
  RichEdit_Info->setObjectName(QStringLiteral("RichEdit_Info"));
  RichEdit_Info->setReadOnly(true);
  RichEdit_Info->setMinimumSize(360, 200);
  Progress_Upload = new QProgressBar(this);
  Progress_Upload->setObjectName(QStringLiteral("Progress_Upload"));
  Progress_Upload->setRange(0, ProgramTransfer::kGaugeMax);
  Progress_Upload->setTextVisible(true);
  Progress_Upload->setAlignment(Qt::AlignCenter);
  Progress_Upload->setStyleSheet(QStringLiteral("QProgressBar::chunk { background-color: rgb(0, 102, 153); }"));

  GroupBox1 = new QGroupBox(this);
  GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
  auto* options = new QVBoxLayout(GroupBox1);
  auto check = [&](QCheckBox*& box, const char* name) {
    box = new QCheckBox(GroupBox1);
    box->setObjectName(QString::fromLatin1(name));
    options->addWidget(box);
  };
  check(Cb_SendProgram, "Cb_SendProgram");
  check(Cb_SendPos, "Cb_SendPos");
  check(Cb_SendConfig, "Cb_SendConfig");
  check(Cb_CloseAfterProg, "Cb_CloseAfterProg");
  check(Cb_VerifyAfterUpload, "Cb_VerifyAfterUpload");
  // Positions and the configuration are not offered: a program is sent alone.
  Cb_SendPos->setChecked(false);
  Cb_SendPos->hide();
  Cb_SendConfig->setChecked(false);
  Cb_SendConfig->setEnabled(false);
  Cb_SendConfig->hide();
  // Hidden, but ReadOptions and WriteOptions still read and write it in the ini file.
  Cb_CloseAfterProg->hide();
  // This default is replaced by the ini value each time the window is shown.
  Cb_VerifyAfterUpload->setChecked(true);
  options->addStretch();

  Btn_Upload = new QPushButton(this);
  Btn_Upload->setObjectName(QStringLiteral("Btn_Upload"));
  Btn_Close = new QPushButton(this);
  Btn_Close->setObjectName(QStringLiteral("Btn_Close"));
  Btn_Cancel = new QPushButton(this);
  Btn_Cancel->setObjectName(QStringLiteral("Btn_Cancel"));
  auto* side = new QVBoxLayout;
  side->addWidget(GroupBox1);
  side->addStretch();
  side->addWidget(Btn_Upload);
  side->addWidget(Btn_Cancel);
  side->addWidget(Btn_Close);
  auto* top = new QHBoxLayout;
  top->addWidget(RichEdit_Info, 1);
  top->addLayout(side);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top, 1);
  layout->addWidget(Progress_Upload);

  connect(Btn_Upload, &QPushButton::clicked, this, [this] { StartUpload(); });
  connect(Btn_Close, &QPushButton::clicked, this, [this] { reject(); });
  // This only requests cancellation; ShowControls then disables Cancel because cancelRequested()
  // is true, and the transfer decides when it stops.
  connect(Btn_Cancel, &QPushButton::clicked, this, [this] {
    transfer_->RequestCancel();
    ShowControls();
  });
  transfer_->onLogChanged = [this] { RenderSoon(); };
  transfer_->onProgress = [this] { RenderSoon(); };
  transfer_->onFinished = [this] { Finished(); };
  // Accepting goes through done(), so an auto-close also cancels, saves the options and may emit
  // downloadFinished.
  transfer_->onAutoClose = [this] { accept(); };
  Retranslate();
}

TFormUpload::~TFormUpload() = default;

void TFormUpload::Retranslate() {
  namespace tt = transfer_texts;
  setWindowTitle(QTr(tt::kWindowCaption));
  Btn_Upload->setText(tr("Wyślij"));
  Btn_Close->setText(tr("Zamknij"));
  Btn_Cancel->setText(tr("Przerwij"));
  Btn_Cancel->setToolTip(tr("Kończy przesyłanie po bieżącym rekordzie i mówi, co zostało w sterowniku."));
  GroupBox1->setTitle(tr("Wyślij"));
  Cb_SendProgram->setText(QStringLiteral("PROGRAM"));
  Cb_SendProgram->setToolTip(tr("Przesłanie programu do sterownika."));
  Cb_SendPos->setText(tr("POZYCJE"));
  Cb_SendPos->setToolTip(tr("Przesłanie tablicy pozycji do sterownika."));
  Cb_SendConfig->setText(QStringLiteral("KONFIGURACJA"));
  Cb_SendConfig->setToolTip(tr("Przesłanie konfiguracji do sterownika."));
  Cb_CloseAfterProg->setText(tr("Zamknij po zaprog."));
  Cb_VerifyAfterUpload->setText(tr("Sprawdź po zapisie"));
  Cb_VerifyAfterUpload->setToolTip(
      tr("Po zapisie program jest odczytywany ze sterownika i porównywany rekord po rekordzie."));
}

void TFormUpload::changeEvent(QEvent* event) {
  if (event->type() == QEvent::LanguageChange) Retranslate();
  QDialog::changeEvent(event);
}

void TFormUpload::ReadOptions() {
  // The ini file is opened anew on each call, so every show reads the stored options.
  IniFile ini(vozConfigPath_);
  Cb_CloseAfterProg->setChecked(ini.readBool(kSection, "CloseAfterProg", false));
  Cb_SendProgram->setChecked(ini.readBool(kSection, "SendProg", true));
  // Read into the same box after SendProg: SendPos decides.
  Cb_SendProgram->setChecked(ini.readBool(kSection, "SendPos", true));
  Cb_VerifyAfterUpload->setChecked(ini.readBool(kSection, "VerifyAfterUpload", true));
}

void TFormUpload::WriteOptions() {
  IniFile ini(vozConfigPath_);
  ini.writeBool(kSection, "CloseAfterProg", Cb_CloseAfterProg->isChecked());
  ini.writeBool(kSection, "SendProg", Cb_SendProgram->isChecked());
  ini.writeBool(kSection, "SendPos", Cb_SendProgram->isChecked());
  ini.writeBool(kSection, "VerifyAfterUpload", Cb_VerifyAfterUpload->isChecked());
}

void TFormUpload::OpenForUpload(UploadSource source) {
  source_ = std::move(source);
  downloadMode_ = false;
  // open() shows the dialog window-modal and returns at once; the work starts in showEvent.
  open();
}

void TFormUpload::OpenForDownload() {
  downloadMode_ = true;
  open();
}

void TFormUpload::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  renderTimer_->stop();
  Progress_Upload->setValue(0);
  Progress_Upload->setFormat(QStringLiteral("0%"));
  ReadOptions();
  GroupBox1->setVisible(!downloadMode_);
  Btn_Upload->setVisible(!downloadMode_);
  // The text is emptied here; the next render rebuilds it from the transfer's own log.
  RichEdit_Info->clear();
  if (downloadMode_) transfer_->StartDownload();
  ShowControls();
}

void TFormUpload::done(int result) {
  // The download's outcome is taken before Cancel(), and the signal is emitted only after
  // QDialog::done has closed the window.
  const bool downloaded = downloadMode_ && transfer_->downloadResult();
  transfer_->Cancel();
  WriteOptions();
  QDialog::done(result);
  if (downloaded) Q_EMIT downloadFinished();
}

void TFormUpload::StartUpload() {
  UploadOptions options;
  options.sendProgram = Cb_SendProgram->isChecked();
  options.sendPositions = Cb_SendPos->isChecked();
  options.sendConfig = Cb_SendConfig->isChecked();
  options.verify = Cb_VerifyAfterUpload->isChecked();
  const TransferOutcome started = transfer_->StartUpload(source_, options);
  // With no link, the box is shown but the window stays open; an old firmware closes it.
  if (started == TransferOutcome::NoLink) {
    dialogs_.Inform(transfer_texts::kNoLinkBox, transfer_texts::kNoLinkCaption);
  } else if (started == TransferOutcome::OldFirmware) {
    dialogs_.Warn(transfer_texts::kOldFirmwareBox, transfer_texts::kOldFirmwareCaption);
    reject();
    return;
  }
  Render();
}

void TFormUpload::TransferReply(const std::uint8_t* m, std::size_t length) {
  // Replies that arrive while the window is hidden are dropped.
  if (isVisible()) transfer_->TransferReply(m, length);
}

void TFormUpload::ShowProgress() {
  Progress_Upload->setValue(transfer_->progress());
  Progress_Upload->setFormat(QString::fromStdString(
      transfer_texts::ProgressText(transfer_->progress(), transfer_->recordsPerSecond(), transfer_->secondsLeft())));
}

void TFormUpload::RenderSoon() {
  // The controls follow at once; they are cheap and guard the buttons.
  ShowControls();
  // The timer is not restarted while it runs, so a stream of changes is drawn at most kRenderMs
  // after the first of them instead of being put off by each new one.
  if (!renderTimer_->isActive()) renderTimer_->start();
}

void TFormUpload::Render() {
  renderTimer_->stop();
  ShowLog();
  ShowProgress();
}

void TFormUpload::Finished() {
  // A finished transfer is drawn at once, without waiting for the timer; its result text goes to
  // resultSink_ only when a sink is set and the text is not empty.
  Render();
  if (!resultSink_) return;
  if (const std::string text = transfer_->resultText(); !text.empty()) resultSink_(text);
}

void TFormUpload::ShowControls() {
  // Cancel is offered only while a transfer runs and has not yet been asked to stop.
  Btn_Cancel->setEnabled(transfer_->running() && !transfer_->cancelRequested());
  const bool enabled = transfer_->controlsEnabled();
  Btn_Upload->setEnabled(enabled);
  Btn_Close->setEnabled(enabled);
  Cb_SendProgram->setEnabled(enabled);
  Cb_SendPos->setEnabled(enabled);
}

void TFormUpload::ShowLog() {
  QString html;
  for (const LogLine& line : transfer_->log()) {
    // Each log line becomes a div with white-space:pre, so its spaces are kept, and each segment
    // becomes a span in its own colour.
    html += QStringLiteral("<div style=\"white-space:pre\">");
    for (const LogSegment& seg : line) {
      html += QStringLiteral("<span style=\"color:rgb(%1,%2,%3)\">%4</span>")
                  .arg(seg.colour.r)
                  .arg(seg.colour.g)
                  .arg(seg.colour.b)
                  .arg(Html(seg.text));
    }
    html += QStringLiteral("</div>");
  }
  RichEdit_Info->setHtml(html);
  ShowControls();
}

}  // namespace ktr
