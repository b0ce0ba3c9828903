/*
 * Keeps the editor's helper windows and the sources that feed them. Each Create call builds one
 * window with parent_ as parent, except InsertHelp, which is owned here. The sources are read
 * through lambdas capturing this, so setters may come after the Create calls, and an unset source
 * gives nullptr, an empty text or zero.
 */
#include "workbench/ui/program_windows.h"

#include "workbench/ui/insert_help.h"
#include "workbench/ui/tf_pos_panel.h"
#include "workbench/ui/tf_voz_help.h"

namespace ktr {

ProgramWindows::ProgramWindows(QWidget* parent) : parent_(parent) {}

ProgramWindows::~ProgramWindows() = default;

TFPosPanel* ProgramWindows::posPanel() const { return posPanel_; }
TFVozHelp* ProgramWindows::vozHelp() const { return vozHelp_; }
InsertHelp* ProgramWindows::insertHelp() const { return insertHelp_.get(); }

void ProgramWindows::CreatePosPanel() {
  posPanel_ = new TFPosPanel(parent_);
  // The document is looked up at each use; nullptr until SetDocument is called.
  posPanel_->SetDocument([this] { return document_ ? document_() : nullptr; });
}

void ProgramWindows::CreateVozHelp() { vozHelp_ = new TFVozHelp(parent_); }

void ProgramWindows::CreateGetVal() { getVal_ = new TFGetVal(parent_); }

void ProgramWindows::CreateCommandDialogs() {
  InsertHelpContext context;
  context.parent = parent_;
  // The sources are read at each showing, so the editor may plug them in later.
  context.variables = [this] { return Variables(); };
  context.accelerationUnit = [this] { return accUnit_ ? accUnit_() : QString(); };
  context.velocityUnit = [this] { return velUnit_ ? velUnit_() : QString(); };
  context.inputCount = [this] { return inputs_ ? inputs_() : 0; };
  context.outputCount = [this] { return outputs_ ? outputs_() : 0; };
  // Owned by the unique_ptr, while the other windows are held in QPointers that turn null when Qt
  // deletes them.
  insertHelp_ = std::make_unique<InsertHelp>(std::move(context));
}

void ProgramWindows::SetUnitSource(UnitTextFn acceleration, UnitTextFn velocity) {
  accUnit_ = std::move(acceleration);
  velUnit_ = std::move(velocity);
}

void ProgramWindows::SetIoCountSource(IoCountFn inputs, IoCountFn outputs) {
  inputs_ = std::move(inputs);
  outputs_ = std::move(outputs);
}

void ProgramWindows::SetDocument(std::function<EditorDocument*()> document) { document_ = std::move(document); }

}  // namespace ktr
