// The preference store: the in-memory map with write-through, the strict text format, and the
// crash-safe file backend (temporary file, fsync, rename, fsync of the folder; corrupt files kept aside).
//
// [SECTION] Text format: parser and writer
// [SECTION] File backend
// [SECTION] Memory backend
// [SECTION] PreferenceStore
#include "platform/PreferenceStore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <limits>
#include <system_error>
#include <vector>

#include "platform/AtomicFile.h"
#include "platform/Log.h"

namespace engine {

// [SECTION] Text format: parser and writer

namespace {

class PreferenceParser {
 public:
  explicit PreferenceParser(std::string_view text) : text_(text) {}

  std::optional<PreferenceMap> Parse(std::string* error) {
    PreferenceMap values;
    if (ParseObject(values)) {
      SkipWhiteSpace();
      if (pos_ == text_.size()) return values;
      Fail("unexpected text after the closing brace");
    }
    if (error) *error = Describe();
    return std::nullopt;
  }

 private:
  bool ParseObject(PreferenceMap& values) {
    SkipWhiteSpace();
    if (pos_ == text_.size()) return Fail("the file is empty; expected a JSON object");
    if (!Take('{')) return Fail("expected '{' to open the object");
    SkipWhiteSpace();
    if (Take('}')) return true;
    while (true) {
      SkipWhiteSpace();
      const std::size_t keyStart = pos_;
      std::string key;
      if (!ParseString(key)) return false;
      SkipWhiteSpace();
      if (!Take(':')) return Fail("expected ':' after a key");
      SkipWhiteSpace();
      int value = 0;
      if (!ParseInteger(key, value)) return false;
      if (!values.emplace(std::move(key), value).second) {
        pos_ = keyStart;
        return Fail("duplicate key");
      }
      SkipWhiteSpace();
      if (Take(',')) continue;
      if (Take('}')) return true;
      return Fail("expected ',' or '}' after a value");
    }
  }

  bool ParseString(std::string& out) {
    if (!Take('"')) return Fail("expected a key in double quotes");
    while (true) {
      if (pos_ == text_.size()) return Fail("unterminated string");
      const auto c = static_cast<unsigned char>(text_[pos_]);
      if (c == '"') {
        ++pos_;
        return true;
      }
      if (c < 0x20) return Fail("control character inside a string");
      if (c != '\\') {
        out.push_back(static_cast<char>(c));
        ++pos_;
        continue;
      }
      ++pos_;
      if (pos_ == text_.size()) return Fail("unterminated string");
      const char escape = text_[pos_++];
      switch (escape) {
        case '"': out.push_back('"'); break;
        case '\\': out.push_back('\\'); break;
        case '/': out.push_back('/'); break;
        case 'b': out.push_back('\b'); break;
        case 'f': out.push_back('\f'); break;
        case 'n': out.push_back('\n'); break;
        case 'r': out.push_back('\r'); break;
        case 't': out.push_back('\t'); break;
        case 'u':
          if (!ParseUnicodeEscape(out)) return false;
          break;
        default:
          --pos_;
          return Fail("unknown escape in a string");
      }
    }
  }

  // After "\u": four hex digits, and for a high surrogate a following "\uDC00".."\uDFFF".
  bool ParseUnicodeEscape(std::string& out) {
    uint32_t code = 0;
    if (!ParseHex4(code)) return false;
    if (code >= 0xDC00 && code <= 0xDFFF) return Fail("unpaired low surrogate in \\u escape");
    if (code >= 0xD800 && code <= 0xDBFF) {
      uint32_t low = 0;
      if (!Take('\\') || !Take('u')) return Fail("unpaired high surrogate in \\u escape");
      if (!ParseHex4(low)) return false;
      if (low < 0xDC00 || low > 0xDFFF) return Fail("unpaired high surrogate in \\u escape");
      code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
    }
    AppendUtf8(out, code);
    return true;
  }

