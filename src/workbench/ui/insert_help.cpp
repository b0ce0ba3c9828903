/*
 * Creates every generator dialog once and connects the context-menu entries to them. A menu action
 * or RunByName leads to Run, which takes the caret line, looks up the entry's dialog, asks it and
 * reads its values, then passes them to SnippetLines and inserts the result above that line.
 * Entries without a dialog go straight to SnippetLines with default values. Captions come from the
 * menu table in the active language and are set again each time the menu is about to show.
 */
#include "workbench/ui/insert_help.h"

#include <QAction>
#include <QMenu>

#include "util/language.h"

namespace ktr {

namespace {

QString Caption(const SnippetMenuEntry& e) {
  // Any language other than English gets the Polish caption.
  const std::string_view c = CurrentLanguage() == Language::English ? e.captionEn : e.captionPl;
  return QString::fromUtf8(c.data(), qsizetype(c.size()));
}

}  // namespace

InsertHelp::InsertHelp(InsertHelpContext context) : context_(std::move(context)) {
  QWidget* p = context_.parent;
  // The picker is made first because the four one-value dialogs share it.
  picker_ = new TTHelp_SelectRegister(context_.variables, p);
  en_ = new TTHelp_EN(p);
  ramp_ = new TTHelp_RAMP(context_.accelerationUnit, context_.velocityUnit, p);
  setVel_ = new TTHelp_SETVEL(picker_, p);
  setPos_ = new TTHelp_SETPOS(picker_, p);
  home_ = new TTHelp_HOME(picker_, p);
  delay_ = new TTHelp_Delay(picker_, p);
  setOut_ = new TTHelp_SetOUT(p, context_.outputCount);
  setReg_ = new TTHelp_SETReg(context_.variables, p);
  ifIn_ = new TTHelp_IFIN(p, context_.inputCount);
  ifVar_ = new TTHelp_IFVar(context_.variables, p);
  label_ = new TTHelp_Label(p);
  jump_ = new TTHelp_Jump(p);
}

InsertHelp::~InsertHelp() {
  // Without a parent window nobody else deletes them.
  if (!context_.parent) {
    for (QDialog* d : std::initializer_list<QDialog*>{picker_, en_, ramp_, setVel_, setPos_, home_, delay_, setOut_,
                                                      setReg_, ifIn_, ifVar_, label_, jump_})
      delete d;
  }
}

HelpDialogBase* InsertHelp::Dialog(SnippetItem item) const {
  switch (item) {
    case SnippetItem::Enable:
      return en_;
    case SnippetItem::Ramp:
      return ramp_;
    case SnippetItem::SetVel:
      return setVel_;
    case SnippetItem::SetPos:
      return setPos_;
    case SnippetItem::Home:
      return home_;
    case SnippetItem::Delay:
      return delay_;
    case SnippetItem::SetOut:
      return setOut_;
    case SnippetItem::SetReg:
      return setReg_;
    case SnippetItem::IfIn:
      return ifIn_;
    case SnippetItem::IfVar:
      return ifVar_;
    case SnippetItem::Label:
      return label_;
    case SnippetItem::Jump:
      return jump_;
    case SnippetItem::Brake:
    case SnippetItem::Stop:
    case SnippetItem::WaitPos:
    case SnippetItem::ZeroPos:
      return nullptr;
  }
  // Reached only for a value outside the enumerators.
  return nullptr;
}

bool InsertHelp::Run(SnippetItem item, EditorDocument& doc) {
  // The caret line is taken first: the dialog may not change where the lines go.
  const int line = doc.CaretLine();
  SnippetValues values;
  if (HelpDialogBase* dialog = Dialog(item)) {
    // The labels are collected from the document before each JUMP dialog, so the list matches the
    // current text.
    if (item == SnippetItem::Jump) jump_->SetLabels(ProgramLabels(DocumentLines(doc)));
    // Cancelling leaves the document untouched; the dialog still keeps what was typed.
    if (!dialog->Ask()) return false;
    dialog->Read(values);
  }
  const auto lines = SnippetLines(item, values);
  // An empty result inserts nothing and counts as not run.
  if (lines.empty()) return false;
  InsertSnippet(doc, line, lines);
  return true;
}

bool InsertHelp::RunByName(const QString& name, EditorDocument& doc) {
  const std::string n = name.toStdString();
  const SnippetMenuEntry* entry = FindSnippetMenuEntry(n);
  // An unknown name gives false without running any dialog.
  return entry && Run(entry->item, doc);
}

void InsertHelp::AddMenuEntries(QMenu* menu, EditorDocument* doc) {
  for (const SnippetMenuEntry& e : SnippetMenu()) {
    if (e.separatorBefore) menu->addSeparator();
    QAction* action = menu->addAction(Caption(e));
    action->setObjectName(QString::fromUtf8(e.name.data(), qsizetype(e.name.size())));
    const SnippetItem item = e.item;
    // doc is captured as a raw pointer, so it must outlive the menu.
    connect(action, &QAction::triggered, this, [this, item, doc] { Run(item, *doc); });
  }
  // A menu rebuilt before each popup gets its entries again, but one caption refresh.
  static constexpr const char* kRefreshed = "ktrSnippetCaptions";
  // The flag on the menu means that a menu rebuilt and passed in again gets one aboutToShow
  // connection rather than one more per rebuild.
  if (!menu->property(kRefreshed).toBool()) {
    menu->setProperty(kRefreshed, true);
    connect(menu, &QMenu::aboutToShow, this, [menu] { Retranslate(menu); });
  }
}

void InsertHelp::Retranslate(QMenu* menu) {
  for (QAction* action : menu->actions()) {
    // Actions whose object name is no generator name, such as entries added by other code, keep
    // their text.
    if (const SnippetMenuEntry* e = FindSnippetMenuEntry(action->objectName().toStdString()))
      action->setText(Caption(*e));
  }
}

}  // namespace ktr
