// 32-bit Windows: the four routines of Tolvane.dll follow cdecl, the
// platform's default C convention, in which the caller removes the
// arguments: each is called from assembly that pushes the arguments and
// measures how far the stack pointer moved back during the call (stdcall
// would remove them in the callee).
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "library_loader.h"

// Calls routine with count pointer arguments, pushed right to left, and
// returns the bytes of them that the routine removed from the stack.  A
// routine that returns a double leaves it on the x87 stack, which is popped.
extern "C" int bytes_removed_by_callee(void* routine, int count, void* const* arguments,
                                       int returns_double);
asm(R"(
  .text
  .globl _bytes_removed_by_callee
_bytes_removed_by_callee:
  push %ebp
  mov %esp, %ebp
  push %esi
  push %edi
  mov 12(%ebp), %esi
  mov 16(%ebp), %edx
1:
  test %esi, %esi
  jz 2f
  dec %esi
  push (%edx,%esi,4)
  jmp 1b
2:
  mov %esp, %edi
  call *8(%ebp)
  cmpl $0, 20(%ebp)
  je 3f
  fstp %st(0)
3:
  mov %esp, %eax
  sub %edi, %eax
  lea -8(%ebp), %esp
  pop %edi
  pop %esi
  pop %ebp
  ret
)");

namespace {

void* routine(const char* name) {
  static const library_loader::Handle library = library_loader::load(TOLVANE_LIBRARY_PATH);
  return library == nullptr ? nullptr : library_loader::find<void*>(library, name);
}

int removed(const char* name, std::vector<void*> arguments, bool returns_double = false) {
  void* const address = routine(name);
  EXPECT_NE(address, nullptr) << name;
  if (address == nullptr) return -1;
  return bytes_removed_by_callee(address, static_cast<int>(arguments.size()), arguments.data(),
                                 returns_double);
}

TEST(CallingConvention, EveryRoutineLeavesItsArgumentsToTheCaller) {
  std::int32_t n = 3, k = 2;
  double x[] = {1.0, 3.0, 2.0}, y[] = {2.0, 1.0, 5.0};
  std::int32_t idx[] = {1, 2, 3};
  double dep[3], rows[3][18], p[] = {2.0, 2.5}, point_dep = -1.0;

  EXPECT_EQ(removed("pdsample_", {x, y, &n, dep, rows[0], rows[1], rows[2]}), 0);
  EXPECT_EQ(removed("pdpoint_", {p, x, y, &n, &point_dep, rows[0], rows[1], rows[2]}), 0);
  EXPECT_GT(point_dep, 0.0);
  double a[] = {3.0, 1.0, 2.0};
  EXPECT_EQ(removed("select_", {&k, &n, a, idx}, true), 0);
  EXPECT_EQ(a[1], 2.0);
  EXPECT_EQ(removed("quicksort_", {&n, a, idx}), 0);
  EXPECT_EQ(a[0], 1.0);
  EXPECT_EQ(a[2], 3.0);
}

}  // namespace
