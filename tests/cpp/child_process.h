// Runs part of a test in a child process, for behaviour that ends or traps the
// whole process, and gives the child pages shared with its parent.  On POSIX
// systems the child is a fork.  On Windows the test program starts itself
// again with only the running test selected (see test_main_windows.cpp): the
// child runs the test up to the same run_in_child call, runs that body and
// ends; the calls before it do nothing there.  Test code before a call must
// therefore do the same in both processes.
#ifndef TOLVANE_TESTS_CHILD_PROCESS_H
#define TOLVANE_TESTS_CHILD_PROCESS_H

#include <gtest/gtest.h>

#ifdef _WIN32
#include "windows_api.h"
#else
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#endif

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace child_test {

struct ChildOutcome {
  std::string output;  // all the child wrote to the captured stream
  int status = 0;      // as waitpid reports it; on Windows the exit code
};

enum class Captured { standard_error, standard_output };

constexpr int kChildSeconds = 120;  // a child that hangs is ended after this

#ifdef _WIN32

namespace detail {

inline std::string running_test() {
  const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
  return info == nullptr ? "" : std::string(info->test_suite_name()) + "." + info->name();
}

// Counts, from 1, the events of one kind within the running test.
class PerTestCounter {
 public:
  int next() {
    const std::string test = running_test();
    if (test != test_) {
      test_ = test;
      count_ = 0;
    }
    return ++count_;
  }

 private:
  std::string test_;
  int count_ = 0;
};

inline int environment_number(const char* name) {
  const char* text = std::getenv(name);
  return text == nullptr ? 0 : std::atoi(text);
}

// In a child: which run_in_child call of the test it is to run, and its parent.
inline int wanted_call() {
  static const int wanted = environment_number("TOLVANE_CHILD_CALL");
  return wanted;
}
inline DWORD parent_id() {
  static const DWORD parent = static_cast<DWORD>(environment_number("TOLVANE_CHILD_PARENT"));
  return parent;
}

// Ends this process at once: no exit handler, no stream flush, no DLL detach.
[[noreturn]] inline void end_now(UINT code) {
  TerminateProcess(GetCurrentProcess(), code);
  ExitProcess(code);
}

inline int next_child_call() {
  static PerTestCounter calls;
  return calls.next();
}

inline int next_shared_mapping() {
  static PerTestCounter mappings;
  return mappings.next();
}

// Starts the test program again for the given call of the running test and
// collects what it writes to the captured stream and its exit code.
ChildOutcome start_child(int call, Captured captured);

}  // namespace detail

inline bool is_child() { return detail::wanted_call() != 0; }

template <typename Body>
ChildOutcome run_in_child(Body&& body, Captured captured = Captured::standard_error) {
  const int call = detail::next_child_call();
  if (!is_child()) return detail::start_child(call, captured);
  if (call == detail::wanted_call()) {
    body();
    detail::end_now(0);
  }
  return {};  // a call before the wanted one: the parent checks its outcome
}

// Pages that the child of run_in_child writes into and the parent reads: a
// named mapping, which the child opens under the parent's name for it.
class SharedPages {
 public:
  explicit SharedPages(std::size_t bytes) : bytes_(bytes) {
    const DWORD owner = is_child() ? detail::parent_id() : GetCurrentProcessId();
    const std::string name = "Local\\tolvane-test-" + std::to_string(owner) + "-" +
                             detail::running_test() + "-" + std::to_string(detail::next_shared_mapping());
    mapping_ = is_child() ? OpenFileMappingA(FILE_MAP_ALL_ACCESS, FALSE, name.c_str())
                          : CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE,
                                               static_cast<DWORD>(std::uint64_t{bytes} >> 32),
                                               static_cast<DWORD>(bytes), name.c_str());
    if (mapping_ != nullptr) data_ = MapViewOfFile(mapping_, FILE_MAP_ALL_ACCESS, 0, 0, bytes);
    if (data_ == nullptr) ADD_FAILURE() << "cannot map " << name << ": error " << GetLastError();
  }
  ~SharedPages() {
    if (data_ != nullptr) UnmapViewOfFile(data_);
    if (mapping_ != nullptr) CloseHandle(mapping_);
  }
  SharedPages(const SharedPages&) = delete;
  SharedPages& operator=(const SharedPages&) = delete;

  void* data() const { return data_; }

 private:
  std::size_t bytes_;
  HANDLE mapping_ = nullptr;
  void* data_ = nullptr;
};

