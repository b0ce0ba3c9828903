#pragma once
// A line recording shown as a list of messages: time, direction, name, size,
// the request a reply answered with its round trip, and the bytes. Replies
// that answered nothing and requests sent again stand out.

#include <QWidget>
#include <string>
#include <vector>

#include "protocol/recording_rows.h"

class QLabel;
class QTableWidget;

namespace ktr {

class RecordingView : public QWidget {
  Q_OBJECT
 public:
  explicit RecordingView(QWidget* parent = nullptr);

  // Shows the recording read from path (its name in the caption).
  void Show(const std::string& path, const std::vector<RecordedMessage>& recording);

  QTableWidget* table() const { return table_; }
  QLabel* summary() const { return summary_; }

 protected:
  void changeEvent(QEvent* event) override;

 private:
  // The recording shown, in the language shown.
  void Fill();

  QTableWidget* table_;
  QLabel* summary_;
  std::string path_;
  std::vector<RecordedMessage> recording_;
};

}  // namespace ktr
