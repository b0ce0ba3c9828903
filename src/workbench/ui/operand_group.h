#pragma once
// One operand group of a dialog: the type combo, its label, the value field,
// the Modbus type, the register list and the index combo that together name a
// number, a Modbus register, a controller register or a variable.

#include <QObject>
#include <functional>
#include <string>
#include <vector>

#include "workbench/snippets.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QWidget;

namespace ktr {

class OperandGroup : public QObject {
  Q_OBJECT
 public:
  // Binds the controls named Cb_Arg<n>Type ... Cb_Arg<n>_RegXNo inside dialog.
  // kinds gives the operand kind of each item of the type combo.
  OperandGroup(QWidget* dialog, int n, std::vector<OperandKind> kinds);

  // Refills the register list (registers, then variables) and the index combo,
  // selects their first entries and shows the controls of the current type.
  void Refill(const std::vector<std::string>& variables);
  OperandGroupValues Values() const;
  std::string Text() const { return OperandText(Values()); }
  OperandKind Kind() const;

  QComboBox* type = nullptr;
  QLabel* label = nullptr;
  QLineEdit* value = nullptr;
  QComboBox* modbusType = nullptr;
  QLabel* modbusLabel = nullptr;
  QListWidget* list = nullptr;
  QComboBox* index = nullptr;
  QLabel* indexLabel = nullptr;

 private:
  void ApplyType();
  void ApplyListChoice();

  std::vector<OperandKind> kinds_;
};

}  // namespace ktr
