/*
 * Builds the replace dialog and reads it back after exec. The caller fills it first with SetWhat,
 * SetWith, SetOptions and OfferSelectionScope. After an accepted exec, What, With, Options,
 * SelectionOnly and ReplaceAllChosen describe the request. Both accepting buttons end in accept,
 * so replaceAll_ records which of them closed the dialog.
 */
#include "workbench/ui/editor_find_dialog.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace ktr {

EditorFindDialog::EditorFindDialog(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("EditorReplaceDialog"));
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  what_ = new QLineEdit(this);
  what_->setObjectName(QStringLiteral("Edit_FindText"));
  what_->setMinimumWidth(260);
  form->addRow(tr("Szukany tekst:"), what_);
  with_ = new QLineEdit(this);
  with_->setObjectName(QStringLiteral("Edit_ReplaceText"));
  form->addRow(tr("Zamień na:"), with_);
  layout->addLayout(form);
  caseSensitive_ = new QCheckBox(tr("Uwzględniaj wielkość liter"), this);
  wholeWords_ = new QCheckBox(tr("Tylko całe wyrazy"), this);
  layout->addWidget(caseSensitive_);
  layout->addWidget(wholeWords_);
  selectionOnly_ = new QCheckBox(tr("Zamień wszystko tylko w zaznaczeniu"), this);
  selectionOnly_->setObjectName(QStringLiteral("Cb_SelectionOnly"));
  // Disabled until OfferSelectionScope enables it, so the scope can be ticked only when the caller
  // reports a selection.
  selectionOnly_->setEnabled(false);
  layout->addWidget(selectionOnly_);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  auto* ok = new QPushButton(tr("Zamień"), this);
  // As the default button it takes Enter in either field, so Enter replaces one occurrence, not
  // all.
  ok->setDefault(true);
  buttons->addWidget(ok);
  // Each accepting button sets replaceAll_ before accept, so the flag matches the button that
  // closed the dialog. Cancel leaves it as it was.
  connect(ok, &QPushButton::clicked, this, [this] {
    replaceAll_ = false;
    accept();
  });
  auto* all = new QPushButton(tr("Zamień wszystko"), this);
  buttons->addWidget(all);
  connect(all, &QPushButton::clicked, this, [this] {
    replaceAll_ = true;
    accept();
  });
  auto* cancel = new QPushButton(tr("Anuluj"), this);
  buttons->addWidget(cancel);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  layout->addLayout(buttons);
}

void EditorFindDialog::SetWhat(const QString& text) {
  what_->setText(text);
  // The seeded text is selected, so typing replaces it at once.
  what_->selectAll();
}
void EditorFindDialog::SetWith(const QString& text) { with_->setText(text); }
void EditorFindDialog::SetOptions(const SearchOptions& options) {
  caseSensitive_->setChecked(options.caseSensitive);
  wholeWords_->setChecked(options.wholeWords);
}
void EditorFindDialog::OfferSelectionScope(bool offered) {
  selectionOnly_->setEnabled(offered);
  // Unticking as well as disabling keeps SelectionOnly false whenever no selection was offered,
  // even after an earlier tick.
  if (!offered) selectionOnly_->setChecked(false);
}
bool EditorFindDialog::SelectionOnly() const { return selectionOnly_->isChecked(); }
QString EditorFindDialog::What() const { return what_->text(); }
QString EditorFindDialog::With() const { return with_->text(); }
SearchOptions EditorFindDialog::Options() const {
  return SearchOptions{caseSensitive_->isChecked(), wholeWords_->isChecked()};
}

}  // namespace ktr
