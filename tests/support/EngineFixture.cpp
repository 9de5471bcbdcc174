// The fresh engine every test starts from; see EngineFixture.h.
#include "support/EngineFixture.h"

#include "platform/Engine.h"
#include "platform/PreferenceStore.h"
#include "platform/widgets/Canvas.h"
#include "support/Journal.h"

namespace testing_support {

Journal& SharedJournal() {
  static Journal journal;
  return journal;
}

void FreshEngine() {
  engine::Engine::Reset();
  engine::ResetUiPointers();
  engine::PreferenceStore::Instance().SetRules({});
  engine::PreferenceStore::Instance().OpenInMemory();
  SharedJournal().Clear();
}

}  // namespace testing_support
