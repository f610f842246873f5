#pragma once

namespace Kite {

class ScriptBindings;

// The script host's bindings to the engine: the native functions of this
// folder and the scene and object facts behind the context globals. The
// application installs them at start (ScriptBindings::Install).
ScriptBindings& SceneScriptBindings();

} // namespace Kite
