#pragma once
// The connector windows: a model's connectors drawn as labelled boxes, one
// per connector, each listing its signals with what they do. Built from the
// workbench's own knowledge of the model; no pin numbers are shown because
// none are known here.

#include <QDialog>
#include <string>

#include "tools/model_connectors.h"

class QGridLayout;

namespace ktr {

class ConnectorWindow : public QDialog {
  Q_OBJECT
 public:
  ConnectorWindow(const std::string& model, QWidget* parent = nullptr);

  const std::string& model() const { return model_; }
  // Shows the window over the centre of its parent, or brings it to the front.
  void Open();

 protected:
  void changeEvent(QEvent* event) override;

 private:
  void Build();

  std::string model_;
  QGridLayout* grid_ = nullptr;
};

class TFdevKTR310 : public ConnectorWindow {
  Q_OBJECT
 public:
  explicit TFdevKTR310(QWidget* parent = nullptr) : ConnectorWindow("KTR310", parent) {}
};

class TFdevKTR320 : public ConnectorWindow {
  Q_OBJECT
 public:
  explicit TFdevKTR320(QWidget* parent = nullptr) : ConnectorWindow("KTR320", parent) {}
};

class TFdevPRXKTR : public ConnectorWindow {
  Q_OBJECT
 public:
  explicit TFdevPRXKTR(QWidget* parent = nullptr) : ConnectorWindow("PRX-KTR", parent) {}
};

}  // namespace ktr
