// What loading and unloading the library do to the host process: loading
// masks floating-point traps, unloading flushes C stdio streams.  Each case
// runs in a fresh child, which loads the library for the first time.
#include <gtest/gtest.h>

#include <cfenv>
#include <cfloat>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>

#ifdef _WIN32
#include <float.h>
#include <xmmintrin.h>
#endif

#include "child_process.h"
#include "library_loader.h"

namespace {

using child_test::ChildOutcome;
using child_test::run_in_child;

library_loader::Handle load_library() {
  const library_loader::Handle library = library_loader::load(TOLVANE_LIBRARY_PATH);
  if (library == nullptr) {
    std::fprintf(stderr, "loading %s: %s\n", TOLVANE_LIBRARY_PATH,
                 library_loader::last_error().c_str());
    std::_Exit(3);
  }
  return library;
}

// Makes division by zero, invalid operations and overflow trap in this thread.
void enable_floating_point_traps() {
#ifdef _WIN32
  // The x87 unit through the C runtime, SSE directly: doubles go through SSE.
  _clearfp();
  _controlfp(_MCW_EM & ~(_EM_ZERODIVIDE | _EM_INVALID | _EM_OVERFLOW), _MCW_EM);
  _mm_setcsr(_mm_getcsr() & ~(0x3fu | _MM_MASK_DIV_ZERO | _MM_MASK_INVALID | _MM_MASK_OVERFLOW));
#else
  // The sanitizer runtime would catch the trap itself.
  std::signal(SIGFPE, SIG_DFL);
  feenableexcept(FE_DIVBYZERO | FE_INVALID | FE_OVERFLOW);
#endif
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
        enable_floating_point_traps();
        if (load) load_library();
        op.operation();
      });
      if (load)
        EXPECT_TRUE(child_test::exited_with(outcome, 0));
      else
        EXPECT_TRUE(child_test::trapped(outcome));
    }
  }
}

// The child's text waits in a fully buffered stdout and the child ends
// without flushing anything: only the unloading can bring it out.
TEST(Lifecycle, UnloadingFlushesStdioStreams) {
  static constexpr char kText[] = "written before the library was unloaded\n";
  for (bool load : {false, true}) {
    SCOPED_TRACE(load ? "library loaded and unloaded" : "control without it");
    const ChildOutcome outcome = run_in_child(
        [&] {
          static char buffer[1 << 16];
          std::setvbuf(stdout, buffer, _IOFBF, sizeof buffer);
          std::fputs(kText, stdout);
          if (load && !library_loader::unload(load_library())) std::_Exit(4);
        },
        child_test::Captured::standard_output);
    ASSERT_TRUE(child_test::exited_with(outcome, 0));
    EXPECT_EQ(outcome.output, load ? child_test::as_written(kText) : "");
  }
}

}  // namespace
