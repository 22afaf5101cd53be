// What loading and unloading the library do to the host process: loading
// masks floating-point traps, unloading flushes C stdio streams.  Each case
// runs in a fresh child, which loads the library for the first time.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cfenv>
#include <cfloat>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "child_process.h"

namespace {

using child_test::ChildOutcome;
using child_test::run_in_child;

void* load_library() {
  void* library = dlopen(TOLVANE_LIBRARY_PATH, RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) {
    std::fprintf(stderr, "dlopen: %s\n", dlerror());
    _exit(3);
  }
  return library;
}

// Operands behind volatile, so that the operation happens at run time.
volatile double zero = 0.0;
volatile double one = 1.0;
volatile double largest = DBL_MAX;
volatile double result;

TEST(Lifecycle, LoadingMasksFloatingPointTraps) {
  const struct {
    const char* what;
    void (*operation)();
  } operations[] = {
      {"division by zero", [] { result = one / zero; }},
      {"invalid operation", [] { result = zero / zero; }},
      {"overflow", [] { result = largest * 2.0; }},
  };
  for (const auto& op : operations) {
    for (bool load : {false, true}) {
      SCOPED_TRACE(std::string(op.what) + (load ? ", library loaded" : ", control without it"));
      const ChildOutcome outcome = run_in_child([&] {
        // The sanitizer runtime would catch the trap itself.
        std::signal(SIGFPE, SIG_DFL);
        feenableexcept(FE_DIVBYZERO | FE_INVALID | FE_OVERFLOW);
        if (load) load_library();
        op.operation();
      });
      if (load)
        EXPECT_TRUE(child_test::exited_with(outcome, 0));
      else
        EXPECT_TRUE(child_test::killed_by(outcome, SIGFPE));
    }
  }
}

// The child's text waits in a fully buffered stdout and the child ends with
// _exit, which flushes nothing: only the unloading can bring it out.
TEST(Lifecycle, UnloadingFlushesStdioStreams) {
  static constexpr char kText[] = "written before the library was unloaded\n";
  for (bool load : {false, true}) {
    SCOPED_TRACE(load ? "library loaded and unloaded" : "control without it");
    const ChildOutcome outcome = run_in_child(
        [&] {
          static char buffer[1 << 16];
          std::setvbuf(stdout, buffer, _IOFBF, sizeof buffer);
          std::fputs(kText, stdout);
          if (load && dlclose(load_library()) != 0) _exit(4);
        },
        STDOUT_FILENO);
    ASSERT_TRUE(child_test::exited_with(outcome, 0));
    EXPECT_EQ(outcome.output, load ? kText : "");
  }
}

}  // namespace
