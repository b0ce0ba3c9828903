#pragma once
// The program page's group "Odczyt / zapis programu do pamieci sterownika":
// open a compiled program file, write it into the controller, read the
// controller's program into a file.

#include <QGroupBox>
#include <functional>
#include <optional>
#include <string>

#include "transfer/block_file.h"

class QPushButton;

namespace ktr {

class TFormUpload;

class ProgramBlockGroup : public QGroupBox {
  Q_OBJECT
 public:
  using MessageBoxFn = std::function<void(const std::string& text, const std::string& caption, bool warning)>;
  using PathFn = std::function<std::optional<std::string>()>;

  ProgramBlockGroup(TFormUpload& upload, QWidget* parent = nullptr);

  void SetMessageBox(MessageBoxFn box) { box_ = std::move(box); }
  // File dialogs; empty restores the Qt dialogs.
  void SetOpenPath(PathFn choose) { openPath_ = std::move(choose); }
  void SetSavePath(PathFn choose) { savePath_ = std::move(choose); }

  void OpenFile();        // Btn_OpenVozToProg
  void UploadProgram();   // Bt_UploadProgram
  void DownloadProgram(); // Bt_DownloadProgram

  QPushButton* Btn_OpenVozToProg = nullptr;
  QPushButton* Bt_UploadProgram = nullptr;
  QPushButton* Bt_DownloadProgram = nullptr;
  const ProgramBlockFile& block() const { return file_; }

 protected:
  void changeEvent(QEvent* event) override;

 private:
  void AfterDownload();
  void Retranslate();
  void Box(const std::string& text, bool warning);

  TFormUpload& upload_;
  MessageBoxFn box_;
  PathFn openPath_;
  PathFn savePath_;
  ProgramBlockFile file_;
};

}  // namespace ktr
