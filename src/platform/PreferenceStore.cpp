// The preference store: the in-memory map with write-through, the strict reading of the file (nlohmann's
// SAX parser with our handler) and its writing, and the crash-safe file backend (temporary file, fsync,
// rename, fsync of the folder; corrupt files kept aside).
//
// [SECTION] Text format: parser and writer
// [SECTION] File backend
// [SECTION] Memory backend
// [SECTION] PreferenceStore
#include "platform/PreferenceStore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <limits>
#include <system_error>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/AtomicFile.h"
#include "platform/DataFile.h"
#include "platform/Log.h"

namespace engine {

// [SECTION] Text format: parser and writer

namespace {

// The length of the well-formed UTF-8 sequence that starts at text[i], or 0 when none does (a stray
// continuation byte, an overlong form, a surrogate, something past U+10FFFF, or a cut-off sequence).
std::size_t Utf8SequenceLength(std::string_view text, std::size_t i) {
  const auto c = static_cast<unsigned char>(text[i]);
  std::size_t length = 0;
  uint32_t code = 0;
  if (c < 0x80) return 1;
  if ((c & 0xE0) == 0xC0) {
    length = 2, code = c & 0x1F;
  } else if ((c & 0xF0) == 0xE0) {
    length = 3, code = c & 0x0F;
  } else if ((c & 0xF8) == 0xF0) {
    length = 4, code = c & 0x07;
  } else {
    return 0;
  }
  if (length > text.size() - i) return 0;
  for (std::size_t k = 1; k < length; ++k) {
    const auto d = static_cast<unsigned char>(text[i + k]);
    if ((d & 0xC0) != 0x80) return 0;
    code = (code << 6) | (d & 0x3F);
  }
  constexpr uint32_t kSmallest[5] = {0, 0, 0x80, 0x800, 0x10000};
  if (code < kSmallest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
  return length;
}

bool IsValidUtf8(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t length = Utf8SequenceLength(text, i);
    if (length == 0) return false;
    i += length;
  }
  return true;
}

// "line L, column C" of a byte offset; the column counts bytes from 1, as most editors' status lines do.
std::string LineAndColumn(std::string_view text, std::size_t offset) {
  offset = std::min(offset, text.size());
  const std::string_view before = text.substr(0, offset);
  const std::size_t lastBreak = before.rfind('\n');
  const auto line = 1 + std::count(before.begin(), before.end(), '\n');
  const std::size_t column = lastBreak == std::string_view::npos ? offset + 1 : offset - lastBreak;
  return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// A key as JSON writes it, quotes and escapes included, so a message shows any key on one line.
std::string QuotedKey(const std::string& key) {
  return nlohmann::ordered_json(key).dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

// Finds where each SAX event's token starts. nlohmann's SAX callbacks carry no position, but they come
// one per token in the order of the text, and every token except ',' and ':' raises exactly one event;
// the text before the token has already been checked by the parser, so skipping white space,
// separators, strings (with their escapes) and bare literals keeps this cursor on the same token.
class TokenCursor {
 public:
  explicit TokenCursor(std::string_view text) : text_(text) {}

  // The offset of the next event's token; afterwards End() is the offset just past it.
  std::size_t Next() {
    while (pos_ < text_.size() && IsSkipped(text_[pos_])) ++pos_;
    const std::size_t start = pos_;
    if (pos_ == text_.size()) return start;
    const char c = text_[pos_++];
    if (c == '"') {
      while (pos_ < text_.size() && text_[pos_] != '"') pos_ += text_[pos_] == '\\' ? 2 : 1;
      pos_ = std::min(pos_ + 1, text_.size());
    } else if (c != '{' && c != '}' && c != '[' && c != ']') {
      while (pos_ < text_.size() && !IsSkipped(text_[pos_]) && std::string_view("{}[]\"").find(text_[pos_]) == std::string_view::npos) ++pos_;
    }
    return start;
  }
  std::size_t End() const { return pos_; }

 private:
  static bool IsSkipped(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == ',' || c == ':'; }

  std::string_view text_;
  std::size_t pos_ = 0;
};

// The SAX handler of the strict reading: one object at the top, every value an integer in the 32-bit
// range or a string, no key twice. The first fault stops the parse and is kept with its byte offset.
class StrictPreferenceReader final : public nlohmann::json_sax<nlohmann::ordered_json> {
 public:
  // `parsed` is what nlohmann reads: `text` with every byte that is not part of well-formed UTF-8
  // replaced by '?' (`notUtf8` lists their offsets, ascending), so that nlohmann's own UTF-8 check never
  // refuses the whole file over one bad key.
  StrictPreferenceReader(std::string_view parsed, const std::vector<std::size_t>& notUtf8)
      : cursor_(parsed), notUtf8_(notUtf8) {}

  bool null() override { return Value("null"); }
  bool boolean(bool value) override { return Value(value ? "true" : "false"); }
  bool number_integer(number_integer_t value) override {
    return Integer(value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max(), value);
  }
  bool number_unsigned(number_unsigned_t value) override {
    const bool outOfRange = value > static_cast<number_unsigned_t>(std::numeric_limits<int>::max());
    return Integer(outOfRange, outOfRange ? 0 : static_cast<int64_t>(value));
  }
  // nlohmann hands integers too large for 64 bits to this callback too; only a fraction or an exponent
  // makes a number that is not an integer.
  bool number_float(number_float_t /*value*/, const string_t& raw) override {
    if (raw.find_first_of(".eE") == string_t::npos) return Integer(true, 0);
    return Value(raw);
  }
  bool string(string_t& value) override {
    const std::size_t at = cursor_.Next();
    if (depth_ == 0) return Fail(at, "expected '{' to open the object");
    if (!keyIsUtf8_) return true;
    if (!IsUtf8Between(at, cursor_.End())) {
      notUtf8Keys_.push_back({keyAt_, true});
      return true;
    }
    values_.emplace(std::move(key_), std::move(value));
    return true;
  }
  bool binary(binary_t& /*value*/) override { return Value("binary data"); }
  bool start_object(std::size_t /*elements*/) override {
    if (depth_++ == 0) {
      cursor_.Next();
      return true;
    }
    return Value("an object");
  }
  bool end_object() override {
    cursor_.Next();
    --depth_;
    return true;
  }
  bool start_array(std::size_t /*elements*/) override { return Value("an array"); }
  bool end_array() override { return true; }  // never reached: an array is refused where it opens

  bool key(string_t& key) override {
    const std::size_t at = cursor_.Next();
    keyAt_ = at;
    keyIsUtf8_ = IsUtf8Between(at, cursor_.End());
    if (!keyIsUtf8_) {
      notUtf8Keys_.push_back({at, false});  // still read, so its value must be sound too, but not kept
    } else if (values_.find(key) != values_.end()) {
      return Fail(at, "duplicate key " + QuotedKey(key));
    }
    key_ = std::move(key);
    return true;
  }

  bool parse_error(std::size_t position, const std::string& /*lastToken*/,
                   const nlohmann::detail::exception& error) override {
    // `position` counts the bytes read, the offending one included.
    offset_ = position == 0 ? 0 : position - 1;
    // Drop nlohmann's "[json.exception.parse_error.101] parse error at line 1, column 2: " prefix: its
    // column is off by one after a line break, and the caller gives the place in the house form.
    const std::string what = error.what();
    const std::size_t column = what.find(", column ");
    const std::size_t colon = column == std::string::npos ? std::string::npos : what.find(": ", column);
    reason_ = colon == std::string::npos ? what : what.substr(colon + 2);
    return false;
  }

  PreferenceMap& Values() { return values_; }
  const std::string& Reason() const { return reason_; }
  std::size_t Offset() const { return offset_; }
  // A key left out: where the key stands, and whether its string value (rather than the key) is not UTF-8.
  struct NotUtf8 {
    std::size_t keyAt;
    bool inValue;
  };
  const std::vector<NotUtf8>& NotUtf8Keys() const { return notUtf8Keys_; }

 private:
  // No byte in [begin, end) of the text was replaced for not being UTF-8.
  bool IsUtf8Between(std::size_t begin, std::size_t end) const {
    const auto firstBad = std::lower_bound(notUtf8_.begin(), notUtf8_.end(), begin);
    return firstBad == notUtf8_.end() || *firstBad >= end;
  }

  // A value that is neither an integer nor a string (`found` says what it is; the game's numbers are what
  // such a value usually stands in for), or a top level that is not an object.
  bool Value(const std::string& found) {
    const std::size_t at = cursor_.Next();
    if (depth_ == 0) return Fail(at, "expected '{' to open the object");
    return Fail(at, "the value of " + QuotedKey(key_) + " is not an integer (found " + found + ")");
  }

  bool Integer(bool outOfRange, int64_t value) {
    const std::size_t at = cursor_.Next();
    if (depth_ == 0) return Fail(at, "expected '{' to open the object");
    if (outOfRange) return Fail(at, "the value of " + QuotedKey(key_) + " is outside the 32-bit integer range");
    if (keyIsUtf8_) values_.emplace(std::move(key_), static_cast<int>(value));
    return true;
  }

  bool Fail(std::size_t at, std::string reason) {
    offset_ = at;
    reason_ = std::move(reason);
    return false;
  }

  TokenCursor cursor_;
  const std::vector<std::size_t>& notUtf8_;
  PreferenceMap values_;
  std::string key_;
  std::size_t keyAt_ = 0;
  bool keyIsUtf8_ = true;
  int depth_ = 0;
  std::vector<NotUtf8> notUtf8Keys_;
  std::string reason_;
  std::size_t offset_ = 0;
};

}  // namespace

std::optional<PreferenceMap> ParsePreferenceText(std::string_view text, std::string* error,
                                                 std::vector<std::string>* ignoredKeys) {
  const auto fail = [&](std::size_t offset, const std::string& reason) -> std::optional<PreferenceMap> {
    if (error) *error = reason + " at " + LineAndColumn(text, offset);
    return std::nullopt;
  };
  const std::size_t content = text.find_first_not_of(" \t\n\r");
  if (content == std::string_view::npos) return fail(text.size(), "the file is empty; expected a JSON object");

  std::string parsed(text);
  std::vector<std::size_t> notUtf8;
  for (std::size_t i = 0; i < parsed.size();) {
    const std::size_t length = Utf8SequenceLength(parsed, i);
    if (length != 0) {
      i += length;
      continue;
    }
    notUtf8.push_back(i);
    parsed[i++] = '?';
  }
  StrictPreferenceReader reader(parsed, notUtf8);
  const bool accepted = nlohmann::ordered_json::sax_parse(parsed, &reader);
  // nlohmann takes a NUL byte for the end of the text, so anything after one would go unread.
  const std::size_t nul = text.find('\0');
  if (nul != std::string_view::npos && (accepted || reader.Offset() >= nul)) {
    return fail(nul, "a NUL byte, which has no place in the file");
  }
  if (!accepted) {
    if (std::binary_search(notUtf8.begin(), notUtf8.end(), reader.Offset())) {
      char byte[8];
      std::snprintf(byte, sizeof byte, "0x%02X", static_cast<unsigned>(static_cast<unsigned char>(text[reader.Offset()])));
      return fail(reader.Offset(), std::string("unexpected byte ") + byte + ", which is not UTF-8 text");
    }
    return fail(reader.Offset(), reader.Reason());
  }
  if (ignoredKeys) {
    for (const auto& [at, inValue] : reader.NotUtf8Keys())
      ignoredKeys->push_back((inValue ? "the text of the key at " : "the key at ") + LineAndColumn(text, at) +
                             " is not UTF-8 text");
  }
  return std::move(reader.Values());
}

std::string FormatPreferenceText(const PreferenceMap& values) {
  // The object keeps the keys in the order they are added, the map's, so the file lists them sorted, one a
  // line. (ordered_json, as everywhere in the game, so the browser build carries one copy of the JSON
  // library, not two.)
  // Keys and texts are UTF-8 (SetInt and SetText refuse others); should one slip through, it is written
  // with U+FFFD rather than throwing.
  nlohmann::ordered_json object = nlohmann::ordered_json::object();
  for (const auto& entry : values) {
    if (const int* number = std::get_if<int>(&entry.second)) object[entry.first] = *number;
    else object[entry.first] = std::get<std::string>(entry.second);
  }
  return object.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
}

// [SECTION] File backend

namespace {

std::string ErrnoText(int error) { return std::error_code(error, std::generic_category()).message(); }

std::string Quoted(const std::filesystem::path& path) { return "\"" + path.string() + "\""; }

// Why a save failed, as a player would put it.
std::string ProblemFor(int error) {
  switch (error) {
    case ENOSPC:
    case EDQUOT: return "the disk is full";
    case EROFS: return "the save folder is read-only";
    case EACCES:
    case EPERM: return "the game may not write to its save folder";
    case EWOULDBLOCK: return "another copy of the game is busy saving";
    default: return "the save folder cannot be written to";
  }
}

// Reads the whole open file into `out`. Answers 0, or the errno of the failure (EFBIG when over the cap).
int ReadWholeFile(int fd, std::string& out) {
  char buffer[8192];
  while (true) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    if (n == 0) return 0;
    out.append(buffer, static_cast<std::size_t>(n));
    if (out.size() > FilePreferenceBackend::kMaximumFileSize) return EFBIG;
  }
}

}  // namespace

FilePreferenceBackend::FilePreferenceBackend(std::filesystem::path file) : file_(std::move(file)) {}

PreferenceMap FilePreferenceBackend::Load() {
  corruptCopy_.clear();
  savingBlocked_ = false;
  blockedLogged_ = false;
  // No folder yet: a fresh install, every default applies (an unusable folder shows when the first save
  // fails). Otherwise the folder's lock keeps another copy's save from changing the file under us.
  std::error_code error;
  if (!std::filesystem::is_directory(FolderOf(file_), error)) return {};
  FolderLock lock(FolderOf(file_));
  RemoveStaleTemporaryFiles();
  return ReadStored();
}

PreferenceMap FilePreferenceBackend::ReadStored() {
  const OpenedFile opened = OpenRegularFile(file_, O_RDONLY);
  if (!opened.ok()) {
    // Nothing there yet: a fresh install, every default applies.
    if (opened.found == EntryKind::missing && (opened.error == 0 || opened.error == ENOENT || opened.error == ENOTDIR))
      return {};
    if (opened.found != EntryKind::regular && opened.found != EntryKind::missing) {
      // Not a file of ours at all: moved out of the way, the link itself and never what it points at.
      int moveError = 0;
      if (std::optional<std::filesystem::path> aside = SetAsideEntry(file_, &moveError)) {
        corruptCopy_ = *aside;
        Log::Error("Preferences: " + Quoted(file_) + " is " + EntryKindText(opened.found) +
                   ", not a file; it was moved to " + Quoted(*aside) + " and the defaults apply");
      } else {
        savingBlocked_ = true;
        blockedReason_ = "it is " + EntryKindText(opened.found) + " that could not be moved aside";
        blockedProblem_ = "something other than a save file stands where the game keeps its progress";
        Log::Error("Preferences: " + Quoted(file_) + " is " + EntryKindText(opened.found) +
                   ", not a file, and could not be moved aside (" + ErrnoText(moveError) +
                   "); the defaults apply and nothing is saved this run");
      }
      return {};
    }
    if (opened.error == EACCES || opened.error == EPERM) {
      // Not damaged, only out of reach: keep it exactly as it is, and do not save over it this run (a save
      // would replace the progress it holds with the defaults).
      savingBlocked_ = true;
      blockedReason_ = "the file there may not be read (" + ErrnoText(opened.error) + "), and saving would replace it";
      blockedProblem_ = "the game may not read its save file, so it leaves it as it is";
      Log::Error("Preferences file " + Quoted(file_) + " cannot be read (" + ErrnoText(opened.error) +
                 "); it is kept as it is, the defaults apply for this run and nothing is saved over it");
      return {};
    }
    SetAside("cannot be read: " + ErrnoText(opened.error));
    return {};
  }
  std::string text;
  const int readError = ReadWholeFile(opened.fd, text);
  ::close(opened.fd);
  if (readError != 0) {
    SetAside(readError == EFBIG ? "larger than " + std::to_string(kMaximumFileSize) + " bytes"
                                : "cannot be read: " + ErrnoText(readError));
    return {};
  }
  std::string parseError;
  std::vector<std::string> ignoredKeys;
  std::optional<PreferenceMap> values = ParsePreferenceText(text, &parseError, &ignoredKeys);
  if (!values) {
    SetAside(parseError);
    return {};
  }
  // A key that is not UTF-8 is not one of ours: it is dropped (the next save leaves it out), the rest kept.
  for (const std::string& ignored : ignoredKeys) {
    Log::Error("Preferences file " + Quoted(file_) + ": " + ignored + "; it is ignored and will not be written back");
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
  const std::filesystem::path copy = FreeName(file_.string() + ".corrupt-" + FileTimeStamp());
  if (::rename(file_.c_str(), copy.c_str()) != 0) {
    const int renameError = errno;
    savingBlocked_ = true;
    blockedReason_ = "the damaged file there could not be kept aside";
    blockedProblem_ = "the save file is damaged and could not be kept aside";
    Log::Error("Preferences file " + Quoted(file_) + " is unreadable or corrupt (" + reason +
               ") and could not be moved to " + Quoted(copy) + " (" + ErrnoText(renameError) +
               "); starting from the defaults and not saving this run, so the file is left as it is");
    return;
  }
  corruptCopy_ = copy;
  Log::Error("Preferences file " + Quoted(file_) + " is unreadable or corrupt (" + reason +
             "); kept it as " + Quoted(copy) + " and started from the defaults");
}

PreferenceSaveResult FilePreferenceBackend::Save(const Update& update) {
  if (savingBlocked_) {
    // Said once: every later change would only repeat it.
    if (!blockedLogged_)
      Log::Error("Preferences not saved to " + Quoted(file_) + ": " + blockedReason_ +
                 "; changes are kept for this run only");
    blockedLogged_ = true;
    return {false, blockedProblem_};
  }
  // The folder is made when first needed; if that fails, locking it fails too and says why.
  std::error_code folderError;
  std::filesystem::create_directories(FolderOf(file_), folderError);
  FolderLock lock(FolderOf(file_));
  if (!lock.held()) {
    Log::Error("Preferences not saved to " + Quoted(file_) + ": cannot lock its folder (" + ErrnoText(lock.error()) +
               "); the value is kept for this run");
    return {false, ProblemFor(lock.error() == EWOULDBLOCK ? EWOULDBLOCK : lock.error())};
  }
  const PreferenceMap stored = ReadStored();
  if (savingBlocked_) return Save(update);  // found unreadable just now: said as above
  const AtomicWriteResult written = WriteFileAtomically(file_, FormatPreferenceText(update(stored)));
  if (!written.ok()) {
    Log::Error("Preferences not saved to " + Quoted(file_) + ": " + *written.error + "; the value is kept for this run");
    return {false, ProblemFor(written.errorNumber)};
  }
  // The new file is already in place, so an unsynced folder is worth a warning, not a failed save.
  if (written.folderSyncError)
    Log::Warning("Preferences saved to " + Quoted(file_) + " but its folder could not be synced: " +
                 *written.folderSyncError);
  return {};
}

// [SECTION] Memory backend

MemoryPreferenceBackend::MemoryPreferenceBackend(std::shared_ptr<PreferenceMap> storage)
    : storage_(storage ? std::move(storage) : std::make_shared<PreferenceMap>()) {}

PreferenceMap MemoryPreferenceBackend::Load() { return *storage_; }

PreferenceSaveResult MemoryPreferenceBackend::Save(const Update& update) {
  if (failing_) {
    // Said once: every later change would only repeat it.
    if (!failureLogged_) Log::Error("Preferences not saved: " + problem_ + "; changes are kept for this run only");
    failureLogged_ = true;
    return {false, problem_};
  }
  *storage_ = update(*storage_);
  return {};
}

// [SECTION] PreferenceStore

PreferenceStore& PreferenceStore::Instance() {
  static PreferenceStore store;
  return store;
}

void PreferenceStore::SetRules(PreferenceRules rules) {
  rules_ = std::move(rules);
  values_ = Checked(std::move(values_), "held");
}

void PreferenceStore::Open(std::filesystem::path file) {
  SetBackend(std::make_unique<FilePreferenceBackend>(std::move(file)));
}

void PreferenceStore::OpenInMemory() { SetBackend(nullptr); }

void PreferenceStore::SetBackend(std::unique_ptr<IPreferenceBackend> backend) {
  backend_ = backend ? std::move(backend) : std::make_unique<MemoryPreferenceBackend>();
  setHere_.clear();
  deleted_.clear();
  cleared_ = false;
  reported_.clear();
  values_ = Checked(backend_->Load(), "stored");
  lastSaveSucceeded_ = true;
  saveProblem_.clear();
}

std::optional<PreferenceValue> PreferenceStore::CheckedValue(std::string_view key, PreferenceValue value,
                                                             std::string_view where) {
  const std::optional<PreferenceRule> rule = RuleOf(key);
  if (!rule) return value;
  // The messages are appended to in place: in the browser build every temporary of a chain of `+` brings
  // its own clean-up code.
  const auto begun = [&] { return std::string("Preference ").append(key).append(" ").append(where).append(" as "); };
  if (!SoundKind(*rule, value)) {
    if (reported_.insert(std::string(key)).second) {
      std::string message = begun();
      const auto* text = std::get_if<std::string>(&value);
      if (rule->kind == PreferenceKind::integer) message.append("a text where a number belongs");
      else if (!text) message.append("a number where a text belongs");
      else
        message.append("a text of ")
            .append(std::to_string(text->size()))
            .append(" bytes, longer than the ")
            .append(std::to_string(rule->highest))
            .append(" it may be");
      Log::Error(message.append(" is left out; its default applies"));
    }
    return std::nullopt;
  }
  const int* number = std::get_if<int>(&value);
  if (!number) return value;
  const int sound = SoundValue(*rule, *number);
  if (sound != *number && reported_.insert(std::string(key)).second) {
    std::string message = begun();
    message.append(std::to_string(*number)).append(" is outside ");
    if (rule->policy == MergePolicy::fewest) message.append("0 (none) or ");
    message.append(std::to_string(rule->lowest)).append(" to ").append(std::to_string(rule->highest));
    Log::Error(message.append("; it counts as ").append(std::to_string(sound)));
  }
  return sound;
}

PreferenceMap PreferenceStore::Checked(PreferenceMap values, std::string_view where) {
  for (auto it = values.begin(); it != values.end();) {
    if (std::optional<PreferenceValue> sound = CheckedValue(it->first, std::move(it->second), where)) {
      it->second = std::move(*sound);
      ++it;
    } else {
      it = values.erase(it);
    }
  }
  return values;
}

int PreferenceStore::GetInt(std::string_view key, int defaultValue) const {
  const auto it = values_.find(key);
  const int* number = it == values_.end() ? nullptr : std::get_if<int>(&it->second);
  return number ? *number : defaultValue;
}

std::string PreferenceStore::GetText(std::string_view key, std::string_view defaultValue) const {
  const auto it = values_.find(key);
  const std::string* text = it == values_.end() ? nullptr : std::get_if<std::string>(&it->second);
  return text ? *text : std::string(defaultValue);
}

void PreferenceStore::SetInt(std::string_view key, int value) {
  if (!IsValidUtf8(key)) {
    Log::Error("PreferenceStore::SetInt: the key is not UTF-8 text; the value is not stored");
    return;
  }
  Set(key, value);
}

void PreferenceStore::SetText(std::string_view key, std::string text) {
  if (!IsValidUtf8(key) || !IsValidUtf8(text)) {
    Log::Error("PreferenceStore::SetText: the key or the text is not UTF-8 text; the value is not stored");
    return;
  }
  Set(key, std::move(text));
}

void PreferenceStore::Set(std::string_view key, PreferenceValue value) {
  std::optional<PreferenceValue> sound = CheckedValue(key, std::move(value), "set");
  if (!sound) return;
  const auto it = values_.find(key);
  if (it == values_.end()) {
    values_.emplace(std::string(key), std::move(*sound));
  } else {
    it->second = std::move(*sound);
  }
  setHere_.emplace(key);
  if (auto gone = deleted_.find(key); gone != deleted_.end()) deleted_.erase(gone);
  WriteThrough();
}

bool PreferenceStore::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

void PreferenceStore::DeleteKey(std::string_view key) {
  const auto it = values_.find(key);
  if (it == values_.end()) return;
  values_.erase(it);
  if (auto set = setHere_.find(key); set != setHere_.end()) setHere_.erase(set);
  deleted_.emplace(key);
  WriteThrough();
}

void PreferenceStore::DeleteAll() {
  values_.clear();
  setHere_.clear();
  deleted_.clear();
  cleared_ = true;
  WriteThrough();
}

void PreferenceStore::Refresh() {
  if (!backend_) return;
  // Something of this copy's own is waiting to be saved: the save merges the stored values in.
  if (!setHere_.empty() || !deleted_.empty() || cleared_) {
    WriteThrough();
    return;
  }
  const PreferenceMap stored = Checked(backend_->Load(), "stored");
  PreferenceMap merged = MergePreferences(stored, values_, setHere_, rules_);
  const bool onlyHere = merged != stored;
  values_ = std::move(merged);
  if (onlyHere) WriteThrough();
}

void PreferenceStore::WriteThrough() {
  // A default-constructed store has no backend until it is opened: memory only.
  if (!backend_) return;
  PreferenceMap written;
  const PreferenceSaveResult result = backend_->Save([&](const PreferenceMap& storedNow) {
    if (cleared_) return written = PreferenceMap{};
    const PreferenceMap stored = Checked(storedNow, "stored");
    PreferenceMap mine = values_;
    StampChanges(stored, mine, setHere_, rules_);
    written = MergePreferences(stored, mine, setHere_, rules_);
    for (const std::string& key : deleted_) {
      written.erase(key);
      written.erase(ChangeNumberKey(key));
    }
    return written;
  });
  if (result.ok) {
    // What the other copies had saved comes in with the save.
    values_ = std::move(written);
    setHere_.clear();
    deleted_.clear();
    cleared_ = false;
    lastSaveSucceeded_ = true;
    saveProblem_.clear();
    return;
  }
  if (lastSaveSucceeded_) ++saveFailures_;
  lastSaveSucceeded_ = false;
  saveProblem_ = result.problem.empty() ? "the save folder cannot be written to" : result.problem;
}

}  // namespace engine
