// A fixture for the lint scripts' test: the same pattern as Finding.cpp, kept on purpose with a NOLINT
// and its reason, so clang-tidy reports nothing; laid out as .clang-format wants.
#include <vector>

std::vector<int> Squares(int n) {
  std::vector<int> out;
  // n is at most a handful here: reserving would cost more than it saves.
  // NOLINTNEXTLINE(performance-inefficient-vector-operation)
  for (int i = 0; i < n; ++i) out.push_back(i * i);
  return out;
}
