// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#pragma once
// The application: runs the main dialog modally; the program ends with it.

#include <functional>

#include <QApplication>

#include "ui/bench_dialog.h"

namespace velmora {

class BenchApp : public QApplication {
    Q_OBJECT

public:
    // The program has no options of its own; Qt's (-style, -platform,
    // -stylesheet, ...) reach Qt. QApplication keeps argc and argv for its
    // whole life.
    BenchApp(int& argc, char** argv);

    // Runs the dialog until it has ended (and any run with it); returns the
    // program's exit status. Runs keep the machine awake through logind
    // (QtDBus) unless the options name a sleep lock of their own. The
    // benchmark tools pass their own options and watch the dialog through
    // beforeShow; the program passes neither.
    int initInstance(BenchDialogOptions options = {},
                     const std::function<void(BenchDialog&)>& beforeShow = {});
};

}  // namespace velmora