  bool ParseHex4(uint32_t& code) {
    if (text_.size() - pos_ < 4) return Fail("short \\u escape");
    for (int i = 0; i < 4; ++i) {
      const char c = text_[pos_];
      uint32_t digit = 0;
      if (c >= '0' && c <= '9') {
        digit = static_cast<uint32_t>(c - '0');
      } else if (c >= 'a' && c <= 'f') {
        digit = static_cast<uint32_t>(c - 'a' + 10);
      } else if (c >= 'A' && c <= 'F') {
        digit = static_cast<uint32_t>(c - 'A' + 10);
      } else {
        return Fail("bad hex digit in \\u escape");
      }
      code = code * 16 + digit;
      ++pos_;
    }
    return true;
  }

  static void AppendUtf8(std::string& out, uint32_t code) {
    if (code < 0x80) {
      out.push_back(static_cast<char>(code));
    } else if (code < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (code >> 6)));
      out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else if (code < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (code >> 12)));
      out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (code >> 18)));
      out.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    }
  }

  // JSON's integer grammar, -?(0|[1-9][0-9]*), and nothing of a fraction or exponent after it.
  bool ParseInteger(const std::string& key, int& value) {
    const std::string notInteger = "the value of \"" + key + "\" is not an integer";
    const std::size_t start = pos_;
    const bool negative = Take('-');
    if (pos_ == text_.size() || !IsDigit(text_[pos_])) {
      pos_ = start;
      return Fail(notInteger);
    }
    if (text_[pos_] == '0' && pos_ + 1 < text_.size() && IsDigit(text_[pos_ + 1])) {
      return Fail("leading zero in the value of \"" + key + "\"");
    }
    int64_t magnitude = 0;
    bool tooLarge = false;
    while (pos_ < text_.size() && IsDigit(text_[pos_])) {
      if (magnitude <= int64_t{1} << 40) {
        magnitude = magnitude * 10 + (text_[pos_] - '0');
      } else {
        tooLarge = true;
      }
      ++pos_;
    }
    if (pos_ < text_.size() && (text_[pos_] == '.' || text_[pos_] == 'e' || text_[pos_] == 'E')) {
      pos_ = start;
      return Fail(notInteger);
    }
    const int64_t number = negative ? -magnitude : magnitude;
    if (tooLarge || number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max()) {
      pos_ = start;
      return Fail("the value of \"" + key + "\" is outside the 32-bit integer range");
    }
    value = static_cast<int>(number);
    return true;
  }

  static bool IsDigit(char c) { return c >= '0' && c <= '9'; }

  void SkipWhiteSpace() {
    while (pos_ < text_.size() &&
           (text_[pos_] == ' ' || text_[pos_] == '\t' || text_[pos_] == '\n' || text_[pos_] == '\r')) {
      ++pos_;
    }
  }

  bool Take(char c) {
    if (pos_ < text_.size() && text_[pos_] == c) {
      ++pos_;
      return true;
    }
    return false;
  }

  bool Fail(std::string reason) {
    if (reason_.empty()) {
      reason_ = std::move(reason);
      failPos_ = pos_;
    }
    return false;
  }

  std::string Describe() const {
    int line = 1;
    int column = 1;
    for (std::size_t i = 0; i < failPos_ && i < text_.size(); ++i) {
      if (text_[i] == '\n') {
        ++line;
        column = 1;
      } else {
        ++column;
      }
    }
    return reason_ + " at line " + std::to_string(line) + ", column " + std::to_string(column);
  }

  std::string_view text_;
  std::size_t pos_ = 0;
  std::size_t failPos_ = 0;
  std::string reason_;
};

void AppendQuoted(std::string& out, std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  out.push_back('"');
  for (const char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (c < 0x20) {
          out += "\\u00";
          out.push_back(kHex[c >> 4]);
          out.push_back(kHex[c & 0xF]);
        } else {
          out.push_back(ch);
        }
    }
  }
  out.push_back('"');
}

}  // namespace

std::optional<PreferenceMap> ParsePreferenceText(std::string_view text, std::string* error) {
  return PreferenceParser(text).Parse(error);
}

std::string FormatPreferenceText(const PreferenceMap& values) {
  if (values.empty()) return "{}\n";
  std::string out = "{\n";
  bool first = true;
  for (const auto& [key, value] : values) {
    if (!first) out += ",\n";
    first = false;
    out += "  ";
    AppendQuoted(out, key);
    out += ": ";
    out += std::to_string(value);
  }
  out += "\n}\n";
  return out;
}

