// Application services: data directory rules, the URL check, the xdg-open opener, quit and clipboard.
//
// The state is one function-local struct, so ResetForTests can put every piece back at once.
#include "platform/Application.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <algorithm>
#include <cstdlib>
#include <system_error>
#include <thread>

#include "platform/Log.h"

extern char** environ;

namespace engine {

namespace {

// An empty function member is a setting of its own: no opener means the system one, no sink means
// copied text stays in the process, and no source means pasting returns the stored text.
struct ApplicationState {
  std::filesystem::path dataDirectoryOverride;
  std::filesystem::path documentsDirectory;  // empty: no file address may be opened
  UrlOpener urlOpener;  // empty: the default opener
  std::vector<std::string> openedUrls;
  ClipboardSink clipboardSink;
  ClipboardSource clipboardSource;
  std::string clipboardText;
  bool quitRequested = false;
  bool quitSupported = true;
};

// The object is built on the first call, so code that runs during static initialisation can use it
// too.
ApplicationState& State() {
  static ApplicationState state;
  return state;
}

// Plain range tests keep the result independent of the locale; bytes outside A to Z pass
// unchanged.
std::string LowerAscii(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

// The address as it goes into a log line: quoted, with control and non-ASCII bytes as \xNN so a
// rejected address cannot break the line or forge another.
std::string Printable(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out = "\"";
  for (const char ch : text) {
    // `char` may be signed, and a negative value would index outside kHex after the shift. A line
    // feed, 0x0A, comes out as \x0A.
    const auto c = static_cast<unsigned char>(ch);
    if (c < 0x20 || c >= 0x7F || c == '"' || c == '\\') {
      out += "\\x";
      out.push_back(kHex[c >> 4]);
      out.push_back(kHex[c & 0xF]);
    } else {
      out.push_back(ch);
    }
  }
  out.push_back('"');
  return out;
}

// Gives 0 to 15, or -1 for a character that is no hex digit, so callers can test the sign.
int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The rest of a "file:" address after the scheme: an existing .html file inside the documents folder.
std::optional<std::string> CheckFileUrl(std::string_view rest) {
  namespace fs = std::filesystem;
  const fs::path& folder = State().documentsDirectory;
  if (folder.empty()) return "the scheme \"file\" is not allowed (only http and https)";
  if (rest.substr(0, 2) != "//") return "a file address must start with \"file://\"";
  rest.remove_prefix(2);
  const std::size_t slash = rest.find('/');
  if (slash == std::string_view::npos) return "a file address must name an absolute path";
  // With three slashes after the scheme the host is empty, which means this machine, as
  // "localhost" does.
  const std::string host = LowerAscii(rest.substr(0, slash));
  if (!host.empty() && host != "localhost") return "a file address may not name another host (\"" + host + "\")";
  const std::string_view encoded = rest.substr(slash);
  // Tested before decoding, so a file name may still hold a question mark or hash written as %3F
  // or %23.
  if (encoded.find_first_of("?#") != std::string_view::npos) return "a file address may not have a query or fragment";
  std::string decoded;
  for (std::size_t i = 0; i < encoded.size(); ++i) {
    if (encoded[i] != '%') {
      decoded.push_back(encoded[i]);
      continue;
    }
    // The bound makes sure both digits exist, and the second is read only if the first is valid.
    // For %2E the values are 2 and 14, giving 2 × 16 + 14 = 46, a full stop.
    const int high = i + 2 < encoded.size() ? HexValue(encoded[i + 1]) : -1;
    const int low = high >= 0 ? HexValue(encoded[i + 2]) : -1;
    if (low < 0) return "the file address has a '%' that is not followed by two hex digits";
    // System calls end a path at the first NUL, so the file opened would differ from the name
    // checked here.
    if (high == 0 && low == 0) return "the file address contains an encoded NUL byte";
    decoded.push_back(static_cast<char>(high * 16 + low));
    i += 2;
  }
  const fs::path file(decoded);
  // The comparison is case-sensitive, so a page ending in .HTML is refused.
  if (file.extension() != ".html") return "only .html pages may be opened as file addresses";
  std::error_code error;
  // canonical() resolves links and ".." parts and fails for a missing file. The folder is resolved
  // the same way below, so the comparison is between real locations.
  const fs::path real = fs::canonical(file, error);
  if (error || !fs::is_regular_file(real, error)) return "the page \"" + decoded + "\" does not exist";
  const fs::path root = fs::canonical(folder, error);
  if (error) return "the game's documents folder \"" + folder.string() + "\" does not exist";
  // Inside means: the resolved root is a leading run of whole components of the resolved file.
  auto [rootEnd, fileAt] = std::mismatch(root.begin(), root.end(), real.begin(), real.end());
  // For a root of /g/docs, /g/docs-old/a.html differs at the second component and is refused,
  // which a plain text prefix test would miss. The second condition refuses the root itself.
  if (rootEnd != root.end() || fileAt == real.end()) {
    return "the page \"" + decoded + "\" is not one of the game's own pages";
  }
  return std::nullopt;
}

}  // namespace

void Application::SetDocumentsDirectory(std::filesystem::path folder) {
  State().documentsDirectory = std::move(folder);
}

const std::filesystem::path& Application::DocumentsDirectory() { return State().documentsDirectory; }

// Builds an address that CheckFileUrl can decode back to the same path. Slashes stay as
// separators, while a percent sign is itself encoded; "my page.html" becomes "my%20page.html".
std::string Application::FileUrl(const std::filesystem::path& path) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::error_code error;
  std::filesystem::path absolute = path.is_absolute() ? path : std::filesystem::absolute(path, error);
  // If the working directory cannot be read, the path is used as it was given.
  if (error) absolute = path;
  std::string out = "file://";
  for (const char ch : absolute.lexically_normal().string()) {
    const auto c = static_cast<unsigned char>(ch);
    const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                       std::string_view("-._~/").find(ch) != std::string_view::npos;
    if (plain) {
      out.push_back(ch);
    } else {
      out.push_back('%');
      out.push_back(kHex[c >> 4]);
      out.push_back(kHex[c & 0xF]);
    }
  }
  return out;
}

// Only works out the path and creates nothing. The order is the override, an absolute
// XDG_DATA_HOME, HOME, then the working directory; a HOME of /home/u gives a folder under
// /home/u/.local/share.
std::filesystem::path Application::DataDirectory() {
  const ApplicationState& state = State();
  if (!state.dataDirectoryOverride.empty()) return state.dataDirectoryOverride;
  // Relative values of XDG_DATA_HOME are to be ignored, as the base-directory rules say.
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg && xdg[0] == '/') return std::filesystem::path(xdg) / kDataFolderName;
  const char* home = std::getenv("HOME");
  if (home && home[0] != '\0') return std::filesystem::path(home) / ".local" / "share" / kDataFolderName;
  // No home at all (a stripped service environment): the working directory is the only sane place.
  return std::filesystem::path(kDataFolderName);
}

