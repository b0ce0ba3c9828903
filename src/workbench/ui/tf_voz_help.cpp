/*
 * Shows the language help as a non-modal window. The constructor renders the document once.
 * ShowTopic turns a word into an anchor and scrolls there, or to the top. A language change
 * retranslates the form, re-renders and returns to the last anchor.
 */
#include "workbench/ui/tf_voz_help.h"

#include <QEvent>
#include <QScrollBar>
#include <QTextBrowser>

#include "help/zml_help.h"
#include "ui_tfvozhelp.h"
#include "util/language.h"

namespace ktr {

TFVozHelp::TFVozHelp(QWidget* parent) : QDialog(parent), ui_(std::make_unique<Ui::TFVozHelp>()) {
  ui_->setupUi(this);
  setWindowFlags(Qt::Window);
  setModal(false);
  Load();
}

TFVozHelp::~TFVozHelp() = default;

QTextBrowser* TFVozHelp::browser() const { return ui_->CppWebBrowser1; }

// The document is the one shipped in docs/, made from the same help entries.
void TFVozHelp::Load() {
  const Language language = CurrentLanguage();
  // Skips the rebuild when the document is already in this language, so each ShowTopic call does
  // not reload the HTML.
  if (loaded_ == language) return;
  loaded_ = language;
  ui_->CppWebBrowser1->setHtml(QString::fromStdString(RenderLanguageHelpHtml(language)));
}

void TFVozHelp::ShowHelp() { ShowTopic(QString()); }

void TFVozHelp::ShowTopic(const QString& wordOrAnchor) {
  Load();
  const std::string word = wordOrAnchor.trimmed().toStdString();
  std::string anchor = LanguageHelpAnchor(word);
  // A word with no entry may itself be an anchor of the document; otherwise the anchor stays empty
  // and the view goes to the top.
  if (anchor.empty() && LanguageHelpHasAnchor(word)) anchor = word;
  anchor_ = QString::fromStdString(anchor);
  show();
  raise();
  activateWindow();
  if (anchor_.isEmpty()) {
    ui_->CppWebBrowser1->verticalScrollBar()->setValue(0);
  } else {
    ui_->CppWebBrowser1->scrollToAnchor(anchor_);
  }
}

void TFVozHelp::changeEvent(QEvent* event) {
  if (event->type() == QEvent::LanguageChange) {
    ui_->retranslateUi(this);
    Load();
    if (!anchor_.isEmpty()) ui_->CppWebBrowser1->scrollToAnchor(anchor_);
  }
  QDialog::changeEvent(event);
}

}  // namespace ktr
