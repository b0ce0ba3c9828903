#pragma once
// QScintilla's headers use Qt's "signals" and "slots" keywords, which the
// project switches off (core headers use those words as names); they are
// spelled out for these headers only.

#include <QObject>

#define signals Q_SIGNALS
#define slots Q_SLOTS
#include <Qsci/qscilexercustom.h>
#include <Qsci/qsciscintilla.h>
#undef signals
#undef slots