void Application::SetDataDirectory(std::filesystem::path path) {
  State().dataDirectoryOverride = std::move(path);
}

std::optional<std::string> Application::EnsureDataDirectory() {
  const std::filesystem::path directory = DataDirectory();
  std::error_code error;
  std::filesystem::create_directories(directory, error);
  if (!error && std::filesystem::is_directory(directory, error)) return std::nullopt;
  // is_directory can answer false without setting an error, for example when a plain file has that
  // name. One is supplied so that the message does not report success.
  if (!error) error = std::make_error_code(std::errc::not_a_directory);
  return "cannot create the data directory \"" + directory.string() + "\": " + error.message();
}

std::optional<std::string> Application::CheckUrl(std::string_view url) {
  if (url.empty()) return "the address is empty";
  for (const char ch : url) {
    const auto c = static_cast<unsigned char>(ch);
    // This runs before any parsing, so the code below handles printable ASCII alone.
    if (c <= 0x20 || c >= 0x7F) return "the address contains a space, a control character or non-ASCII text";
    if (std::string_view("\"<>\\^`{|}").find(ch) != std::string_view::npos) {
      return std::string("the address contains the character '") + ch + "'";
    }
  }
  const std::size_t colon = url.find(':');
  if (colon == std::string_view::npos) return "the address has no scheme (expected http:// or https://)";
  const std::string scheme = LowerAscii(url.substr(0, colon));
  // File addresses leave here because they follow other rules: their host may be empty, while http
  // and https need one.
  if (scheme == "file") return CheckFileUrl(url.substr(colon + 1));
  if (scheme != "http" && scheme != "https") {
    return "the scheme \"" + scheme + "\" is not allowed (only http and https)";
  }
  const std::string_view rest = url.substr(colon + 1);
  if (rest.substr(0, 2) != "//") return "an " + scheme + " address must start with \"" + scheme + "://\"";
  // Without a slash, question mark or hash the search gives npos; npos - 2 is still longer than
  // any address, so substr takes all that remains.
  const std::string_view authority = rest.substr(2, rest.find_first_of("/?#", 2) - 2);
  // The host is what follows any "user@" and comes before any ":port".
  const std::size_t at = authority.rfind('@');
  // The last "@" counts, so a user part that contains one itself is still removed whole.
  std::string_view host = at == std::string_view::npos ? authority : authority.substr(at + 1);
  host = host.substr(0, host.find(':'));
  // An authority that is just a port, such as ":80", ends up here as well.
  if (host.empty()) return "the address has no host";
  return std::nullopt;
}