// [SECTION] File backend

namespace {

// Well-formed UTF-8: no stray continuation bytes, no overlong forms, no surrogates, nothing past U+10FFFF.
bool IsValidUtf8(std::string_view text) {
  size_t i = 0;
  while (i < text.size()) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    size_t length = 0;
    uint32_t code = 0;
    if (c < 0x80) {
      ++i;
      continue;
    } else if ((c & 0xE0) == 0xC0) {
      length = 2, code = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
      length = 3, code = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
      length = 4, code = c & 0x07;
    } else {
      return false;
    }
    if (i + length > text.size()) return false;
    for (size_t k = 1; k < length; ++k) {
      const unsigned char d = static_cast<unsigned char>(text[i + k]);
      if ((d & 0xC0) != 0x80) return false;
      code = (code << 6) | (d & 0x3F);
    }
    const uint32_t smallest[5] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < smallest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
    i += length;
  }
  return true;
}

std::string ErrnoText(int error) { return std::error_code(error, std::generic_category()).message(); }

std::string Quoted(const std::filesystem::path& path) { return "\"" + path.string() + "\""; }

// Reads the whole file into `out`. Answers 0, or the errno of the failure (EFBIG when over the cap).
int ReadWholeFile(const std::filesystem::path& file, std::string& out) {
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return errno;
  int result = 0;
  char buffer[8192];
  while (true) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      result = errno;
      break;
    }
    if (n == 0) break;
    out.append(buffer, static_cast<std::size_t>(n));
    if (out.size() > FilePreferenceBackend::kMaximumFileSize) {
      result = EFBIG;
      break;
    }
  }
  ::close(fd);
  return result;
}

std::string TimeStamp() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
  return text;
}

}  // namespace

FilePreferenceBackend::FilePreferenceBackend(std::filesystem::path file) : file_(std::move(file)) {}

PreferenceMap FilePreferenceBackend::Load() {
  corruptCopy_.clear();
  savingBlocked_ = false;
  RemoveStaleTemporaryFiles();

  std::string text;
  const int readError = ReadWholeFile(file_, text);
  // No file (or no folder) yet: a fresh install, every default applies. An unusable folder shows when
  // the first save fails.
  if (readError == ENOENT || readError == ENOTDIR) return {};
  if (readError == EACCES || readError == EPERM) {
    // Not damaged, only out of reach: keep it exactly as it is, and do not save over it this run (a save
    // would replace the progress it holds with the defaults).
    savingBlocked_ = true;
    Log::Error("Preferences file " + Quoted(file_) + " cannot be read (" + ErrnoText(readError) +
               "); it is kept as it is, the defaults apply for this run and nothing is saved over it");
    return {};
  }
  if (readError != 0) {
    SetAside(readError == EFBIG ? "larger than " + std::to_string(kMaximumFileSize) + " bytes"
                                : "cannot be read: " + ErrnoText(readError));
    return {};
  }
  std::string parseError;
  std::optional<PreferenceMap> values = ParsePreferenceText(text, &parseError);
  if (!values) {
    SetAside(parseError);
    return {};
  }
  // A key that is not UTF-8 is not one of ours: it is dropped (the next save leaves it out), the rest kept.
  for (auto it = values->begin(); it != values->end();) {
    if (IsValidUtf8(it->first)) {
      ++it;
      continue;
    }
    Log::Error("Preferences file " + Quoted(file_) + ": a key that is not UTF-8 text is ignored and will not be written back");
    it = values->erase(it);
  }
  return std::move(*values);
}

// A writer killed between creating its temporary file and renaming it leaves the file behind; it is
// never read, only removed here, once it is old and unlocked (IsAbandonedTemporary).
void FilePreferenceBackend::RemoveStaleTemporaryFiles() const {
  const std::string prefix = file_.filename().string() + ".tmp-";
  std::error_code error;
  std::filesystem::directory_iterator it(FolderOf(file_), error);
  if (error) return;
  for (const auto& entry : it) {
    const std::string name = entry.path().filename().string();
    // Only one whose writer is gone: another copy of the game may be saving into this folder right now.
    if (name.rfind(prefix, 0) == 0 && entry.is_regular_file(error) && IsAbandonedTemporary(entry.path())) {
      std::filesystem::remove(entry.path(), error);
    }
  }
}

