// The page's services: links opened in a new tab, the clipboard, the share sheet, reminders as system
// notifications, the page's deployment settings, the console, and the first-frame and fatal-error
// notices of the loading screen.
//
// The JavaScript here goes through the Closure Compiler with the rest of morvath.js: properties of the
// page's own (MORVATH_SETTINGS, morvathFirstFrameMs, the exported functions on Module) are named in
// quotes, so that Closure does not rename them.
#include "frontends/web/WebServices.h"

#include <emscripten.h>

#include <cstdlib>
#include <map>
#include <string_view>

#include "core/Constants.h"
#include "platform/Log.h"
#include "platform/services/LocalNotifications.h"
#include "platform/services/SocialService.h"

EM_JS(int, morvath_open_url, (const char* url), {
  var opened = window.open(UTF8ToString(url), "_blank", "noopener,noreferrer");
  // With "noopener" browsers answer null even when the tab opened; only an exception is a failure.
  return 1;
});

// The JavaScript of these functions is laid out as JavaScript (clang-format would take === apart).
// clang-format off
// Copies `text` to the clipboard: the asynchronous clipboard where the page is a secure context (https or
// localhost); on plain http, where browsers withhold it, the older copy command. Answers a promise that
// settles once the text is copied, or fails with the reason.
EM_JS(void, morvath_install_copy, (), {
  window["morvathCopyText"] = function(value) {
    function command() {
      var area = document.createElement("textarea");
      area.value = value;
      area.setAttribute("readonly", "");
      area.style.position = "fixed";
      area.style.opacity = "0";
      document.body.appendChild(area);
      area.select();
      var copied = false;
      try { copied = document.execCommand("copy"); } finally { document.body.removeChild(area); }
      if (!copied) throw new Error("the browser refused to copy");
    }
    if (window.isSecureContext && navigator.clipboard && navigator.clipboard.writeText)
      return navigator.clipboard.writeText(value).catch(function() { command(); });
    return new Promise(function(resolve) { command(); resolve(); });
  };
});

EM_JS(void, morvath_copy_text, (const char* text), {
  window["morvathCopyText"](UTF8ToString(text)).catch(function(e) {
    console.warn("The text could not be copied here (" + e.message + ").");
  });
});

// A share: the browser's share sheet where it has one; otherwise the link is copied and the page says
// "Link copied". The outcome comes back through morvath_share_done: 0 shared, 1 cancelled, 2 failed.
EM_JS(void, morvath_share, (int id, const char* title, const char* text, const char* url), {
  var data = {"title": UTF8ToString(title), "text": UTF8ToString(text), "url": UTF8ToString(url)};
  function answer(status, error) { Module["ccall"]("morvath_share_done", null, ["number", "number", "string"], [id, status, error]); }
  function copy() {
    window["morvathCopyText"](data["url"]).then(function() {
      window["morvathToast"]("Link copied");
      answer(0, "");
    }, function(e) {
      window["morvathToast"]("The link could not be copied: " + data["url"]);
      answer(2, "the link could not be copied (" + e.message + ")");
    });
  }
  var sheet = navigator["share"];
  if (typeof sheet === "function" && (typeof navigator["canShare"] !== "function" || navigator["canShare"](data))) {
    sheet.call(navigator, data).then(function() { answer(0, ""); }, function(e) {
      // The player closed the sheet; anything else (no sheet after all, no user gesture) falls back to a copy.
      if (e && e.name === "AbortError") answer(1, ""); else copy();
    });
  } else {
    copy();
  }
});
// clang-format on

// 1 when the reminder was shown as a system notification.
EM_JS(int, morvath_notify, (const char* title, const char* body, int id), {
  if (!window.isSecureContext || typeof Notification === "undefined" || Notification.permission !== "granted") return 0;
  try {
    new Notification(UTF8ToString(title), {"body": UTF8ToString(body), "tag": "morvath-reminder-" + id});
    return 1;
  } catch (e) {
    return 0;
  }
});

// Asks for the notification permission once, inside the first user gesture, where it can be granted.
EM_JS(void, morvath_install_page_hooks, (), {
  function askOnce() {
    window.removeEventListener("touchend", askOnce, true);
    window.removeEventListener("keydown", askOnce, true);
    window.removeEventListener("mouseup", askOnce, true);
    if (window.isSecureContext && typeof Notification !== "undefined" && Notification.permission === "default") {
      try { Notification.requestPermission(); } catch (e) {}
    }
  }
  window.addEventListener("touchend", askOnce, true);
  window.addEventListener("keydown", askOnce, true);
  window.addEventListener("mouseup", askOnce, true);
  // No animation frames reach a hidden tab; reminders still come due.
  setInterval(function() { Module["_morvath_background_tick"](); }, 60000);
});

