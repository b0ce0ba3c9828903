#pragma once
// A workbench over a fake clock, no serial ports and no USB devices, with a
// config.ini of its own in a fresh folder. Boxes, questions and file dialogs
// go to the scripted dialogs unless a test asks for the real ones.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "app/ui/workbench.h"
#include "support/scripted_dialogs.h"
#include "util/fake_clock.h"
#include "util/language.h"

namespace ktr::testing {

class WorkbenchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    SetCurrentLanguage(Language::Polish);
  }
  void TearDown() override {
    workbench_.reset();
    SetCurrentLanguage(Language::Polish);
  }

  std::string configPath() const { return QDir(dir_.path()).filePath("config.ini").toStdString(); }

  void writeConfig(const std::string& text) {
    QFile f(QString::fromStdString(configPath()));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text.c_str());
  }

  Workbench& start() {
    WorkbenchPlatform platform;
    platform.timers = &clock_;
    platform.clock = &clock_;
    platform.serial = serial_;
    if (!realBoxes_) platform.dialogs = &dialogs_;
    workbench_ = std::make_unique<Workbench>(configPath(), platform);
    workbench_->CreateWindows();
    return *workbench_;
  }

  // Moves virtual time on in display-tick steps, letting Qt deliver the
  // events the ticks post.
  void advance(int ms) {
    for (int t = 0; t < ms; t += 10) {
      clock_.advance(10);
      QCoreApplication::processEvents();
    }
  }

  // Lets the boxes that a handler asked for open: they show once it returned.
  void settle() { QCoreApplication::processEvents(); }

  // The boxes shown so far as "caption: text", questions and file dialogs
  // left out.
  std::vector<std::string> boxes() const {
    std::vector<std::string> shown;
    for (std::size_t i = 0; i < dialogs_.boxes.size(); ++i) {
      const std::string& entry = dialogs_.boxes[i];
      for (const char* kind : {"info:", "warn:", "error:"})
        if (entry.starts_with(kind)) shown.push_back(dialogs_.captions[i] + ": " + entry.substr(std::strlen(kind)));
    }
    return shown;
  }
  void clearBoxes() {
    dialogs_.boxes.clear();
    dialogs_.captions.clear();
  }

  QTemporaryDir dir_;
  FakeClock clock_;
  ScriptedDialogs dialogs_;
  bool realBoxes_ = false;          // real message boxes instead of the scripted dialogs
  SerialPort* serial_ = nullptr;    // the machine's serial port; none when null
  std::unique_ptr<Workbench> workbench_;
};

}  // namespace ktr::testing