void FilePreferenceBackend::SetAside(const std::string& reason) {
  const std::string base = file_.string() + ".corrupt-" + TimeStamp();
  std::filesystem::path copy = base;
  std::error_code error;
  for (int n = 2; std::filesystem::exists(std::filesystem::symlink_status(copy, error)); ++n) {
    copy = base + "-" + std::to_string(n);
  }
  if (::rename(file_.c_str(), copy.c_str()) != 0) {
    const int renameError = errno;
    savingBlocked_ = true;
    Log::Error("Preferences file " + Quoted(file_) + " is unreadable or corrupt (" + reason +
               ") and could not be moved to " + Quoted(copy) + " (" + ErrnoText(renameError) +
               "); starting from the defaults and not saving this run, so the file is left as it is");
    return;
  }
  corruptCopy_ = copy;
  Log::Error("Preferences file " + Quoted(file_) + " is unreadable or corrupt (" + reason +
             "); kept it as " + Quoted(copy) + " and started from the defaults");
}

bool FilePreferenceBackend::Save(const PreferenceMap& values) {
  if (savingBlocked_) {
    Log::Error("Preferences not saved to " + Quoted(file_) +
               ": the damaged file there could not be kept aside; the value is kept for this run");
    return false;
  }
  const AtomicWriteResult written = WriteFileAtomically(file_, FormatPreferenceText(values));
  if (!written.ok()) {
    Log::Error("Preferences not saved to " + Quoted(file_) + ": " + *written.error + "; the value is kept for this run");
    return false;
  }
  // The new file is already in place, so an unsynced folder is worth a warning, not a failed save.
  if (written.folderSyncError)
    Log::Warning("Preferences saved to " + Quoted(file_) + " but its folder could not be synced: " +
                 *written.folderSyncError);
  return true;
}

// [SECTION] Memory backend

MemoryPreferenceBackend::MemoryPreferenceBackend(std::shared_ptr<PreferenceMap> storage)
    : storage_(storage ? std::move(storage) : std::make_shared<PreferenceMap>()) {}

PreferenceMap MemoryPreferenceBackend::Load() { return *storage_; }

bool MemoryPreferenceBackend::Save(const PreferenceMap& values) {
  if (failing_) {
    Log::Error("Preferences not saved to memory: the store is set to fail; the value is kept for this run");
    return false;
  }
  *storage_ = values;
  return true;
}

// [SECTION] PreferenceStore

PreferenceStore& PreferenceStore::Instance() {
  static PreferenceStore store;
  return store;
}

void PreferenceStore::Open(std::filesystem::path file) {
  SetBackend(std::make_unique<FilePreferenceBackend>(std::move(file)));
}

void PreferenceStore::OpenInMemory() { SetBackend(nullptr); }

void PreferenceStore::SetBackend(std::unique_ptr<IPreferenceBackend> backend) {
  backend_ = backend ? std::move(backend) : std::make_unique<MemoryPreferenceBackend>();
  values_ = backend_->Load();
  lastSaveSucceeded_ = true;
}

int PreferenceStore::GetInt(std::string_view key, int defaultValue) const {
  const auto it = values_.find(key);
  return it == values_.end() ? defaultValue : it->second;
}

void PreferenceStore::SetInt(std::string_view key, int value) {
  if (!IsValidUtf8(key)) {
    Log::Error("PreferenceStore::SetInt: the key is not UTF-8 text; the value is not stored");
    return;
  }
  const auto it = values_.find(key);
  if (it == values_.end()) {
    values_.emplace(std::string(key), value);
  } else {
    it->second = value;
  }
  WriteThrough();
}

bool PreferenceStore::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

void PreferenceStore::DeleteKey(std::string_view key) {
  const auto it = values_.find(key);
  if (it == values_.end()) return;
  values_.erase(it);
  WriteThrough();
}

void PreferenceStore::DeleteAll() {
  values_.clear();
  WriteThrough();
}

void PreferenceStore::WriteThrough() {
  // A default-constructed store has no backend until it is opened: memory only.
  if (backend_) lastSaveSucceeded_ = backend_->Save(values_);
}

}  // namespace engine
