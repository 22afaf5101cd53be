// Page-level memory for the test fixtures, on POSIX systems and on Windows:
// pages of their own that can be made read-only, and a cap on the address
// space that makes the heap refuse requests.
#ifndef TOLVANE_TESTS_PLATFORM_MEMORY_H
#define TOLVANE_TESTS_PLATFORM_MEMORY_H

#ifdef _WIN32
#include "windows_api.h"
#else
#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>
#endif

#include <cstddef>
#include <cstdio>

namespace platform_memory {

#ifdef _WIN32

inline std::size_t page_size() {
  SYSTEM_INFO info;
  GetSystemInfo(&info);
  return info.dwPageSize;
}

// Readable and writable pages, zeroed; null when they cannot be had.
inline void* map_pages(std::size_t bytes) {
  return VirtualAlloc(nullptr, bytes, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
}
inline void make_read_only(void* pages, std::size_t bytes) {
  DWORD before;
  VirtualProtect(pages, bytes, PAGE_READONLY, &before);
}
inline void unmap_pages(void* pages, std::size_t) { VirtualFree(pages, 0, MEM_RELEASE); }

// Whether limit_address_space can cap this process.  The 128 TB of a 64-bit
// Windows process are too many to fill with reservations under Wine, which
// keeps a table of every reserved page.
constexpr bool kCanLimitAddressSpace = sizeof(void*) == 4;

// Leaves this process no free address space but a region of headroom bytes:
// that is reserved first, then every other free region down to the
// allocation granularity, then the headroom is given back.
inline void limit_address_space(std::size_t headroom) {
  void* room = VirtualAlloc(nullptr, headroom, MEM_RESERVE, PAGE_NOACCESS);
  for (std::size_t size = std::size_t{1} << 30; size >= 65536; size /= 2)
    while (VirtualAlloc(nullptr, size, MEM_RESERVE, PAGE_NOACCESS) != nullptr) {
    }
  if (room != nullptr) VirtualFree(room, 0, MEM_RELEASE);
}

#else

inline std::size_t page_size() { return static_cast<std::size_t>(sysconf(_SC_PAGESIZE)); }

constexpr bool kCanLimitAddressSpace = true;

inline void* map_pages(std::size_t bytes) {
  void* pages = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  return pages == MAP_FAILED ? nullptr : pages;
}
inline void make_read_only(void* pages, std::size_t bytes) { mprotect(pages, bytes, PROT_READ); }
inline void unmap_pages(void* pages, std::size_t bytes) { munmap(pages, bytes); }

// Caps the address space of this process at what it maps now plus headroom.
inline void limit_address_space(std::size_t headroom) {
  std::size_t pages = 0;
  if (std::FILE* statm = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(statm, "%zu", &pages) != 1) pages = 0;
    std::fclose(statm);
  }
  const auto cap = static_cast<rlim_t>(pages * page_size() + headroom);
  const rlimit limit{cap, cap};
  setrlimit(RLIMIT_AS, &limit);
}

#endif

}  // namespace platform_memory

#endif