inline std::string describe(int status) {
  char text[64];
  std::snprintf(text, sizeof text, "exit code %d (0x%08lx)", status,
                static_cast<unsigned long>(static_cast<DWORD>(status)));
  return text;
}

inline bool exited(const ChildOutcome& outcome, int code) { return outcome.status == code; }

// The exception codes of floating-point traps.
inline bool floating_point_trap(const ChildOutcome& outcome) {
  const auto code = static_cast<DWORD>(outcome.status);
  return (code >= 0xC000008DUL && code <= 0xC0000093UL) || code == 0xC00002B4UL ||
         code == 0xC00002B5UL;
}

#else

// Runs body in a forked child whose captured stream goes to a pipe; the
// parent reads all of it, then waits.  A body that returns ends the child with
// _exit(0), which flushes no stream; one that hangs is ended by SIGALRM.
template <typename Body>
ChildOutcome run_in_child(Body&& body, Captured captured = Captured::standard_error) {
  const int descriptor = captured == Captured::standard_error ? STDERR_FILENO : STDOUT_FILENO;
  int channel[2];
  if (pipe(channel) != 0) ADD_FAILURE() << "pipe: " << std::strerror(errno);
  // Nothing buffered in this process may come out a second time from the child.
  std::fflush(nullptr);
  const pid_t child = fork();
  if (child == 0) {
    close(channel[0]);
    dup2(channel[1], descriptor);
    close(channel[1]);
    alarm(kChildSeconds);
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

// Pages that the child of run_in_child writes into and the parent reads.
class SharedPages {
 public:
  explicit SharedPages(std::size_t bytes)
      : bytes_(bytes),
        data_(mmap(nullptr, bytes, PROT_READ | PROT_WRITE,
                   MAP_SHARED | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0)) {
    if (data_ == MAP_FAILED) {
      ADD_FAILURE() << "mmap: " << std::strerror(errno);
      data_ = nullptr;
    }
  }
  ~SharedPages() {
    if (data_ != nullptr) munmap(data_, bytes_);
  }
  SharedPages(const SharedPages&) = delete;
  SharedPages& operator=(const SharedPages&) = delete;

  void* data() const { return data_; }

 private:
  std::size_t bytes_;
  void* data_;
};

inline std::string describe(int status) {
  if (WIFEXITED(status)) return "exit status " + std::to_string(WEXITSTATUS(status));
  if (WIFSIGNALED(status)) return std::string("signal ") + strsignal(WTERMSIG(status));
  return "wait status " + std::to_string(status);
}

inline bool exited(const ChildOutcome& outcome, int code) {
  return WIFEXITED(outcome.status) && WEXITSTATUS(outcome.status) == code;
}

inline bool floating_point_trap(const ChildOutcome& outcome) {
  return WIFSIGNALED(outcome.status) && WTERMSIG(outcome.status) == SIGFPE;
}

#endif

// A text as a text-mode stream of the C library writes it: Windows' C runtime
// ends each line with CR LF.
inline std::string as_written(const std::string& text) {
#ifdef _WIN32
  std::string written;
  for (char c : text) written += c == '\n' ? std::string("\r\n") : std::string(1, c);
  return written;
#else
  return text;
#endif
}

inline ::testing::AssertionResult exited_with(const ChildOutcome& outcome, int code) {
  if (exited(outcome, code)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "the child ended with " << describe(outcome.status)
                                       << ", not exit status " << code << "; it wrote:\n"
                                       << outcome.output;
}

inline ::testing::AssertionResult trapped(const ChildOutcome& outcome) {
  if (floating_point_trap(outcome)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "the child ended with " << describe(outcome.status)
                                       << ", not by a floating-point trap; it wrote:\n"
                                       << outcome.output;
}

}  // namespace child_test

#endif
