// The parent's side of run_in_child on Windows: the test program started
// again for one call of the running test, its captured stream read from a
// pipe until it ends or its time is up.
#include <string>

#include "child_process.h"

namespace child_test::detail {

// Runs this same executable with a filter for the current test and passes the call number through
// the environment. A failed CreatePipe or CreateProcess is reported as a test failure and returns
// the outcome as it was constructed.
ChildOutcome start_child(int call, Captured captured) {
  ChildOutcome outcome;
  SECURITY_ATTRIBUTES inherited{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  HANDLE reader = nullptr, writer = nullptr;
  if (!CreatePipe(&reader, &writer, &inherited, 0)) {
    ADD_FAILURE() << "CreatePipe: error " << GetLastError();
    return outcome;
  }
  // Only the write end is for the child; the read end stays with the parent.
  SetHandleInformation(reader, HANDLE_FLAG_INHERIT, 0);
  HANDLE nothing = CreateFileA("NUL", GENERIC_READ | GENERIC_WRITE,
                               FILE_SHARE_READ | FILE_SHARE_WRITE, &inherited, OPEN_EXISTING, 0,
                               nullptr);
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = nothing;
  // When it is not the captured stream, standard output goes where the parent's goes, while
  // standard error is discarded.
  startup.hStdOutput = captured == Captured::standard_output ? writer : GetStdHandle(STD_OUTPUT_HANDLE);
  startup.hStdError = captured == Captured::standard_error ? writer : nothing;

  char program[MAX_PATH];
  GetModuleFileNameA(nullptr, program, MAX_PATH);
  // No SEH catching in the child: a trap must end it as it would any program.
  std::string command = std::string("\"") + program + "\" --gtest_filter=" + running_test() +
                        " --gtest_catch_exceptions=0";
  // The child gets a copy of the parent's environment, so both variables are set just before the
  // start and removed right after. They are process-wide, so calls must not overlap.
  SetEnvironmentVariableA("TOLVANE_CHILD_CALL", std::to_string(call).c_str());
  SetEnvironmentVariableA("TOLVANE_CHILD_PARENT", std::to_string(GetCurrentProcessId()).c_str());
  PROCESS_INFORMATION child{};
  const BOOL started = CreateProcessA(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr,
                                      nullptr, &startup, &child);
  SetEnvironmentVariableA("TOLVANE_CHILD_CALL", nullptr);
  SetEnvironmentVariableA("TOLVANE_CHILD_PARENT", nullptr);
  CloseHandle(writer);
  if (!started) {
    ADD_FAILURE() << "CreateProcess: error " << GetLastError();
    CloseHandle(reader);
    return outcome;
  }

  const ULONGLONG deadline = GetTickCount64() + kChildSeconds * 1000ULL;
  char chunk[4096];
  for (bool ended = false; !ended;) {
    // The end is noted before the pipe is drained, so the last pass still collects what the child
    // wrote just before exiting.
    ended = WaitForSingleObject(child.hProcess, 10) == WAIT_OBJECT_0;
    DWORD waiting = 0;
    // ReadFile would block on an empty pipe and keep the deadline from being checked, hence the
    // peek. Draining during the run also keeps the child from stalling on a full pipe.
    while (PeekNamedPipe(reader, nullptr, 0, nullptr, &waiting, nullptr) && waiting > 0) {
      DWORD got = 0;
      if (!ReadFile(reader, chunk, sizeof chunk, &got, nullptr) || got == 0) break;
      outcome.output.append(chunk, got);
    }
    if (!ended && GetTickCount64() > deadline) {
      ADD_FAILURE() << "the child took more than " << kChildSeconds << " s";
      TerminateProcess(child.hProcess, 0xDEAD);
      // Termination is asynchronous; the exit code is final only after this wait.
      WaitForSingleObject(child.hProcess, INFINITE);
      ended = true;
    }
  }
  DWORD code = 0;
  GetExitCodeProcess(child.hProcess, &code);
  // Exception codes turn negative here: 0xC0000005 becomes -1073741819.
  outcome.status = static_cast<int>(code);
  CloseHandle(child.hProcess);
  CloseHandle(child.hThread);
  CloseHandle(reader);
  return outcome;
}

}  // namespace child_test::detail
