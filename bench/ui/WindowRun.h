#pragma once

#include <QStringList>

class TSorvaneMain;

namespace Bench {

// Runs the application's event loop for ms milliseconds, as the program runs it: QTest::qWait
// would sleep between its rounds of events.
void runEventLoopFor(int ms);

// Puts paths in the window's list in place of what it held, and lets the window show them.
void listOnly(TSorvaneMain &window, const QStringList &paths);

// Sets JobsSpinBox to jobs, clicks "実行" and runs the application's event loop until the batch
// ends (BreakButton disabled again), and gives the wall time in milliseconds. Stops the program
// unless every entry ended done. The batch's last frame is painted before this returns, so that it
// counts in the window's CPU time rather than in the next step's.
qint64 timeWindow(TSorvaneMain &window, int jobs);

} // namespace Bench
