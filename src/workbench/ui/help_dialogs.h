#pragma once
// The small modal dialogs that collect a command's values for the snippet
// generators, the register picker they call with "Z rejestru", and the index
// dialog of the watch list. Each is created once and keeps what was typed
// until its next use; "Wstaw" accepts, "Anuluj", Escape and the close box
// reject.

#include <QDialog>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "workbench/snippets.h"

class QLineEdit;
class QPushButton;

namespace Ui {
class TTHelp_EN;
class TTHelp_Delay;
class TTHelp_HOME;
class TTHelp_SETVEL;
class TTHelp_SETPOS;
class TTHelp_RAMP;
class TTHelp_SetOUT;
class TTHelp_IFIN;
class TTHelp_Label;
class TTHelp_Jump;
class TTHelp_IFVar;
class TTHelp_SETReg;
class TTHelp_SelectRegister;
class TFGetVal;
}  // namespace Ui

namespace ktr {

class OperandGroup;

// The variable names of the last compile, in order; the register lists show
// them after the 31 registers.
using VariableNamesFn = std::function<std::vector<std::string>()>;
// The main window's unit texts ("mm/s2", "mm/s"); empty before a unit is set.
using UnitTextFn = std::function<QString()>;
// How many digital inputs or outputs the connected controller has; 0 when
// none is connected or it does not say.
using IoCountFn = std::function<int()>;

// What every dialog shares: a tool window with a close box only, centred on
// its parent, "Wstaw" and "Anuluj".
class HelpDialogBase : public QDialog {
  Q_OBJECT
 public:
  explicit HelpDialogBase(QWidget* parent);
  // Shows the dialog modally; true when it was closed with "Wstaw".
  bool Ask();
  // Writes what the dialog holds into the generator's values.
  virtual void Read(SnippetValues& values) const = 0;

 protected:
  // Call after setupUi: binds "Wstaw" and "Anuluj".
  void BindButtons(QPushButton* ok, QPushButton* cancel);
  void changeEvent(QEvent* event) override;
  // The language changed: the form's texts again.
  virtual void Retranslate() = 0;
  void showEvent(QShowEvent* event) override;
  // Called before every showing.
  virtual void Prepare() {}
};

// Escape closes dialog without its result, whichever control has the focus.
void InstallEscapeFilter(QDialog* dialog);

// The register picker: "Z rejestru" of the one-value dialogs.
class TTHelp_SelectRegister : public QDialog {
  Q_OBJECT
 public:
  TTHelp_SelectRegister(VariableNamesFn variables, QWidget* parent = nullptr);
  ~TTHelp_SelectRegister() override;

  // Shows the picker modally; the operand picked with "Wstaw", nullopt otherwise.
  std::optional<QString> Pick();
  // The last text picked with "Wstaw".
  const QString& result() const { return result_; }
  Ui::TTHelp_SelectRegister& ui() { return *ui_; }
  OperandGroup& group() { return *group_; }

 protected:
  void showEvent(QShowEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  std::unique_ptr<Ui::TTHelp_SelectRegister> ui_;
  VariableNamesFn variables_;
  OperandGroup* group_ = nullptr;
  QString result_;
};

// The index dialog of the watch list: "1" .. "16".
class TFGetVal : public QDialog {
  Q_OBJECT
 public:
  explicit TFGetVal(QWidget* parent = nullptr);
  ~TFGetVal() override;
  // Places the dialog with its top left corner at topLeft (screen
  // coordinates), shows it modally and returns the index chosen, however the
  // dialog was closed.
  int AskIndex(const QPoint& topLeft);
  // The index selected now (1 .. 16).
  int SelectedIndex() const;
  Ui::TFGetVal& ui() { return *ui_; }

 protected:
  void changeEvent(QEvent* event) override;

 private:
  std::unique_ptr<Ui::TFGetVal> ui_;
};

class TTHelp_EN : public HelpDialogBase {
  Q_OBJECT
 public:
  explicit TTHelp_EN(QWidget* parent = nullptr);
  ~TTHelp_EN() override;
  void Read(SnippetValues& values) const override;
  Ui::TTHelp_EN& ui() { return *ui_; }

 protected:
  void Retranslate() override;

 private:
  std::unique_ptr<Ui::TTHelp_EN> ui_;
};

// The dialogs with one value field and the button "Z rejestru".
class OneValueDialog : public HelpDialogBase {
  Q_OBJECT
 public:
  OneValueDialog(TTHelp_SelectRegister* picker, QWidget* parent);

 protected:
  void BindPicker(QPushButton* button, QLineEdit* field);

 private:
  TTHelp_SelectRegister* picker_;
};

class TTHelp_Delay : public OneValueDialog {
  Q_OBJECT
 public:
  explicit TTHelp_Delay(TTHelp_SelectRegister* picker, QWidget* parent = nullptr);
  ~TTHelp_Delay() override;
  void Read(SnippetValues& values) const override;
  Ui::TTHelp_Delay& ui() { return *ui_; }

 protected:
  void Retranslate() override;

 private:
  std::unique_ptr<Ui::TTHelp_Delay> ui_;
};

class TTHelp_HOME : public OneValueDialog {
  Q_OBJECT
 public:
  explicit TTHelp_HOME(TTHelp_SelectRegister* picker, QWidget* parent = nullptr);
  ~TTHelp_HOME() override;
  void Read(SnippetValues& values) const override;
  Ui::TTHelp_HOME& ui() { return *ui_; }

 protected:
  void Retranslate() override;

