#pragma once
// The workbench's QApplication: an exception that escapes an event handler
// is shown in a message box and the program goes on with the next event,
// instead of Qt ending the program.

#include <QApplication>
#include <functional>

namespace ktr {

class KtrApplication : public QApplication {
 public:
  KtrApplication(int& argc, char** argv);

  // Shows the text of an escaped exception; a critical box by default.
  using ErrorBox = std::function<void(const QString& text)>;
  void SetErrorBox(ErrorBox box) { errorBox_ = std::move(box); }

  bool notify(QObject* receiver, QEvent* event) override;

 private:
  void ShowError(const QString& text);

  ErrorBox errorBox_;
  bool showing_ = false;
};

}  // namespace ktr
