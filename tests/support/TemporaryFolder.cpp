// TemporaryFolder: mkdtemp under the temporary directory; removal ignores errors (a test may have
// made a file read-only or removed the folder itself).
#include "support/TemporaryFolder.h"

#include <stdlib.h>

#include <stdexcept>
#include <system_error>

namespace testing_support {

namespace fs = std::filesystem;

TemporaryFolder::TemporaryFolder(const std::string& prefix) {
  std::string pattern = (fs::temp_directory_path() / ("morvath-" + prefix + "-XXXXXX")).string();
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot create a temporary folder " + pattern);
  path_ = pattern;
}

TemporaryFolder::~TemporaryFolder() {
  if (keep_) return;
  std::error_code error;
  // Give back the rights a test may have taken away, so that everything inside can go.
  for (auto it = fs::recursive_directory_iterator(path_, fs::directory_options::skip_permission_denied, error);
       !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
    fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, error);
  }
  fs::remove_all(path_, error);
}

}  // namespace testing_support
