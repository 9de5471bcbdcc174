// A fixture for the lint scripts' test: one clang-tidy finding (a vector filled in a loop with no
// reserve), laid out as .clang-format wants.
#include <vector>

std::vector<int> Squares(int n) {
  std::vector<int> out;
  for (int i = 0; i < n; ++i) out.push_back(i * i);
  return out;
}
