// Names for the cases of a table of value-parameterised tests: what a case is
// about, in letters, digits and underscores, then its place in the table, so
// that ctest -R can pick one ("Table/PollKeyReports.HandsOutTheKeyOnce/scan_72_6").
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

namespace testing_support {

// Letters and digits kept, every other run of characters one underscore.
inline std::string caseName(std::string_view about, std::size_t index) {
  std::string name;
  for (const char c : about) {
    const bool keep = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    if (keep) {
      name += c;
    } else if (!name.empty() && name.back() != '_') {
      name += '_';
    }
  }
  if (!name.empty() && name.back() != '_') name += '_';
  return name + std::to_string(index);
}

// The name generator for INSTANTIATE_TEST_SUITE_P from a description of a case.
template <class Describe>
auto namedCases(Describe describe) {
  return [describe](const auto& info) { return caseName(describe(info.param), info.index); };
}

// The same from the case as GoogleTest prints it (its PrintTo, or the value itself).
inline auto printedCases() {
  return namedCases([](const auto& param) { return ::testing::PrintToString(param); });
}

}  // namespace testing_support
