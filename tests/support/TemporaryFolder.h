// TemporaryFolder: a fresh folder under the system's temporary directory for one test, removed with
// everything in it when the object goes. Every test that needs files on disk uses this one.
#pragma once

#include <filesystem>
#include <string>

namespace testing_support {

class TemporaryFolder {
 public:
  // `prefix` names the folder ("morvath-<prefix>-XXXXXX") so that a leftover says which test made it.
  explicit TemporaryFolder(const std::string& prefix = "test");
  ~TemporaryFolder();
  TemporaryFolder(const TemporaryFolder&) = delete;
  TemporaryFolder& operator=(const TemporaryFolder&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  // The folder as text, for command lines.
  std::string path() const { return path_.string(); }
  // Leaves the folder in place when the object goes (a failed test keeps its files for a look).
  void Keep() { keep_ = true; }

 private:
  std::filesystem::path path_;
  bool keep_ = false;
};

}  // namespace testing_support
