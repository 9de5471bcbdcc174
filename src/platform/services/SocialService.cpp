// SocialService: the simulated social service's state, its callback queue, its dialogs and the
// analytics log.
//
// [SECTION] state
// [SECTION] the analytics log
// [SECTION] start-up and analytics
// [SECTION] login and sharing
// [SECTION] the dialog
// [SECTION] settings, counters and the per-frame step
#include "platform/services/SocialService.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <random>
#include <system_error>
#include <utility>

#include <nlohmann/json.hpp>

#include "platform/Application.h"
#include "platform/DataFile.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/PlainText.h"
#include "platform/Ref.h"
#include "platform/services/WallClock.h"
#include "platform/services/SocialDialog.h"

namespace engine {

// [SECTION] state

namespace {

struct PendingDialog {
  SocialDialogKind kind = SocialDialogKind::None;
  SocialService::ResultDelegate callback;
  std::vector<std::string> permissions;  // login
  std::string link;                      // share
  Ref<SocialDialog> screen;
};

struct State {
  bool initialized = false;
  int initFailures = 0;  // kAlwaysFail: every one
  std::string nextShareError;
  SocialService::HideUnityDelegate onHideUnity;
  std::optional<AccessToken> token;
  PendingDialog dialog;
  std::vector<std::function<void()>> queue;
  std::filesystem::path analyticsFile;  // empty: the lines are kept in memory only
  std::vector<std::string> analyticsLines;
  std::filesystem::path failedAnalyticsFile;  // the file a write last failed for (reported once)
  int initRequests = 0;
  int activations = 0;
  SocialService::ShareSheet shareSheet;  // empty: the simulated dialog
};

State& S() {
  static State state;
  return state;
}

// The engine's reset clears the service with everything else.
const bool kResetHookInstalled = [] {
  Engine::AddResetHook([] { SocialService::Reset(); });
  return true;
}();

void Queue(std::function<void()> callback) { S().queue.push_back(std::move(callback)); }

void QueueResult(const SocialService::ResultDelegate& callback, SocialResult result) {
  if (!callback) return;
  Queue([callback, result = std::move(result)] { callback(result); });
}

void QueueVisibility(bool isGameShown) {
  if (S().onHideUnity) Queue([hide = S().onHideUnity, isGameShown] { hide(isGameShown); });
}

// A text as it goes into the analytics log: JSON-quoted, so a name cannot break the line. (ordered_json,
// as everywhere in the game, so the browser build carries one copy of the JSON library, not two.)
std::string Quoted(std::string_view text) {
  using Json = nlohmann::ordered_json;
  return Json(std::string(text)).dump(-1, ' ', true, Json::error_handler_t::replace);
}

// A token nobody could guess, from the system's entropy (the game's own random stream stays untouched so
// that seeded runs replay exactly).
std::string NewTokenText() {
  static constexpr char kHex[] = "0123456789abcdef";
  std::random_device entropy;
  std::string text;
  for (int i = 0; i < 40; ++i) text.push_back(kHex[entropy() & 0xF]);
  return text;
}

}  // namespace

// [SECTION] the analytics log

namespace {

// Opens the analytics log for appending as a regular file of its own (platform/DataFile.h): a link, a
// folder or a pipe in its place is moved aside once, with a message naming it, and a fresh file is made.
// A file the game creates is the player's alone (0600); a file already there keeps its mode.
int OpenAnalyticsLog(const std::filesystem::path& file) {
  OpenedFile opened = OpenRegularFile(file, O_WRONLY | O_APPEND | O_CREAT, 0600);
  if (!opened.ok() && opened.found != EntryKind::regular && opened.found != EntryKind::missing) {
    const EntryKind found = opened.found;
    int moveError = 0;
    if (std::optional<std::filesystem::path> aside = SetAsideEntry(file, &moveError)) {
      Log::Error("Social service: the analytics log \"" + file.string() + "\" is " + EntryKindText(found) +
                 ", not a file; it was moved to \"" + aside->string() + "\" and a new log is started");
      opened = OpenRegularFile(file, O_WRONLY | O_APPEND | O_CREAT, 0600);
    }
  }
  return opened.fd;
}

void AppendAnalytics(const std::string& what) {
  State& s = S();
  const std::string line = WallClock::Iso8601(WallClock::Now()) + " " + what;
  s.analyticsLines.push_back(line);
  const std::filesystem::path file = SocialService::AnalyticsFile();
  if (file.empty()) return;
  int fd = OpenAnalyticsLog(file);
  struct stat st {};
  if (fd >= 0 && ::fstat(fd, &st) == 0 && static_cast<std::uintmax_t>(st.st_size) > SocialService::kAnalyticsFileLimit) {
    // Started afresh; the old one is kept as "analytics.log.1" (a rename: whatever stood there is replaced,
    // never written through).
    ::close(fd);
    std::filesystem::path old = file;
    old += ".1";
    std::error_code error;
    std::filesystem::rename(file, old, error);
    fd = OpenAnalyticsLog(file);
  }
  const std::string text = line + "\n";
  bool written = fd >= 0 && ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  if (fd >= 0 && ::close(fd) != 0) written = false;
  if (!written) {
    if (s.failedAnalyticsFile != file) {
      Log::Error("Social service: cannot append to the analytics log \"" + file.string() + "\"; its lines are kept in memory");
      s.failedAnalyticsFile = file;
    }
    return;
  }
  s.failedAnalyticsFile.clear();
}

}  // namespace

void SocialService::SetAnalyticsFile(std::filesystem::path file) { S().analyticsFile = std::move(file); }

const std::filesystem::path& SocialService::AnalyticsFile() { return S().analyticsFile; }

const std::vector<std::string>& SocialService::AnalyticsLines() { return S().analyticsLines; }

std::vector<std::string> SocialService::ReadAnalyticsTail(std::size_t count) {
  std::vector<std::string> lines;
  const std::filesystem::path file = AnalyticsFile();
  if (file.empty() || count == 0) return lines;
  // Only a regular file of its own: never through a link, never waiting on a pipe.
  const OpenedFile opened = OpenRegularFile(file, O_RDONLY);
  if (!opened.ok()) return lines;
  std::string text;
  char buffer[8192];
  for (ssize_t n; (n = ::read(opened.fd, buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<size_t>(n));
  ::close(opened.fd);
  for (std::size_t start = 0; start < text.size();) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
    if (lines.size() > count) lines.erase(lines.begin());
  }
  return lines;
}

// [SECTION] start-up and analytics

bool SocialService::IsInitialized() { return S().initialized; }

void SocialService::Init(InitDelegate onInitComplete, HideUnityDelegate onHideUnity) {
  State& s = S();
  ++s.initRequests;
  if (onHideUnity) s.onHideUnity = std::move(onHideUnity);
  // The outcome is drawn now, in request order, so "the next N fail" means the next N requests.
  bool succeeds = true;
  if (!s.initialized && s.initFailures != 0) {
    succeeds = false;
    if (s.initFailures > 0) --s.initFailures;
  }
  Queue([succeeds, callback = std::move(onInitComplete)] {
    if (succeeds) S().initialized = true;
    if (callback) callback();
  });
}

void SocialService::ActivateApp() {
  if (!S().initialized) {
    Log::Error("Social service: ActivateApp was called before the service was initialised");
    return;
  }
  ++S().activations;
  AppendAnalytics("activate_app");
}

void SocialService::LogAppEvent(std::string_view logEvent, std::optional<float> valueToSum,
                                const std::map<std::string, std::string>& parameters) {
  if (!S().initialized) {
    Log::Error("Social service: LogAppEvent was called before the service was initialised");
    return;
  }
  if (logEvent.empty()) {
    Log::Error("Social service: an app event needs a name");
    return;
  }
  std::string what = "app_event " + Quoted(logEvent);
  if (valueToSum) {
    what += " value=" + engine::NumberText(*valueToSum);
  }
  if (!parameters.empty()) {
    using Json = nlohmann::ordered_json;
    what += " parameters=" + Json(parameters).dump(-1, ' ', true, Json::error_handler_t::replace);
  }
  AppendAnalytics(what);
}

// [SECTION] login and sharing

namespace {

// Why a dialog cannot open now, or nullopt.
std::optional<std::string> DialogRefusal(const char* what) {
  if (!S().initialized) return std::string(what) + " before the social service was initialised";
  if (S().dialog.kind != SocialDialogKind::None) return std::string(what) + " while another dialog is open";
  return std::nullopt;
}

void OpenDialog(PendingDialog pending, const std::string& title, const std::string& text, const std::string& confirm) {
  State& s = S();
  s.dialog = std::move(pending);
  s.dialog.screen = SocialDialog::Create(title, text, confirm, [] { SocialService::ConfirmDialog(); },
                                         [] { SocialService::CancelDialog(); });
  QueueVisibility(false);
}

}  // namespace

void SocialService::LogInWithReadPermissions(std::vector<std::string> permissions, ResultDelegate callback) {
  if (auto refusal = DialogRefusal("a login was asked for")) {
    Log::Error("Social service: " + *refusal);
    QueueResult(callback, {false, *refusal, ""});
    return;
  }
  if (permissions.empty()) permissions.push_back(kDefaultPermission);
  std::string asked;
  for (const std::string& p : permissions) asked += (asked.empty() ? "" : ", ") + p;
  PendingDialog pending;
  pending.kind = SocialDialogKind::Login;
  pending.callback = std::move(callback);
  pending.permissions = std::move(permissions);
  OpenDialog(std::move(pending), "Log in",
             std::string(Application::ProductName()) + " would like to see:\n" + asked, "Continue");
}

bool SocialService::IsLoggedIn() { return S().token.has_value(); }

std::optional<AccessToken> SocialService::CurrentAccessToken() { return S().token; }

void SocialService::LogOut() { S().token.reset(); }

void SocialService::ShareLink(const ShareLinkContent& content, ResultDelegate callback) {
  State& s = S();
  std::optional<std::string> refusal = DialogRefusal("a share was asked for");
  if (!refusal) {
    const std::string scheme = content.contentURL.substr(0, content.contentURL.find(':'));
    if (scheme != "http" && scheme != "https") {
      refusal = "the share link is not a web address";
    } else if (auto reason = Application::CheckUrl(content.contentURL)) {
      refusal = "the share link is not a web address: " + *reason;
    }
  }
  if (refusal) {
    Log::Error("Social service: " + *refusal);
    QueueResult(callback, {false, *refusal, ""});
    return;
  }
  if (!s.nextShareError.empty()) {
    QueueResult(callback, {false, std::exchange(s.nextShareError, {}), ""});
    return;
  }
  if (s.shareSheet) {
    s.shareSheet(content, [callback](const SocialResult& result) { QueueResult(callback, result); });
    return;
  }
  std::string text = content.contentDescription;
  text += (text.empty() ? "" : "\n\n") + content.contentURL;
  PendingDialog pending;
  pending.kind = SocialDialogKind::Share;
  pending.callback = std::move(callback);
  pending.link = content.contentURL;
  OpenDialog(std::move(pending), content.contentTitle.empty() ? "Share" : content.contentTitle, text, "Share");
}

// [SECTION] the dialog

SocialDialogKind SocialService::DialogShowing() { return S().dialog.kind; }

namespace {

// Closes the dialog and answers its caller (confirmed or cancelled) at the next Tick.
bool Answer(bool confirmed) {
  State& s = S();
  if (s.dialog.kind == SocialDialogKind::None) {
    Log::Warning("Social service: no dialog is open");
    return false;
  }
  PendingDialog dialog = std::exchange(s.dialog, {});
  if (SocialDialog* screen = dialog.screen.Get()) screen->Dismiss();
  SocialResult result;
  result.cancelled = !confirmed;
  if (dialog.kind == SocialDialogKind::Login) {
    if (confirmed) {
      AccessToken token;
      token.tokenString = NewTokenText();
      token.userId = "local-player";
      token.permissions = dialog.permissions;
      token.expirationTime = WallClock::Now() + std::chrono::hours(24 * 60);
      s.token = std::move(token);
    }
    result.rawResult = confirmed ? "logged in" : "login cancelled";
  } else {
    if (confirmed) Application::SetClipboardText(dialog.link);
    result.rawResult = confirmed ? "link copied to the clipboard" : "share cancelled";
  }
  QueueVisibility(true);
  QueueResult(dialog.callback, std::move(result));
  return true;
}

}  // namespace

bool SocialService::ConfirmDialog() { return Answer(true); }
bool SocialService::CancelDialog() { return Answer(false); }

// [SECTION] settings, counters and the per-frame step

void SocialService::SetInitFailures(int count) { S().initFailures = count < kAlwaysFail ? kAlwaysFail : count; }

void SocialService::SetNextShareError(std::string error) { S().nextShareError = std::move(error); }

int SocialService::InitRequestCount() { return S().initRequests; }
int SocialService::ActivationCount() { return S().activations; }
std::size_t SocialService::QueuedCallbackCount() { return S().queue.size(); }

void SocialService::Tick(float /*realDt*/) {
  // Callbacks queued while these run (a retried initialisation, say) wait for the next Tick.
  std::vector<std::function<void()>> due = std::exchange(S().queue, {});
  for (auto& callback : due) callback();
}

void SocialService::SetShareSheet(ShareSheet sheet) { S().shareSheet = std::move(sheet); }

void SocialService::Reset() {
  State& s = S();
  if (SocialDialog* screen = s.dialog.screen.Get()) screen->Dismiss();
  ShareSheet sheet = std::move(s.shareSheet);
  s = State{};
  s.shareSheet = std::move(sheet);
}

}  // namespace engine
