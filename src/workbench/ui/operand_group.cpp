/*
 * Binds one operand's controls on a dialog form, found by names built from the group number, and
 * switches which of them are shown for the chosen kind. The type combo's index selects a kind from
 * kinds_. ApplyType sets the label and the visibility, and in register mode ApplyListChoice shows
 * the index combo only for rows of the fixed registers. Refill fills the register and index lists
 * for each showing, and Values reads everything back for the generator.
 */
#include "workbench/ui/operand_group.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <stdexcept>

namespace ktr {

namespace {

template <class T>
T* Child(QWidget* dialog, const QString& name) {
  T* w = dialog->findChild<T*>(name);
  // A form whose control names do not match throws here, at construction, rather than failing
  // later on a null pointer.
  if (!w) throw std::logic_error("missing control " + name.toStdString());
  return w;
}

}  // namespace

OperandGroup::OperandGroup(QWidget* dialog, int n, std::vector<OperandKind> kinds)
    : QObject(dialog), kinds_(std::move(kinds)) {
  // For n = 1 the names read "Cb_Arg1Type", "Edit_Arg1_Val", "ListBox_Arg1_Reg" and so on.
  const QString a = QStringLiteral("Arg%1").arg(n);
  type = Child<QComboBox>(dialog, QStringLiteral("Cb_%1Type").arg(a));
  label = Child<QLabel>(dialog, QStringLiteral("Cb_%1Label").arg(a));
  value = Child<QLineEdit>(dialog, QStringLiteral("Edit_%1_Val").arg(a));
  modbusType = Child<QComboBox>(dialog, QStringLiteral("Cb_%1_ModbusType").arg(a));
  modbusLabel = Child<QLabel>(dialog, QStringLiteral("Label_%1_Modbus").arg(a));
  list = Child<QListWidget>(dialog, QStringLiteral("ListBox_%1_Reg").arg(a));
  index = Child<QComboBox>(dialog, QStringLiteral("Cb_%1_RegXNo").arg(a));
  indexLabel = Child<QLabel>(dialog, QStringLiteral("Label_%1_RegXNo").arg(a));
  connect(type, qOverload<int>(&QComboBox::currentIndexChanged), this, [this] { ApplyType(); });
  connect(list, &QListWidget::currentRowChanged, this, [this] {
    // Row changes in the other modes are ignored; switching to Register runs ApplyListChoice
    // through ApplyType.
    if (Kind() == OperandKind::Register) ApplyListChoice();
  });
}

OperandKind OperandGroup::Kind() const {
  const int i = type->currentIndex();
  // An index out of range (-1 on an empty combo, or more items than kinds) falls back to the last
  // kind, or to Number when there are no kinds.
  if (i < 0 || i >= int(kinds_.size())) return kinds_.empty() ? OperandKind::Number : kinds_.back();
  return kinds_[std::size_t(i)];
}

void OperandGroup::Refill(const std::vector<std::string>& variables) {
  list->clear();
  for (const auto& name : RegisterListNames(variables)) list->addItem(QString::fromStdString(name));
  // The first row is selected, and ApplyType at the end sets the visibility for the new content.
  list->setCurrentRow(0);
  index->clear();
  for (const auto& item : IndexComboItems()) index->addItem(QString::fromStdString(item));
  index->setCurrentIndex(0);
  ApplyType();
}

void OperandGroup::ApplyType() {
  const OperandKind kind = Kind();
  switch (kind) {
    case OperandKind::Number:
      label->setText(QCoreApplication::translate("OperandGroup", "Wartość"));
      break;
    case OperandKind::Modbus:
      label->setText(QCoreApplication::translate("OperandGroup", "Numer rejestru (0-498)"));
      break;
    case OperandKind::Register:
      label->setText(QCoreApplication::translate("OperandGroup", "Nazwa rejestru"));
      break;
  }
  value->setVisible(kind != OperandKind::Register);
  modbusType->setVisible(kind == OperandKind::Modbus);
  modbusLabel->setVisible(kind == OperandKind::Modbus);
  list->setVisible(kind == OperandKind::Register);
  if (kind == OperandKind::Register) {
    ApplyListChoice();
  } else {
    index->setVisible(false);
    indexLabel->setVisible(false);
  }
}

// The index combo belongs to the 31 registers; it can be chosen only for those
// that take an index.
void OperandGroup::ApplyListChoice() {
  const int row = list->currentRow();
  // Rows from kRegisterListRegisters on hold variable names, which take no index.
  const bool isRegister = row >= 0 && row < kRegisterListRegisters;
  index->setVisible(isRegister);
  indexLabel->setVisible(isRegister);
  // For a register without an index the combo stays visible but disabled.
  if (isRegister) index->setEnabled(RegisterListIndexed(row));
}

OperandGroupValues OperandGroup::Values() const {
  OperandGroupValues v;
  v.kind = Kind();
  v.value = value->text().toStdString();
  // With nothing selected (-1) the first Modbus type is read.
  v.modbus = ModbusType(std::max(0, modbusType->currentIndex()));
  // Stays -1 when no row is selected, and listEntry then keeps its default.
  v.listPosition = list->currentRow();
  if (const QListWidgetItem* item = list->currentItem()) v.listEntry = item->text().toStdString();
  v.index = index->currentText().toStdString();
  return v;
}

}  // namespace ktr
