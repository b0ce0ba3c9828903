#pragma once
// The editor's helper windows in one place: the position table, the language
// help, the index dialog, and the snippet generators with their command
// dialogs and the register picker. Each is created once, by its Create call in
// the workbench's creation order, as a child of the window that opens them.
//
// The editor plugs in what only it knows: the variables of its last compile,
// the document the position table writes into, the unit texts.

#include <QPointer>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "workbench/editor_document.h"
#include "workbench/ui/help_dialogs.h"

class QWidget;

namespace ktr {

class InsertHelp;
class TFPosPanel;
class TFVozHelp;

class ProgramWindows {
 public:
  // parent: the program editor, which opens them; the dialogs are centred on it.
  explicit ProgramWindows(QWidget* parent);
  ~ProgramWindows();

  // Creation, in the creation order: TFPosPanel, TFVozHelp, TFGetVal, then
  // the command dialogs with the register picker (TTHelp_...) in one call.
  void CreatePosPanel();
  void CreateVozHelp();
  void CreateGetVal();
  void CreateCommandDialogs();

  // The variables of the last compile, read whenever a register list fills.
  void SetVariableSource(VariableNamesFn variables) { variables_ = std::move(variables); }
  // The main window's unit texts for the ramp dialog.
  void SetUnitSource(UnitTextFn acceleration, UnitTextFn velocity);
  // The connected controller's inputs and outputs for the IN and OUT lists.
  void SetIoCountSource(IoCountFn inputs, IoCountFn outputs);
  // The program document "Wstaw zaznaczoną pozycję do programu" writes into.
  void SetDocument(std::function<EditorDocument*()> document);

  TFPosPanel* posPanel() const;
  TFVozHelp* vozHelp() const;
  TFGetVal* getVal() const { return getVal_; }
  InsertHelp* insertHelp() const;

 private:
  std::vector<std::string> Variables() const { return variables_ ? variables_() : std::vector<std::string>{}; }

  QWidget* parent_;
  VariableNamesFn variables_;
  UnitTextFn accUnit_;
  UnitTextFn velUnit_;
  IoCountFn inputs_;
  IoCountFn outputs_;
  std::function<EditorDocument*()> document_;
  QPointer<TFPosPanel> posPanel_;
  QPointer<TFVozHelp> vozHelp_;
  QPointer<TFGetVal> getVal_;
  std::unique_ptr<InsertHelp> insertHelp_;
};

}  // namespace ktr
