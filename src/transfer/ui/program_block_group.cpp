/*
 * Builds the group's three buttons and drives the shared transfer window from them. Opening a
 * compiled file stores it in file_ and enables the upload button only when the file is usable.
 * Upload and download first re-parent the transfer window to this page's window, then open it in
 * the matching mode. When that window reports a finished download, AfterDownload shows what was
 * read and how it compares with the editor's program, then offers to save it to a file.
 */
#include "transfer/ui/program_block_group.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPushButton>

#include "transfer/ui/tf_form_upload.h"

namespace ktr {

ProgramBlockGroup::ProgramBlockGroup(TFormUpload& upload, Dialogs& dialogs, QWidget* parent)
    : QGroupBox(parent), upload_(upload), dialogs_(dialogs) {
  setObjectName(QStringLiteral("GroupBox_ProgramBlock"));
  auto* layout = new QHBoxLayout(this);
  auto button = [&](QPushButton*& b, const char* name) {
    b = new QPushButton(this);
    b->setObjectName(QString::fromLatin1(name));
    layout->addWidget(b);
  };
  button(Btn_OpenVozToProg, "Btn_OpenVozToProg");
  button(Bt_UploadProgram, "Bt_UploadProgram");
  button(Bt_DownloadProgram, "Bt_DownloadProgram");
  // Upload stays off until OpenFile loads a usable file.
  Bt_UploadProgram->setEnabled(false);
  connect(Btn_OpenVozToProg, &QPushButton::clicked, this, [this] { OpenFile(); });
  connect(Bt_UploadProgram, &QPushButton::clicked, this, [this] { UploadProgram(); });
  connect(Bt_DownloadProgram, &QPushButton::clicked, this, [this] { DownloadProgram(); });
  // The window emits this from its done() only when a download produced a result, so AfterDownload
  // runs after the window has closed.
  connect(&upload_, &TFormUpload::downloadFinished, this, [this] { AfterDownload(); });
  Retranslate();
}

void ProgramBlockGroup::Retranslate() {
  setTitle(tr("Odczyt / zapis programu do pamieci sterownika"));
  setToolTip(
      tr("Pozwala odczytac lub zapisac program bezposrednio z pamieci sterownika (tylko program w wersji "
         "skompiowanej z rozszerzeniem *.voz)"));
  Btn_OpenVozToProg->setText(tr("Otwórz z pliku"));
  Btn_OpenVozToProg->setToolTip(tr("Otwórz projekt"));
  Bt_UploadProgram->setText(tr("Zapisz do sterownika"));
  Bt_UploadProgram->setToolTip(tr("Wyślij do sterownika"));
  Bt_DownloadProgram->setText(tr("Pobierz ze sterownika"));
  Bt_DownloadProgram->setToolTip(tr("Wyślij do sterownika"));
}

void ProgramBlockGroup::changeEvent(QEvent* event) {
  if (event->type() == QEvent::LanguageChange) Retranslate();
  QGroupBox::changeEvent(event);
}

void ProgramBlockGroup::Box(const std::string& text, bool warning) {
  dialogs_.Show(warning ? DialogIcon::Warning : DialogIcon::Information, text, program_file_texts::kCaption);
}

void ProgramBlockGroup::OpenFile() {
  PathRequest request;
  request.title = "Otwórz plik programu";
  request.filter = "Compiled program (VOZ) (*.voz)";
  const std::optional<std::string> path = dialogs_.ChoosePath(request);
  if (!path) return;
  const auto read = ReadProgramBlockFile(*path);
  if (!read) {
    Box(program_file_texts::kCannotOpen, true);
    return;
  }
  // An unusable file still replaces the previous one, so the upload button goes off and
  // UploadProgram refuses it.
  file_ = *read;
  Bt_UploadProgram->setEnabled(file_.usable);
  if (file_.usable) {
    Box(ProgramReadFromFileText(file_.count, file_.checksum), false);
  } else {
    Box(program_file_texts::kUnusable, true);
  }
}

void ProgramBlockGroup::UploadProgram() {
  // Checked again because UploadProgram is public and can be called without the button.
  if (!file_.usable) return;
  OwnTransferWindow();
  upload_.OpenForUpload(UploadSourceFromBlock(file_.block));
}

void ProgramBlockGroup::DownloadProgram() {
  OwnTransferWindow();
  upload_.OpenForDownload();
}

void ProgramBlockGroup::OwnTransferWindow() {
  // The editor may have had the window last; opened from here it belongs to this page's window.
  if (upload_.parentWidget() != window()) upload_.setParent(window(), upload_.windowFlags());
}

void ProgramBlockGroup::AfterDownload() {
  const ProgramTransfer& t = upload_.transfer();
  // With no callback, or an editor without a compiled program, a null pointer goes to the
  // comparison text.
  const std::optional<UploadSource> editor = editorProgram_ ? editorProgram_() : std::nullopt;
  Box(ProgramReadFromDeviceText(t.downloadCount(), t.downloadChecksum()) + "\n" +
          CompareWithEditorText(t.block(), t.downloadCount(), editor ? &*editor : nullptr),
      false);
  PathRequest request;
  request.mode = PathRequest::Mode::Save;
  request.title = "Plik do zapisu programu";
  request.start = "durad_program.voz";
  request.filter = "DURAD compiled prog (*.voz)";
  const std::optional<std::string> path = dialogs_.ChoosePath(request);
  // Cancelling the save dialog keeps nothing; the information box has already been shown.
  if (!path) return;
  // A file that cannot be written is said, not passed over in silence.
  if (const auto error = WriteProgramBlockFile(*path, t.block())) Box(*error, true);
}

}  // namespace ktr
