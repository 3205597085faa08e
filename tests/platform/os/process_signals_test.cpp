// A stopped run ends as killed by the stop signal once its own shutdown is done, which is
// what a parent reads from the status; the ends that are the run's own keep their status.
// Each case runs in a child process (a death test), since the end is the process's.
#include <gtest/gtest.h>
#include <signal.h>

#include "platform/os/process_signals.h"

namespace {
volatile sig_atomic_t g_asked = 0;
extern "C" void AskStop(int) { g_asked = 1; }

// The run as a host meets it: stop signals arrive, the run notices them and shuts down, and
// main ends with the run's status.
int RunStoppedBy(std::initializer_list<int> signals, int runStatus) {
  platform::OnStopSignals(AskStop);
  for (const int s : signals) raise(s);
  if (g_asked == 0) return 99;  // the handler never ran: the signal would have killed us
  return platform::EndAsStopped(runStatus);
}
}  // namespace

TEST(ProcessSignalsDeathTest, AStoppedRunEndsAsKilledByItsSignal) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  for (const int s : {SIGTERM, SIGINT, SIGHUP}) {
    EXPECT_EXIT(std::exit(RunStoppedBy({s}, 0)), testing::KilledBySignal(s), "") << strsignal(s);
  }
  // The first stop is the one that ended the run; a second only hurried it.
  EXPECT_EXIT(std::exit(RunStoppedBy({SIGHUP, SIGTERM}, 0)), testing::KilledBySignal(SIGHUP), "");
}

TEST(ProcessSignalsDeathTest, OwnEndsAndFailuresKeepTheirStatus) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // No signal: a key or a closed window ended the run.
  EXPECT_EXIT(std::exit(platform::EndAsStopped(0)), testing::ExitedWithCode(0), "");
  EXPECT_EXIT(std::exit(platform::EndAsStopped(1)), testing::ExitedWithCode(1), "");
  // A run that failed says so even when a stop came too.
  EXPECT_EXIT(std::exit(RunStoppedBy({SIGTERM}, 1)), testing::ExitedWithCode(1), "");
}
