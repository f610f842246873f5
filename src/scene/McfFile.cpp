#include "scene/McfFile.h"
#include "framework/FileUtil.h"

namespace Kite {

McfFile::McfFile(const std::string& name, bool) : mName(StringToLower(name)) {}
McfFile::~McfFile() = default;

} // namespace Kite
