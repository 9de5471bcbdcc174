#include "frontends/FrontEnd.h"

#include <string_view>
#include <utility>

#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/audio/AudioSource.h"

namespace game {
namespace {

// What RunFrame reads of the front end StartFrontEnd installed; the other entries live in the engine.
struct FrameEntries {
  std::function<void()> beginFrame;
  std::function<engine::Vec2()> screenSize;
};

FrameEntries& Installed() {
  static FrameEntries installed;
  return installed;
}

void ReadScreenSize() {
  if (const FrameEntries& f = Installed(); f.screenSize) engine::Input::SetScreenSize(f.screenSize());
}

// An opener for a front end with none: the address was checked and is recorded, and nothing starts.
bool RecordOnly(const std::string&) { return true; }

constexpr const char* kFallbackScene = "MainMenu";
static_assert(std::string_view(kFirstScene) == "Splash", "the messages below name the first scene");

}  // namespace

FirstSceneChoice ChooseFirstScene(bool firstSceneRegistered, bool mainMenuRegistered) {
  if (firstSceneRegistered) return {kFirstScene, nullptr};
  if (mainMenuRegistered)
    return {kFallbackScene, "the first scene \"Splash\" is not registered; the game opens at \"MainMenu\""};
  return {nullptr, "neither the first scene \"Splash\" nor \"MainMenu\" is registered"};
}

std::optional<std::string> OpenFirstScene() {
  const FirstSceneChoice choice =
      ChooseFirstScene(engine::SceneManager::Exists(kFirstScene), engine::SceneManager::Exists(kFallbackScene));
  if (!choice.scene) return choice.error;
  if (choice.error) engine::Log::Error(choice.error);
  engine::SceneManager::LoadScene(choice.scene);
  return std::nullopt;
}

std::optional<std::string> StartFrontEnd(FrontEnd f, const BootOptions& boot, Opening opening) {
  BootOptions options = boot;
  if (opening == Opening::Script && !options.seed) options.seed = 1;
  if (auto problem = Boot(options, f.preferences)) engine::Log::Warning("starting with preferences in memory: " + *problem);

  engine::PathGrid::SetDefaultThreading(f.pathMode);
  engine::Application::SetQuitSupported(f.canQuit);
  engine::Application::SetUrlOpener(f.openUrl ? std::move(f.openUrl) : engine::UrlOpener(RecordOnly));
  engine::Application::SetClipboardSink(std::move(f.copy));
  engine::Application::SetClipboardSource(std::move(f.paste));
  engine::LocalNotifications::SetNotifier(std::move(f.notify));
  engine::SocialService::SetShareSheet(std::move(f.share));
  engine::AudioSystem::SetDevice(f.audio);
  engine::Engine::SetRenderHook(std::move(f.draw));
  Installed() = {std::move(f.beginFrame), std::move(f.screenSize)};
  ReadScreenSize();
  if (f.installInput) f.installInput();
  return opening == Opening::FirstScene ? OpenFirstScene() : std::nullopt;
}

// Both call the engine's frame themselves: with two callers the link-time optimiser keeps it out of line,
// compiled for speed in the browser build (cmake/Web.cmake), rather than inlining it into a caller
// compiled for size.
void RunFrame(double realSeconds) {
  if (const FrameEntries& f = Installed(); f.beginFrame) f.beginFrame();
  ReadScreenSize();
  engine::Engine::Frame(realSeconds);
}

void RunScriptFrame(double realSeconds) {
  ReadScreenSize();
  engine::Engine::Frame(realSeconds);
}

void AttachAudio(engine::IAudioDevice* device) { engine::AudioSystem::SetDevice(device); }

void StopFrontEnd() {
  // Nothing is drawn or heard while the scenes go, and they go before the window, the renderer and the
  // sound device they point into; the other entries serve their teardown as they served the game.
  engine::Engine::SetRenderHook({});
  engine::AudioSystem::SetDevice(nullptr);
  engine::Engine::Reset();
  engine::Application::SetClipboardSink({});
  engine::Application::SetClipboardSource({});
  engine::Application::SetUrlOpener({});
  engine::Application::SetQuitSupported(true);
  engine::LocalNotifications::SetNotifier({});
  engine::SocialService::SetShareSheet({});
  engine::PathGrid::SetDefaultThreading(engine::PathThreading::Deterministic);
  Installed() = {};
}

}  // namespace game
