// Application services: the product's name and identifier, the data directory, opening web addresses,
// quitting, and the clipboard.
//
// Web addresses are checked before anything sees them: only http and https, with a host, and only
// printable ASCII without spaces or the characters " < > \ ^ ` { | } (anything else must be
// percent-encoded). So "javascript:" and anything that could pass for a command-line option ("-flag")
// never reach the opener. The one exception is the game's own pages: once SetDocumentsDirectory has named
// the folder they ship in, a "file://" address (empty or "localhost" host, percent-encoding allowed, no
// query or fragment) is accepted when it names an existing regular ".html" file inside that folder after
// every symbolic link and ".." is resolved. Any other file address is refused. A rejected address is logged as an error and OpenURL answers false.
// An accepted one is recorded in OpenedUrls() (the headless driver prints them) and handed to the URL
// opener. The default opener starts `xdg-open URL` with posix_spawnp and an argument vector (never a
// shell), with standard input and output on /dev/null, and does not wait for it; a detached thread reaps
// the child. UseHeadless() installs an opener that only records and a clipboard that only remembers;
// front ends and tests may install their own opener and clipboard sink.
// The data directory is "$XDG_DATA_HOME/morvaths-maze" when XDG_DATA_HOME is set to an absolute path,
// else "$HOME/.local/share/morvaths-maze", unless SetDataDirectory overrode it (--data-dir). The
// environment is read on each call; EnsureDataDirectory creates the folder when it is first needed.
// Main thread only.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

using UrlOpener = std::function<bool(const std::string& url)>;
using ClipboardSink = std::function<void(const std::string& text)>;
using ClipboardSource = std::function<std::string()>;

class Application {
 public:
  static constexpr std::string_view kDataFolderName = "morvaths-maze";

  static std::string_view ProductName() { return "Morvath's Maze"; }
  static std::string_view Identifier() { return "com.morvathsmaze.game"; }

  static std::filesystem::path DataDirectory();
  // An empty path removes the override.
  static void SetDataDirectory(std::filesystem::path path);
  // Creates the data directory (and its parents) if missing. Answers nullopt on success, else a message
  // naming the directory and the reason.
  static std::optional<std::string> EnsureDataDirectory();

  // The folder of the game's own pages that may be opened as file addresses; empty (the default) allows
  // none. Tests and Boot-time code set it; ResetForTests clears it.
  static void SetDocumentsDirectory(std::filesystem::path folder);
  static const std::filesystem::path& DocumentsDirectory();
  // The "file://" address of an absolute path, every byte outside A-Z a-z 0-9 - . _ ~ / percent-encoded.
  // A relative path is made absolute against the working directory first.
  static std::string FileUrl(const std::filesystem::path& path);

  // Answers nullopt when `url` may be opened, else the reason it may not.
  static std::optional<std::string> CheckUrl(std::string_view url);
  // Checks, records and opens `url`; false when rejected or when the opener reports failure.
  static bool OpenURL(const std::string& url);
  // An empty function restores the default (xdg-open) opener.
  static void SetUrlOpener(UrlOpener opener);
  // The accepted addresses in the order they were opened.
  static const std::vector<std::string>& OpenedUrls();
  // The default opener itself.
  static bool OpenWithSystem(const std::string& url);
  // Starts a program from an argument vector (never a shell), with standard input and output on
  // /dev/null, without waiting for it. Answers nullopt, or why it could not be started.
  static std::optional<std::string> StartProgram(std::vector<std::string> arguments);
  // For runs without a desktop (the headless driver, tests): addresses are recorded but nothing is
  // started, and copied text is only remembered.
  static void UseHeadless();

  // Asks the frame loop to stop; it reads QuitRequested().
  static void Quit();
  static bool QuitRequested();
  // Whether the game can end itself. A browser page cannot close its own tab, so the web front end says
  // no, and the menu then offers no way out (default: yes).
  static void SetQuitSupported(bool supported);
  static bool QuitSupported();

  // Puts `text` on the clipboard: it is recorded (ClipboardText) and handed to the sink, if one is
  // installed (the desktop front end installs the window system's clipboard).
  static void SetClipboardText(std::string text);
  static void SetClipboardSink(ClipboardSink sink);
  // The text most recently copied.
  static const std::string& ClipboardText();
  // What a paste gives: the window system's clipboard when a source is installed (the desktop front end
  // installs one), else the text most recently copied or set by the driver.
  static std::string PasteText();
  static void SetClipboardSource(ClipboardSource source);

  // Back to the start-up state: no override, default opener and sink, nothing recorded, no quit.
  static void ResetForTests();
};

}  // namespace engine
