// Where a run keeps its records and finds its resources when the command line does
// not say.
#pragma once

#include <string>

namespace engine {

/// $XDG_DATA_HOME/mewlchime (an absolute XDG_DATA_HOME only), else
/// $HOME/.local/share/mewlchime; empty when neither variable helps.
std::string defaultDataDir();
/// The source tree's resources/ when it is there (a run from the build folder), else
/// the installed copy, else ../share/mewlchime/resources next to the executable. The
/// last is answered even when missing: the caller reports it.
std::string builtInResourceDir();

}  // namespace engine
