// Runs part of a test in a forked child, for behaviour that ends or traps the
// whole process.
#ifndef TOLVANE_TESTS_CHILD_PROCESS_H
#define TOLVANE_TESTS_CHILD_PROCESS_H

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>

namespace child_test {

struct ChildOutcome {
  std::string output;  // all the child wrote to the captured descriptor
  int status = 0;      // as waitpid reports it
};

// Runs body in a forked child whose descriptor `captured` goes to a pipe; the
// parent reads all of it, then waits.  A body that returns ends the child with
// _exit(0), which flushes no stream; one that hangs is ended by SIGALRM.
template <typename Body>
ChildOutcome run_in_child(Body&& body, int captured = STDERR_FILENO) {
  int channel[2];
  if (pipe(channel) != 0) ADD_FAILURE() << "pipe: " << std::strerror(errno);
  // Nothing buffered in this process may come out a second time from the child.
  std::fflush(nullptr);
  const pid_t child = fork();
  if (child == 0) {
    close(channel[0]);
    dup2(channel[1], captured);
    close(channel[1]);
    alarm(120);
    body();
    _exit(0);
  }
  close(channel[1]);
  ChildOutcome outcome;
  char chunk[4096];
  ssize_t got;
  while ((got = read(channel[0], chunk, sizeof chunk)) > 0)
    outcome.output.append(chunk, static_cast<std::size_t>(got));
  close(channel[0]);
  if (child < 0) {
    ADD_FAILURE() << "fork: " << std::strerror(errno);
    return outcome;
  }
  waitpid(child, &outcome.status, 0);
  return outcome;
}

inline std::string describe(int status) {
  if (WIFEXITED(status)) return "exit status " + std::to_string(WEXITSTATUS(status));
  if (WIFSIGNALED(status)) return std::string("signal ") + strsignal(WTERMSIG(status));
  return "wait status " + std::to_string(status);
}

inline ::testing::AssertionResult exited_with(const ChildOutcome& outcome, int code) {
  if (WIFEXITED(outcome.status) && WEXITSTATUS(outcome.status) == code)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "the child ended with " << describe(outcome.status)
                                       << ", not exit status " << code << "; it wrote:\n"
                                       << outcome.output;
}

inline ::testing::AssertionResult killed_by(const ChildOutcome& outcome, int signal) {
  if (WIFSIGNALED(outcome.status) && WTERMSIG(outcome.status) == signal)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "the child ended with " << describe(outcome.status)
                                       << ", not signal " << strsignal(signal)
                                       << "; it wrote:\n"
                                       << outcome.output;
}

}  // namespace child_test

#endif
