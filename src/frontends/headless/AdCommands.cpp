// Driver commands for the simulated advert service: switching its fill mode, and watching, closing or
// failing the advert on screen; and the advert flags in the printed state.
#include "ads/TapdaqManager.h"
#include "frontends/headless/ScriptDriver.h"
#include "platform/services/AdService.h"

namespace game {
namespace {

void AdsCommand(ScriptDriver&, const std::vector<std::string>& a) {
  auto mode = engine::ParseAdMode(a[0]);
  if (!mode) throw ScriptError("ads takes always, never or random, not " + ScriptDriver::Shown(a[0]));
  engine::AdService::SetMode(*mode);
}

void AdCommand(ScriptDriver& d, const std::vector<std::string>& a) {
  // The word is checked first: a bad word is a bad line whether or not an advert is showing.
  if (a[0] != "watch" && a[0] != "close" && a[0] != "fail")
    throw ScriptError("ad takes watch, close or fail, not " + ScriptDriver::Shown(a[0]));
  if (!engine::AdService::IsShowing()) throw ScriptError("no advert is showing");
  bool done = false;
  if (a[0] == "watch") done = engine::AdService::WatchToEnd();
  else if (a[0] == "close") done = engine::AdService::CloseEarly();
  else done = engine::AdService::FailDisplay();
  if (!done) throw ScriptError("the advert could not be ended that way");
  d.Frame();  // the service's events reach the game
}

void PrintAds(nlohmann::ordered_json& j) {
  nlohmann::ordered_json ads;
  ads["mode"] = std::string(engine::AdModeName(engine::AdService::mode()));
  if (const TapdaqManager* tapdaq = TapdaqManager::RegisteredInstance()) {
    ads["IsRewardedAdLoaded"] = tapdaq->IsRewardedAdLoaded;
    ads["IsVideoAdLoaded"] = tapdaq->IsVideoAdLoaded;
    ads["IsInterstitialAdLoaded"] = tapdaq->IsInterstitialAdLoaded;
  } else {
    ads["IsRewardedAdLoaded"] = ads["IsVideoAdLoaded"] = ads["IsInterstitialAdLoaded"] = false;
  }
  ads["showing"] = engine::AdService::IsShowing();
  auto kind = engine::AdService::ShowingKind();
  ads["kind"] = kind ? nlohmann::ordered_json(std::string(engine::AdKindText(*kind))) : nlohmann::ordered_json(nullptr);
  j["ads"] = ads;
}

}  // namespace

void AddAdCommands(CommandTable& t, std::vector<PrintSection>& sections) {
  t["ads"] = {"ads always|never|random", 1, 1, AdsCommand};
  t["ad"] = {"ad watch|close|fail", 1, 1, AdCommand};
  sections.push_back(PrintAds);
}

}  // namespace game
