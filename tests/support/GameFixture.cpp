// The fresh game every game test starts from; see GameFixture.h.
#include "support/GameFixture.h"

#include "core/AssetPaths.h"
#include "core/Constants.h"

namespace testing_support {

void FreshGame() {
  FreshEngine();
  game::Constants::ResetToInitialValues();
  game::AssetPaths::SetLevelsDirectory({});
}

}  // namespace testing_support