 private:
  std::unique_ptr<Ui::TTHelp_HOME> ui_;
};

class TTHelp_SETVEL : public OneValueDialog {
  Q_OBJECT
 public:
  explicit TTHelp_SETVEL(TTHelp_SelectRegister* picker, QWidget* parent = nullptr);
  ~TTHelp_SETVEL() override;
  void Read(SnippetValues& values) const override;
  Ui::TTHelp_SETVEL& ui() { return *ui_; }

 protected:
  void Retranslate() override;

 private:
  std::unique_ptr<Ui::TTHelp_SETVEL> ui_;
};

class TTHelp_SETPOS : public OneValueDialog {
  Q_OBJECT
 public:
  explicit TTHelp_SETPOS(TTHelp_SelectRegister* picker, QWidget* parent = nullptr);
  ~TTHelp_SETPOS() override;
  void Read(SnippetValues& values) const override;
  Ui::TTHelp_SETPOS& ui() { return *ui_; }

 protected:
  void Retranslate() override;

 private:
  std::unique_ptr<Ui::TTHelp_SETPOS> ui_;
};

class TTHelp_RAMP : public HelpDialogBase {
  Q_OBJECT
 public:
  TTHelp_RAMP(UnitTextFn accUnit, UnitTextFn velUnit, QWidget* parent = nullptr);
  ~TTHelp_RAMP() override;
  void Read(SnippetValues& values) const override;
  Ui::TTHelp_RAMP& ui() { return *ui_; }

 protected:
  void Retranslate() override;
  void Prepare() override;

 private:
  void ApplyChoice();
  std::unique_ptr<Ui::TTHelp_RAMP> ui_;
  UnitTextFn accUnit_;
  UnitTextFn velUnit_;
};

class TTHelp_SetOUT : public HelpDialogBase {
  Q_OBJECT
 public:
  // count: the outputs (inputs) the list offers; without one, or while it
  // gives 0, the list of the form stays.
  explicit TTHelp_SetOUT(QWidget* parent = nullptr, IoCountFn count = {});
  ~TTHelp_SetOUT() override;
  void Read(SnippetValues& values) const override;
  Ui::TTHelp_SetOUT& ui() { return *ui_; }

 protected:
  void Retranslate() override;
  void Prepare() override;

 private:
  std::unique_ptr<Ui::TTHelp_SetOUT> ui_;
  IoCountFn count_;
  int formCount_ = 0;
};

class TTHelp_IFIN : public HelpDialogBase {
  Q_OBJECT
 public:
  // count: the outputs (inputs) the list offers; without one, or while it
  // gives 0, the list of the form stays.
  explicit TTHelp_IFIN(QWidget* parent = nullptr, IoCountFn count = {});
  ~TTHelp_IFIN() override;
  void Read(SnippetValues& values) const override;
  Ui::TTHelp_IFIN& ui() { return *ui_; }

 protected:
  void Retranslate() override;
  void Prepare() override;

 private:
  std::unique_ptr<Ui::TTHelp_IFIN> ui_;
  IoCountFn count_;
  int formCount_ = 0;
};

class TTHelp_Label : public HelpDialogBase {
  Q_OBJECT
 public:
  explicit TTHelp_Label(QWidget* parent = nullptr);
  ~TTHelp_Label() override;
  void Read(SnippetValues& values) const override;
  Ui::TTHelp_Label& ui() { return *ui_; }

 protected:
  void Retranslate() override;

 private:
  std::unique_ptr<Ui::TTHelp_Label> ui_;
};

class TTHelp_Jump : public HelpDialogBase {
  Q_OBJECT
 public:
  explicit TTHelp_Jump(QWidget* parent = nullptr);
  ~TTHelp_Jump() override;
  // The labels of the program about to be shown (from the label pre-pass).
  void SetLabels(const std::vector<std::string>& labels);
  void Read(SnippetValues& values) const override;
  Ui::TTHelp_Jump& ui() { return *ui_; }

 protected:
  void Retranslate() override;

 private:
  void UpdateOk();
  std::unique_ptr<Ui::TTHelp_Jump> ui_;
};

// The two dialogs with operand groups.
class TTHelp_IFVar : public HelpDialogBase {
  Q_OBJECT
 public:
  TTHelp_IFVar(VariableNamesFn variables, QWidget* parent = nullptr);
  ~TTHelp_IFVar() override;
  void Read(SnippetValues& values) const override;
  Ui::TTHelp_IFVar& ui() { return *ui_; }
  OperandGroup& first() { return *first_; }
  OperandGroup& second() { return *second_; }

 protected:
  void Retranslate() override;
  void Prepare() override;

 private:
  std::unique_ptr<Ui::TTHelp_IFVar> ui_;
  VariableNamesFn variables_;
  OperandGroup* first_ = nullptr;
  OperandGroup* second_ = nullptr;
};

class TTHelp_SETReg : public HelpDialogBase {
  Q_OBJECT
 public:
  TTHelp_SETReg(VariableNamesFn variables, QWidget* parent = nullptr);
  ~TTHelp_SETReg() override;
  void Read(SnippetValues& values) const override;
  Ui::TTHelp_SETReg& ui() { return *ui_; }
  OperandGroup& first() { return *first_; }
  OperandGroup& second() { return *second_; }

 protected:
  void Retranslate() override;
  void Prepare() override;

 private:
  std::unique_ptr<Ui::TTHelp_SETReg> ui_;
  VariableNamesFn variables_;
  OperandGroup* first_ = nullptr;
  OperandGroup* second_ = nullptr;
};

}  // namespace ktr
