// The page's services: links opened in a new tab, the clipboard, reminders as system notifications, the
// page's deployment settings, and the first-frame and fatal-error notices of the loading page.
//
// The JavaScript here goes through the Closure Compiler with the rest of morvath.js: properties of the
// page's own (MORVATH_SETTINGS, morvathFirstFrameMs, the exported functions on Module) are named in
// quotes, so that Closure does not rename them.
#include "frontends/web/WebServices.h"

#include <emscripten.h>

#include <cstdlib>

#include "core/Constants.h"
#include "platform/Application.h"
#include "platform/Log.h"
#include "platform/services/LocalNotifications.h"

EM_JS(int, morvath_open_url, (const char* url), {
  var opened = window.open(UTF8ToString(url), "_blank", "noopener,noreferrer");
  // With "noopener" browsers answer null even when the tab opened; only an exception is a failure.
  return 1;
});

EM_JS(void, morvath_copy_text, (const char* text), {
  var value = UTF8ToString(text);
  function fallback() {
    try {
      var area = document.createElement("textarea");
      area.value = value;
      area.setAttribute("readonly", "");
      area.style.position = "fixed";
      area.style.opacity = "0";
      document.body.appendChild(area);
      area.select();
      var copied = document.execCommand("copy");
      document.body.removeChild(area);
      if (!copied) console.warn("The link could not be copied here; it is shown in the share dialog.");
    } catch (e) {
      console.warn("The link could not be copied here (" + e + "); it is shown in the share dialog.");
    }
  }
  if (window.isSecureContext && navigator.clipboard && navigator.clipboard.writeText) {
    navigator.clipboard.writeText(value).catch(fallback);
  } else {
    fallback();
  }
});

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

EM_JS(void, morvath_show_fatal, (const char* message), {
  var text = UTF8ToString(message);
  var box = document.getElementById("status");
  if (box) { box.textContent = text; box.hidden = false; }
  console.error(text);
});

EM_JS(void, morvath_first_frame, (), {
  window["morvathFirstFrameMs"] = performance.now();
  var box = document.getElementById("status");
  if (box) box.hidden = true;
});

namespace game {
namespace {

std::string Take(char* raw) {
  if (!raw) return {};
  std::string value(raw);
  std::free(raw);
  return value;
}

}  // namespace

void InstallWebServices() {
  engine::Application::SetUrlOpener([](const std::string& url) { return morvath_open_url(url.c_str()) == 1; });
  engine::Application::SetClipboardSink([](const std::string& text) { morvath_copy_text(text.c_str()); });
  engine::LocalNotifications::SetNotifier(
      [](const engine::LocalNotification& n) { return morvath_notify(n.title.c_str(), n.message.c_str(), n.id) == 1; });
  morvath_install_page_hooks();

  Constants::PRIVACY_POLICY_LINK = Take(morvath_page_relative("privacy.html"));
  Constants::APP_STORE_ID = Take(morvath_page_setting("appStoreId"));
  Constants::GAME_WEB_ADDRESS = Take(morvath_page_setting("webAddress"));
  if (Constants::GAME_WEB_ADDRESS.empty()) Constants::GAME_WEB_ADDRESS = Take(morvath_page_relative("./"));
}

void WebReportFatal(const std::string& message) {
  engine::Log::Error(message);
  morvath_show_fatal(message.c_str());
}

void WebReportFirstFrame() { morvath_first_frame(); }

}  // namespace game
