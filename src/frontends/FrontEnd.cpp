#include "frontends/FrontEnd.h"

#include <algorithm>
#include <utility>

#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/audio/AudioSource.h"

namespace game {
namespace {

// The front end StartFrontEnd installed; RunFrame reads its frame and screen entries.
FrontEnd& Installed() {
  static FrontEnd installed;
  return installed;
}

void ReadScreenSize() {
  if (const FrontEnd& f = Installed(); f.screenSize) engine::Input::SetScreenSize(f.screenSize());
}

// An opener for a front end with none: the address was checked and is recorded, and nothing starts.
bool RecordOnly(const std::string&) { return true; }

}  // namespace

FirstSceneChoice ChooseFirstScene(const std::vector<std::string>& registered) {
  constexpr const char* kFallback = "MainMenu";
  const auto has = [&](std::string_view name) {
    return std::find(registered.begin(), registered.end(), name) != registered.end();
  };
  if (has(kFirstScene)) return {kFirstScene, {}};
  if (has(kFallback))
    return {kFallback, std::string("the first scene \"") + kFirstScene + "\" is not registered; the game opens at \"" +
                           kFallback + "\""};
  return {{}, std::string("neither the first scene \"") + kFirstScene + "\" nor \"" + kFallback + "\" is registered"};
}

std::optional<std::string> OpenFirstScene() {
  const FirstSceneChoice choice = ChooseFirstScene(engine::SceneManager::Names());
  if (choice.scene.empty()) return choice.error;
  if (!choice.error.empty()) engine::Log::Error(choice.error);
  engine::SceneManager::LoadScene(choice.scene);
  return std::nullopt;
}

std::optional<std::string> StartFrontEnd(FrontEnd frontEnd, const BootOptions& boot, Opening opening) {
  BootOptions options = boot;
  if (opening == Opening::Script && !options.seed) options.seed = 1;
  if (auto problem = Boot(options)) engine::Log::Warning("starting with preferences in memory: " + *problem);

  FrontEnd& f = Installed();
  f = std::move(frontEnd);
  if (f.preferences) engine::PreferenceStore::Instance().SetBackend(f.preferences());
  engine::PathGrid::SetDefaultThreading(f.pathMode);
  engine::Application::SetQuitSupported(f.canQuit);
  engine::Application::SetUrlOpener(f.openUrl ? f.openUrl : engine::UrlOpener(RecordOnly));
  engine::Application::SetClipboardSink(f.copy);
  engine::Application::SetClipboardSource(f.paste);
  engine::LocalNotifications::SetNotifier(f.notify);
  engine::SocialService::SetShareSheet(f.share);
  engine::AudioSystem::SetDevice(f.audio);
  engine::Engine::SetRenderHook(f.draw);
  ReadScreenSize();
  if (f.installInput) f.installInput();
  return opening == Opening::FirstScene ? OpenFirstScene() : std::nullopt;
}

void RunFrame(double realSeconds) {
  if (const FrontEnd& f = Installed(); f.beginFrame) f.beginFrame();
  RunScriptFrame(realSeconds);
}

void RunScriptFrame(double realSeconds) {
  ReadScreenSize();
  engine::Engine::Frame(realSeconds);
}

void AttachAudio(engine::IAudioDevice* device) {
  Installed().audio = device;
  engine::AudioSystem::SetDevice(device);
}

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
  Installed() = FrontEnd{};
}

}  // namespace game
