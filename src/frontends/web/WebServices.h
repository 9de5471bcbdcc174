// The browser's side of the application services: links, clipboard, reminders, settings and the
// page's status line.
//
// - Links (Application::OpenURL, already checked to be http or https) open in a new tab, with no
//   access back to the game's page. The privacy page ships beside index.html and is linked relatively,
//   so it is opened from wherever the game is served.
// - The clipboard (a replay code) uses the asynchronous clipboard where the page is a secure context
//   (https or localhost); on plain http, where browsers withhold it, the older copy command is tried.
// - Sharing uses the browser's share sheet (the Web Share API) where there is one, in place of the
//   simulated share dialog; elsewhere the link is copied and the page says "Link copied" (or that it
//   could not copy it, showing the link).
// - The log goes to the browser's console (InstallWebConsole): information lines at its verbose level
//   (console.debug), warnings and errors at theirs.
// - A page cannot close its tab: the application says it cannot quit, and the menu offers no EXIT.
// - Reminders are shown through the Notification API when the page is a secure context and the player
//   has allowed it (asked once, at the first touch or key); otherwise, as on a desktop without a
//   notifier, reminders that came due are listed in the log on the next visit.
// - Settings of the page (index.html's MORVATH_SETTINGS): the App Store id and the game's web address
//   that a share and the rate button offer; with no web address set it is the page's own address.
#pragma once

#include <string>

#include "platform/services/LocalNotifications.h"
#include "platform/services/SocialService.h"

namespace game {

// The game's log into the browser's console; first thing at start.
void InstallWebConsole();
// The page's own side, before the game starts: the copy function and the notification permission's
// question, the hidden tab's timer, and the page's settings and addresses.
void InstallWebPage();

// The page's entries of the front-end contract (WebMain.cpp's PageFrontEnd): the clipboard (copy only:
// a page may not read it unasked), the URL opener, the notifier and the share sheet.
void WebCopyText(const std::string& text);
bool WebOpenUrl(const std::string& url);
bool WebNotify(const engine::LocalNotification& notification);
void WebShare(const engine::ShareLinkContent& content, engine::SocialService::ResultDelegate done);
// Shows a message in place of the game (nothing can be drawn) and logs it.
void WebReportFatal(const std::string& message);
// Records the time of the first drawn frame (ms since navigation) for the page and its tests.
void WebReportFirstFrame();

}  // namespace game
