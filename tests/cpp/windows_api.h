// <windows.h> for the test fixtures: without its min and max macros, which
// would break std::min and numeric_limits<T>::max(), and without its rarely
// used parts, which define names such as "small".
#ifndef TOLVANE_TESTS_WINDOWS_API_H
#define TOLVANE_TESTS_WINDOWS_API_H

#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#endif
