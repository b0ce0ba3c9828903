#pragma once
// The snippet generators of the editor's context menu: one menu entry per
// generator, each asking for its values in its dialog (when it has one) and
// inserting the finished lines above the caret line of the document.
//
// The dialogs are made once, when this object is made, and keep their values
// between uses.

#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>

#include "workbench/editor_document.h"
#include "workbench/snippets.h"
#include "workbench/ui/help_dialogs.h"

class QMenu;
class QWidget;

namespace ktr {

struct InsertHelpContext {
  QWidget* parent = nullptr;    // the dialogs are centred on it
  VariableNamesFn variables;    // the variables of the last compile
  UnitTextFn accelerationUnit;  // the main window's unit texts
  UnitTextFn velocityUnit;
  IoCountFn inputCount;  // the connected controller's inputs and outputs
  IoCountFn outputCount;
};

class InsertHelp : public QObject {
  Q_OBJECT
 public:
  explicit InsertHelp(InsertHelpContext context);
  ~InsertHelp() override;

  // Appends the generator entries to menu: a separator, ENABLE .. ZEROPOS, a
  // separator, DELAY .. JUMP. Each action is named as its entry ("ENABLE") and
  // works on doc, which must outlive the menu. The captions follow the active
  // language each time the menu opens.
  void AddMenuEntries(QMenu* menu, EditorDocument* doc);
  // Runs the generator of an entry: asks its dialog (JUMP with the labels of
  // doc), then inserts above the caret line. False when nothing was inserted.
  bool Run(SnippetItem item, EditorDocument& doc);
  // The same by menu item name; false for a name without a generator.
  bool RunByName(const QString& name, EditorDocument& doc);

  // The dialog of an entry, nullptr for the entries written without one.
  HelpDialogBase* Dialog(SnippetItem item) const;
  TTHelp_SelectRegister* picker() const { return picker_; }

  TTHelp_EN* en() const { return en_; }
  TTHelp_RAMP* ramp() const { return ramp_; }
  TTHelp_SETVEL* setVel() const { return setVel_; }
  TTHelp_SETPOS* setPos() const { return setPos_; }
  TTHelp_HOME* home() const { return home_; }
  TTHelp_Delay* delay() const { return delay_; }
  TTHelp_SetOUT* setOut() const { return setOut_; }
  TTHelp_SETReg* setReg() const { return setReg_; }
  TTHelp_IFIN* ifIn() const { return ifIn_; }
  TTHelp_IFVar* ifVar() const { return ifVar_; }
  TTHelp_Label* label() const { return label_; }
  TTHelp_Jump* jump() const { return jump_; }

 private:
  static void Retranslate(QMenu* menu);

  InsertHelpContext context_;
  // The dialogs are children of the parent window and live as long as it.
  QPointer<TTHelp_SelectRegister> picker_;
  QPointer<TTHelp_EN> en_;
  QPointer<TTHelp_RAMP> ramp_;
  QPointer<TTHelp_SETVEL> setVel_;
  QPointer<TTHelp_SETPOS> setPos_;
  QPointer<TTHelp_HOME> home_;
  QPointer<TTHelp_Delay> delay_;
  QPointer<TTHelp_SetOUT> setOut_;
  QPointer<TTHelp_SETReg> setReg_;
  QPointer<TTHelp_IFIN> ifIn_;
  QPointer<TTHelp_IFVar> ifVar_;
  QPointer<TTHelp_Label> label_;
  QPointer<TTHelp_Jump> jump_;
};

}  // namespace ktr