// A refused address is logged but not recorded. An accepted one is recorded before the opener
// runs, so OpenedUrls also lists those whose opening then failed.
bool Application::OpenURL(const std::string& url) {
  if (const std::optional<std::string> reason = CheckUrl(url)) {
    Log::Error("Not opening the address " + Printable(url) + ": " + *reason);
    return false;
  }
  ApplicationState& state = State();
  state.openedUrls.push_back(url);
  return state.urlOpener ? state.urlOpener(url) : OpenWithSystem(url);
}

void Application::SetUrlOpener(UrlOpener opener) { State().urlOpener = std::move(opener); }

const std::vector<std::string>& Application::OpenedUrls() { return State().openedUrls; }

// No value means the program was started; how it ends is not reported. The arguments are taken by
// value because argv needs writable text that lives until the spawn.
std::optional<std::string> Application::StartProgram(std::vector<std::string> arguments) {
#if defined(__EMSCRIPTEN__)
  (void)arguments;
  return "this build cannot start programs";
#else
  if (arguments.empty()) return "no program given";
  std::vector<char*> argv;
  // argv points into the strings of `arguments`, so that vector must not change before the spawn.
  // The extra place is for the null that ends the list: two arguments need three pointers.
  argv.reserve(arguments.size() + 1);
  for (std::string& a : arguments) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The headless driver's standard output carries its JSON lines; nothing the program says may go there.
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  // The program is looked up in PATH. The call returns its error number directly, so errno is not
  // consulted.
  const int error = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (error != 0) return "starting " + arguments[0] + " failed: " + std::error_code(error, std::generic_category()).message();
  // Not waited for here (the frame loop never blocks); a small thread collects the exit status so no
  // zombie is left behind.
  std::thread([pid] {
    int status = 0;
    // A wait broken by a signal is repeated; any other failure ends the loop. The pid is captured
    // by value because StartProgram has returned by then.
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
  return std::nullopt;
#endif
}

bool Application::OpenWithSystem(const std::string& url) {
  // The address travels as one argument with no shell command line in between, so characters such
  // as "&" keep their plain meaning.
  if (auto error = StartProgram({"xdg-open", url})) {
    Log::Error("Cannot open \"" + url + "\": " + *error);
    return false;
  }
  return true;
}

// Just raises a flag, which the main loop has to poll through QuitRequested; QuitSupported is not
// consulted here.
void Application::Quit() { State().quitRequested = true; }

bool Application::QuitRequested() { return State().quitRequested; }

void Application::SetQuitSupported(bool supported) { State().quitSupported = supported; }

bool Application::QuitSupported() { return State().quitSupported; }

// Addresses are still checked and recorded by OpenURL, but opening them starts nothing and reports
// success. Copied text is still stored, so PasteText returns it as long as no source is set.
void Application::UseHeadless() {
  ApplicationState& state = State();
  state.urlOpener = [](const std::string&) { return true; };
  state.clipboardSink = [](const std::string&) {};
}

void Application::SetClipboardText(std::string text) {
  ApplicationState& state = State();
  // Stored before the sink runs, so a sink that reads ClipboardText already sees the new text.
  state.clipboardText = std::move(text);
  if (state.clipboardSink) state.clipboardSink(state.clipboardText);
}

void Application::SetClipboardSink(ClipboardSink sink) { State().clipboardSink = std::move(sink); }

const std::string& Application::ClipboardText() { return State().clipboardText; }

void Application::SetClipboardSource(ClipboardSource source) { State().clipboardSource = std::move(source); }

// With a source set, each call overwrites the stored text, so ClipboardText then returns what was
// pasted and no longer what the game last copied.
std::string Application::PasteText() {
  auto& state = State();
  if (!state.clipboardSource) return state.clipboardText;
  // What the window system holds now: the player may have copied it from anywhere.
  state.clipboardText = state.clipboardSource();
  return state.clipboardText;
}

// A fresh struct also drops the headless opener and sink and sets quitSupported back to true, so a
// headless test has to call UseHeadless again.
void Application::ResetForTests() { State() = ApplicationState{}; }

}  // namespace engine
