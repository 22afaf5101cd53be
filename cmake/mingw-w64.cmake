# Cross build for Windows with Debian's mingw-w64, included by the toolchain
# file of each target, which sets TOLVANE_MINGW_TARGET.  The compile flags are
# the project's own; the build is otherwise the Linux one.  The compilers are
# those of the POSIX thread model, as in Rtools (the win32 model of GCC 12 has
# no std::mutex, which GoogleTest needs); the DLL links the thread library in
# statically like the rest of GCC's runtime.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_C_COMPILER ${TOLVANE_MINGW_TARGET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${TOLVANE_MINGW_TARGET}-g++-posix)
set(CMAKE_RC_COMPILER ${TOLVANE_MINGW_TARGET}-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${TOLVANE_MINGW_TARGET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
# Tests run under Wine, each run bounded in time, with no display.
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/../tests/windows/wine.sh)
