// SPDX-FileCopyrightText: 2026 The VELMORA developers
//
// SPDX-License-Identifier: MIT

#pragma once
// A run's progress under a window's controls: the test in progress, how many
// of how many, and about how long is left, on a bar that fills as the run
// goes and is full when it ends.

#include <cstdint>
#include <optional>

#include <QElapsedTimer>
#include <QProgressBar>
#include <QTimer>

namespace velmora {

// "45 s", "3 min 20 s", "1 h 05 min".
QString durationText(int64_t ms);

class RunProgress : public QProgressBar {
    Q_OBJECT

public:
    explicit RunProgress(QWidget* parent);

    // A run of `count` tests of about `msPerTest` each begins.
    void beginTests(int count, int64_t msPerTest);
    // Test `number` of the run (1, 2, ...) begins or, with several runs of
    // it, goes on: `name`.
    void testStarting(const QString& name, int number);
    // A run that knows its share done (0 to 1) and, where it can tell, the
    // time left: the sustained write.
    void showShare(const QString& name, double share, std::optional<int64_t> msLeft);
    // The run ended: the bar full when it ran to its end, else left where it
    // stopped.
    void endRun(bool complete);

private:
    void showTestProgress();

    static constexpr int kSteps = 1000;
    QTimer m_ticks;  // the bar moves within a test as its time passes
    QElapsedTimer m_sinceTest;
    QString m_name;
    int m_count = 0;
    int m_number = 0;
    int64_t m_msPerTest = 0;
};

}  // namespace velmora
