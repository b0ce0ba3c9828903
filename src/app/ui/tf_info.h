#pragma once
// The about box.

#include <QDialog>
#include <memory>

namespace Ui {
class TFInfo;
}

namespace ktr {

class TFInfo : public QDialog {
  Q_OBJECT
 public:
  explicit TFInfo(QWidget* parent = nullptr);
  ~TFInfo() override;

  Ui::TFInfo& ui() { return *ui_; }
  // The README in a window of the program, Markdown rendered.
  void ShowReadme(const QString& path);
  QDialog* readmeWindow() const { return readme_; }

 protected:
  void showEvent(QShowEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void FillTexts();

  std::unique_ptr<Ui::TFInfo> ui_;
  QDialog* readme_ = nullptr;
  QString readmeLoaded_;  // the file the README window holds now
};

// The README the about box points at: beside the program or in the source
// tree it was built from; empty when neither is there.
QString LocateReadme();

}  // namespace ktr