// A setting of the page, malloc'ed, or null.
EM_JS(char*, morvath_page_setting, (const char* name), {
  var settings = window["MORVATH_SETTINGS"] || {};
  var value = settings[UTF8ToString(name)];
  return typeof value === "string" && value.length ? allocateUTF8(value) : 0;
});

// An address beside the page (resolved against its own address, without query or fragment).
EM_JS(char*, morvath_page_relative, (const char* path), {
  var url = new URL(UTF8ToString(path), window.location.href);
  url.search = "";
  url.hash = "";
  return allocateUTF8(url.href);
});

// clang-format off
EM_JS(void, morvath_show_fatal, (const char* message), {
  var text = UTF8ToString(message);
  var screen = document.getElementById("loading");
  var box = document.getElementById("status");
  if (screen) { screen.hidden = false; screen.className = "failed"; }
  if (box) box.textContent = text;
});

// The loading screen goes, and the page hears that the game is on screen (it registers its service
// worker then).
EM_JS(void, morvath_first_frame, (), {
  window["morvathFirstFrameMs"] = performance.now();
  var screen = document.getElementById("loading");
  if (screen) screen.hidden = true;
  window.dispatchEvent(new Event("morvath-first-frame"));
});

// A line of the game's log in the browser's console: information at the verbose level (hidden unless
// asked for), warnings and errors at theirs.
EM_JS(void, morvath_console, (int level, const char* text, int length), {
  var line = UTF8ToString(text, length);
  if (level === 2) console.error(line);
  else if (level === 1) console.warn(line);
  else console.debug(line);
});
// clang-format on

namespace game {
namespace {

std::string Take(char* raw) {
  if (!raw) return {};
  std::string value(raw);
  std::free(raw);
  return value;
}

// Shares waiting for the browser's answer, by number.
std::map<int, engine::SocialService::ResultDelegate>& PendingShares() {
  static std::map<int, engine::SocialService::ResultDelegate> pending;
  return pending;
}

}  // namespace

void InstallWebConsole() {
  engine::Log::SetSink([](engine::LogLevel level, std::string_view text) {
    morvath_console(static_cast<int>(level), text.data(), static_cast<int>(text.size()));
  });
}

void InstallWebPage() {
  morvath_install_copy();
  morvath_install_page_hooks();
  Constants::PRIVACY_POLICY_LINK = Take(morvath_page_relative("privacy.html"));
  Constants::APP_STORE_ID = Take(morvath_page_setting("appStoreId"));
  Constants::GAME_WEB_ADDRESS = Take(morvath_page_setting("webAddress"));
  if (Constants::GAME_WEB_ADDRESS.empty()) Constants::GAME_WEB_ADDRESS = Take(morvath_page_relative("./"));
}

void WebCopyText(const std::string& text) { morvath_copy_text(text.c_str()); }

bool WebOpenUrl(const std::string& url) { return morvath_open_url(url.c_str()) == 1; }

bool WebNotify(const engine::LocalNotification& n) { return morvath_notify(n.title.c_str(), n.message.c_str(), n.id) == 1; }

void WebShare(const engine::ShareLinkContent& content, engine::SocialService::ResultDelegate done) {
  static int next = 0;
  const int id = ++next;
  PendingShares()[id] = std::move(done);
  morvath_share(id, content.contentTitle.c_str(), content.contentDescription.c_str(), content.contentURL.c_str());
}

void WebReportFatal(const std::string& message) {
  engine::Log::Error(message);
  morvath_show_fatal(message.c_str());
}

void WebReportFirstFrame() { morvath_first_frame(); }

}  // namespace game

// The browser's answer to a share (morvath_share).
extern "C" EMSCRIPTEN_KEEPALIVE void morvath_share_done(int id, int status, const char* error) {
  auto& pending = game::PendingShares();
  auto it = pending.find(id);
  if (it == pending.end()) return;
  engine::SocialService::ResultDelegate done = std::move(it->second);
  pending.erase(it);
  engine::SocialResult result;
  result.cancelled = status == 1;
  if (status == 2) result.error = error && *error ? error : "the share failed";
  result.rawResult = status == 0 ? "shared" : status == 1 ? "share cancelled" : "share failed";
  if (done) done(result);
}
