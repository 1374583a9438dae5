/*
 * Splits path anew at each call, so the parts follow any change of path at once.
 */
#include "session/program_state.h"

#include "platform/paths.h"

namespace session {

std::string DataFileState::Dir() const { return platform::SplitPath(path).dir; }
std::string DataFileState::Name() const { return platform::SplitPath(path).name; }
std::string DataFileState::Ext() const { return platform::SplitPath(path).ext; }

}  // namespace session
