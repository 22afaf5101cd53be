# The part of R's etc/Makeconf on Windows that an install of the package
# uses, for a build with a mingw-w64 cross compiler (BINPREF, the target
# triple with a dash) and without R itself: R's headers are this machine's
# (R_INCLUDE_DIR), and the R.dll linked is a stand-in in R_DLL_DIR with the
# entries that register the routines, all of R that the package calls.  Rtools' toolchain has static libraries only;
# Debian's has import libraries of its runtime DLLs too (libwinpthread-1.dll,
# which GCC's unwinder needs), and -static stands in for the difference.
CXX17 = $(BINPREF)g++-posix
CXX17STD = -std=gnu++17
CXX17FLAGS = -O2 -Wall -mfpmath=sse -msse2 -mstackrealign
CXX17PICFLAGS =
SHLIB_CXX17LD = $(CXX17) $(CXX17STD)
SHLIB_CXX17LDFLAGS = -shared
SHLIB_CXXLD = $(CXX17) $(CXX17STD)
SHLIB_CXXLDFLAGS = -shared $(DLLFLAGS)
SHLIB_EXT = .dll
DLLFLAGS = -static-libgcc -static
CXX_VISIBILITY =
ALL_CPPFLAGS = -I"$(R_INCLUDE_DIR)" -DNDEBUG $(PKG_CPPFLAGS) $(CPPFLAGS)
ALL_CXXFLAGS = $(PKG_CXXFLAGS) $(CXXPICFLAGS) $(CXXFLAGS)
ALL_LIBS = $(PKG_LIBS) $(SHLIB_LIBADD) $(LIBR)
LIBR = -L"$(R_DLL_DIR)" -lR
NM = $(BINPREF)nm
SED = sed

%.o: %.cpp
	$(CXX) $(ALL_CPPFLAGS) $(ALL_CXXFLAGS) -c $< -o $@
