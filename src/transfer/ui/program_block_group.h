#pragma once
// The program page's group "Odczyt / zapis programu do pamieci sterownika":
// open a compiled program file, write it into the controller, read the
// controller's program into a file.

#include <QGroupBox>
#include <functional>
#include <optional>
#include <string>

#include "transfer/block_file.h"
#include "util/dialogs.h"

class QPushButton;

namespace ktr {

class TFormUpload;

class ProgramBlockGroup : public QGroupBox {
  Q_OBJECT
 public:
  // The boxes and the file dialogs go through dialogs.
  ProgramBlockGroup(TFormUpload& upload, Dialogs& dialogs, QWidget* parent = nullptr);

  void OpenFile();         // Btn_OpenVozToProg
  void UploadProgram();    // Bt_UploadProgram
  void DownloadProgram();  // Bt_DownloadProgram

  QPushButton* Btn_OpenVozToProg = nullptr;
  QPushButton* Bt_UploadProgram = nullptr;
  QPushButton* Bt_DownloadProgram = nullptr;
  const ProgramBlockFile& block() const { return file_; }
  // The editor's compiled program, which the download box compares the
  // program read with; nothing while the editor has none.
  void SetEditorProgram(std::function<std::optional<UploadSource>()> program) { editorProgram_ = std::move(program); }

 protected:
  void changeEvent(QEvent* event) override;

 private:
  void AfterDownload();
  // Parents the transfer window to this window before it opens.
  void OwnTransferWindow();
  void Retranslate();
  void Box(const std::string& text, bool warning);

  TFormUpload& upload_;
  Dialogs& dialogs_;
  ProgramBlockFile file_;
  std::function<std::optional<UploadSource>()> editorProgram_;
};

}  // namespace ktr
