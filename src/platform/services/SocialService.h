// SocialService: our simulated social network service, standing in for a mobile social SDK.
//
// It offers what the game asks of such an SDK: initialise (with an init-complete callback and a
// visibility callback), is-initialised, activate the app, log an app event, log in with read permissions,
// is-logged-in, the current access token, and share a link. Nothing leaves the device: activations and
// app events are appended to "analytics.log" in the data directory, one line each, so a player can read
// exactly what would have been reported; the access token exists only in memory and is never written to
// a log, a file or the analytics log.
//
// Callbacks are never run inside the call that caused them. They wait in one queue that Tick(realDt),
// called once per frame on the main thread, empties in order; a callback queued by a callback waits for
// the next Tick. So an initialisation completes a frame after it was asked for.
//
// Logging in and sharing ask the player: a dialog (SocialDialog) on the persistent scene shows what is
// asked — for a share the title, the description and the link — with a confirm and a cancel button. While
// it is up, the game's visibility callback (if one was given to Init) hears false, and true when it
// closes. A confirmed share puts the link on the clipboard (on the desktop that is the system clipboard),
// which is as far as a share can go without a network. A front end whose platform has a share sheet of its
// own (the browser's) installs it with SetShareSheet: a share that passes the checks then goes there
// instead of to the dialog, and the sheet's answer reaches the caller at the next Tick.
//
// Simulation settings for tests and the driver: the next N initialisations fail (the init-complete
// callback runs and IsInitialized() stays false), every initialisation fails, or the next share answers
// with an error text instead of asking.
//
// Main thread only.
#pragma once

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The result record of a login or a share.
struct SocialResult {
  bool cancelled = false;
  std::string error;      // empty when none
  std::string rawResult;  // a short description of what happened, for logs of our own
};

// What a share posts.
struct ShareLinkContent {
  std::string contentURL;
  std::string contentTitle;
  std::string contentDescription;
  std::string photoURL;  // empty: no picture
};

// The signed-in user's token. Its text is a secret of the session: the game may read it but must not
// store or log it.
struct AccessToken {
  std::string tokenString;
  std::string userId;
  std::vector<std::string> permissions;
  std::chrono::system_clock::time_point expirationTime;
};

enum class SocialDialogKind { None, Login, Share };

class SocialService {
 public:
  static constexpr const char* kAnalyticsFileName = "analytics.log";
  // The analytics log is started afresh (the old one kept as "analytics.log.1") past this size.
  static constexpr std::uintmax_t kAnalyticsFileLimit = 1 << 20;
  // Passed to SetInitFailures: every initialisation fails.
  static constexpr int kAlwaysFail = -1;
  // The permission a login without a list asks for.
  static constexpr const char* kDefaultPermission = "public_profile";

  using InitDelegate = std::function<void()>;
  using HideUnityDelegate = std::function<void(bool isGameShown)>;
  using ResultDelegate = std::function<void(const SocialResult&)>;
  // Shows `content` in the platform's share sheet and calls `done` once (at any later time) with the
  // outcome: shared, cancelled by the player, or an error text.
  using ShareSheet = std::function<void(const ShareLinkContent& content, ResultDelegate done)>;

  // --- start-up
  static bool IsInitialized();
  // Asks for initialisation; `onInitComplete` runs at the next Tick, after the outcome is known.
  // `onHideUnity` (kept from the latest Init that gave one) hears the dialogs opening and closing.
  static void Init(InitDelegate onInitComplete = {}, HideUnityDelegate onHideUnity = {});
  // Reports that the app is in use. Before initialisation it is refused with an error line.
  static void ActivateApp();

  // --- analytics. Refused with an error line before initialisation and for an empty name.
  static void LogAppEvent(std::string_view logEvent, std::optional<float> valueToSum = std::nullopt,
                          const std::map<std::string, std::string>& parameters = {});

  // --- login. Opens the login dialog; the result arrives at the Tick after the player answers.
  // An empty list asks for kDefaultPermission. Not initialised, or another dialog up: an error result
  // at the next Tick.
  static void LogInWithReadPermissions(std::vector<std::string> permissions, ResultDelegate callback);
  static bool IsLoggedIn();
  static std::optional<AccessToken> CurrentAccessToken();
  static void LogOut();

  // --- sharing. Opens the share dialog; the result arrives at the Tick after the player answers. A
  // content link that is not an http(s) address, not initialised, or another dialog up: an error result.
  static void ShareLink(const ShareLinkContent& content, ResultDelegate callback);
  // The platform's share sheet; an empty function (the default) means the simulated dialog. It is the
  // front end's, so Reset keeps it.
  static void SetShareSheet(ShareSheet sheet);

  // --- the dialog on screen (the driver presses its buttons; these do the same)
  static SocialDialogKind DialogShowing();
  // Each answers whether a dialog was showing.
  static bool ConfirmDialog();
  static bool CancelDialog();

  // --- simulation settings
  // The next `count` initialisations fail; kAlwaysFail makes every one fail; 0 lets them succeed.
  static void SetInitFailures(int count);
  // The next share answers with this error instead of asking the player (empty: none).
  static void SetNextShareError(std::string error);

  // --- the analytics log. Start-up points it at DataDirectory()/analytics.log; until then (and with an
  // empty path) the lines are kept in memory only, so tests never write into a player's folder.
  static void SetAnalyticsFile(std::filesystem::path file);
  static const std::filesystem::path& AnalyticsFile();
  // The lines written since the last Reset, in order.
  static const std::vector<std::string>& AnalyticsLines();
  // The last `count` lines of the analytics file (fewer when it is shorter; none when it is missing).
  static std::vector<std::string> ReadAnalyticsTail(std::size_t count);

  // --- counters for tests and the driver
  static int InitRequestCount();
  static int ActivationCount();
  static std::size_t QueuedCallbackCount();

  // The per-frame step: runs the callbacks queued before it began, in order.
  static void Tick(float realDt);
  // Forgets everything: not initialised, logged out, no dialog, nothing queued, default settings.
  // Engine::Reset calls it too.
  static void Reset();
};

}  // namespace engine
