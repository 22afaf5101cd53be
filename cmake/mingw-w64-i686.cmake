# 32-bit Windows (32-bit R, cdecl).  Doubles go through SSE2, as on x86_64,
# not through the x87 unit's 80-bit registers, so that every quantity is
# rounded to a double where the source says; the stack is realigned for it,
# since 32-bit callers keep only 4-byte alignment.
set(CMAKE_SYSTEM_PROCESSOR i686)
set(TOLVANE_MINGW_TARGET i686-w64-mingw32)
set(CMAKE_C_FLAGS_INIT "-msse2 -mfpmath=sse -mstackrealign")
set(CMAKE_CXX_FLAGS_INIT "-msse2 -mfpmath=sse -mstackrealign")
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64.cmake)
