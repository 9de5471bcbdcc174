// Journal: the record a test double writes of the callbacks it receives ("Probe.Awake",
// "s1@2", ...), read back and cleared in one go with Take(). Tests compare it with the order the engine
// promises. SharedJournal() is the one that probes reach without being handed a pointer; the engine
// fixture clears it before and after every test.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace testing_support {

using Entries = std::vector<std::string>;

class Journal {
 public:
  void Note(std::string entry) { entries_.push_back(std::move(entry)); }
  // Everything noted since the last Take, oldest first; the journal is empty afterwards.
  Entries Take() {
    Entries out = std::move(entries_);
    entries_.clear();
    return out;
  }
  const Entries& entries() const { return entries_; }
  void Clear() { entries_.clear(); }

 private:
  Entries entries_;
};

Journal& SharedJournal();

}  // namespace testing_support
