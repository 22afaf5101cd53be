// What the built library shows its host: exactly the four routines, and
// nothing it needs beyond the C and C++ runtime and the maths library.
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Standard output of a shell command, one entry per line.
std::vector<std::string> lines_of(const std::string& command) {
  std::vector<std::string> lines;
  std::FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) {
    ADD_FAILURE() << "cannot run " << command;
    return lines;
  }
  std::string text;
  char chunk[4096];
  std::size_t got;
  while ((got = std::fread(chunk, 1, sizeof chunk, pipe)) > 0) text.append(chunk, got);
  EXPECT_EQ(pclose(pipe), 0) << command;
  std::istringstream stream(text);
  for (std::string line; std::getline(stream, line);)
    if (!line.empty()) lines.push_back(line);
  return lines;
}

struct DynamicSymbol {
  std::string type;  // nm's letter: T, U, w, ...
  std::string name;  // with @VERSION when versioned
};

std::vector<DynamicSymbol> dynamic_symbols(const char* which) {
  std::vector<DynamicSymbol> symbols;
  for (const std::string& line :
       lines_of(std::string("nm -D ") + which + " '" + TOLVANE_LIBRARY_PATH + "'")) {
    // "<address> <type> <name>", without the address for undefined symbols.
    std::istringstream stream(line);
    std::vector<std::string> fields;
    for (std::string field; stream >> field;) fields.push_back(field);
    if (fields.size() < 2) {
      ADD_FAILURE() << "unexpected nm line: " << line;
      continue;
    }
    symbols.push_back({fields[fields.size() - 2], fields.back()});
  }
  return symbols;
}

bool has_prefix(const std::string& text, const std::string& prefix) {
  return text.compare(0, prefix.size(), prefix) == 0;
}

TEST(Exports, ExactlyTheFourRoutines) {
  std::set<std::string> names;
  for (const DynamicSymbol& symbol : dynamic_symbols("--defined-only")) {
    EXPECT_EQ(symbol.type, "T") << symbol.name << " is exported, but not as code";
    names.insert(symbol.name);
  }
  const std::set<std::string> expected = {"pdpoint_", "pdsample_", "quicksort_", "select_"};
  EXPECT_EQ(names, expected);
}

// Versioned symbols come from the C library, libm, libstdc++ or libgcc; R's
// symbols carry no version, so any symbol of the host is refused here too.
TEST(Exports, NeedsOnlyTheRuntimeAndTheMathsLibrary) {
  if (TOLVANE_SANITIZED)
    GTEST_SKIP() << "the sanitizer runtime adds unversioned symbols that the host resolves";
  const std::vector<DynamicSymbol> symbols = dynamic_symbols("--undefined-only");
  EXPECT_FALSE(symbols.empty());
  for (const DynamicSymbol& symbol : symbols) {
    if (symbol.type == "w") continue;  // weak: the library runs without it
    const std::size_t at = symbol.name.find('@');
    const std::string version = at == std::string::npos ? "" : symbol.name.substr(at + 1);
    const bool runtime = has_prefix(version, "GLIBC_") || has_prefix(version, "GLIBCXX_") ||
                         has_prefix(version, "CXXABI_") || has_prefix(version, "GCC_");
    EXPECT_TRUE(runtime) << symbol.type << " " << symbol.name
                         << " is not from the C or C++ runtime or libm";
  }
}

TEST(Exports, LinksNoLibraryBeyondTheRuntime) {
  std::vector<std::string> allowed = {"libc.so", "libm.so", "libstdc++.so", "libgcc_s.so",
                                      "ld-linux"};
  if (TOLVANE_SANITIZED) allowed.insert(allowed.end(), {"libasan.so", "libubsan.so"});
  const std::string marker = "Shared library: [";
  int needed = 0;
  for (const std::string& line :
       lines_of(std::string("readelf -d '") + TOLVANE_LIBRARY_PATH + "'")) {
    if (line.find("(NEEDED)") == std::string::npos) continue;
    ++needed;
    const std::size_t from = line.find(marker);
    ASSERT_NE(from, std::string::npos) << line;
    const std::string library =
        line.substr(from + marker.size(), line.find(']', from) - from - marker.size());
    bool known = false;
    for (const std::string& prefix : allowed) known = known || has_prefix(library, prefix);
    EXPECT_TRUE(known) << "links " << library;
  }
  EXPECT_GT(needed, 0) << "readelf showed no NEEDED entry";
}

}  // namespace
