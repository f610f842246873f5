// The script tests run the host with the engine's natives installed, as the
// application installs them at start.
#include "natives/SceneBindings.h"
#include "script/ScriptBindings.h"

#include <gtest/gtest.h>

namespace {

class NativesInstalled : public ::testing::Environment {
public:
    void SetUp() override { Kite::ScriptBindings::Install(&Kite::SceneScriptBindings()); }
    void TearDown() override { Kite::ScriptBindings::Uninstall(&Kite::SceneScriptBindings()); }
};

const ::testing::Environment* const kNatives = ::testing::AddGlobalTestEnvironment(new NativesInstalled);

} // namespace
