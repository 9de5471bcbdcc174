// The driver's single table of commands and print sections: each group adds its entries here.
#include "frontends/headless/ScriptDriver.h"

namespace game {
namespace {

struct Registry {
  CommandTable commands;
  std::vector<PrintSection> sections;
  Registry() {
    AddCoreCommands(commands, sections);
    AddPlayCommands(commands, sections);
    AddAdCommands(commands, sections);
    AddInputCommands(commands, sections);
    AddAppCommands(commands, sections);
    AddPowerUpCommands(commands, sections);
    AddFlowCommands(commands, sections);
    AddFeatureCommands(commands, sections);
    AddPresentationCommands(commands, sections);
    AddDailyCommands(commands, sections);
  }
};

const Registry& TheRegistry() {
  static const Registry registry;
  return registry;
}

}  // namespace

const CommandTable& Commands() { return TheRegistry().commands; }
const std::vector<PrintSection>& PrintSections() { return TheRegistry().sections; }

}  // namespace game
