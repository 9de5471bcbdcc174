// The fresh game every game test starts from; see GameFixture.h.
#include "support/GameFixture.h"

#include "core/AssetPaths.h"
#include "core/Constants.h"
#include "core/PreferenceManager.h"
#include "daily/DailySession.h"
#include "platform/PreferenceStore.h"

namespace testing_support {

void FreshGame() {
  FreshEngine();
  game::Constants::ResetToInitialValues();
  game::AssetPaths::SetLevelsDirectory({});
  game::DailySession::End();
  // The game's policies and ranges, as start-up installs them.
  engine::PreferenceStore::Instance().SetRules(game::PreferenceManager::Rules());
}

}  // namespace testing_support
