#pragma once
// The language help window: the ZML reference (every command and register
// with examples) in the active language, shown beside the editor.

#include <QDialog>
#include <memory>
#include <optional>

#include "util/language.h"

class QTextBrowser;

namespace Ui {
class TFVozHelp;
}

namespace ktr {

class TFVozHelp : public QDialog {
  Q_OBJECT
 public:
  explicit TFVozHelp(QWidget* parent = nullptr);
  ~TFVozHelp() override;

  // Shows the window (not modally) at the top of the document.
  void ShowHelp();
  // Shows the window at the entry of a keyword or register name ("SET",
  // "ENDWHILE", "OUT"), or at an anchor of the document ("cmd-SET",
  // "komendy"); at the top for a word without an entry.
  void ShowTopic(const QString& wordOrAnchor);

  QTextBrowser* browser() const;
  // The anchor the window was last scrolled to, empty for the top.
  const QString& anchor() const { return anchor_; }

 protected:
  void changeEvent(QEvent* event) override;

 private:
  // Renders the document in the current language unless it already is.
  void Load();
  std::unique_ptr<Ui::TFVozHelp> ui_;
  QString anchor_;
  std::optional<Language> loaded_;
};

}  // namespace ktr
