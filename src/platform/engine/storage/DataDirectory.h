#pragma once
// Where saves, preferences and logs live.
#include <filesystem>

namespace engine {

/// The data directory, created (with its parents, readable by the player only) the first
/// time it is asked for.
/// Defaults to $XDG_DATA_HOME/citypatrol, else $HOME/.local/share/citypatrol, else
/// ./citypatrol-data. If it cannot be created, one error line is logged and the path is
/// still returned: whoever opens a file there reports that failure and copes.
std::filesystem::path DataDirectory();

/// Overrides the data directory (the program's --data-dir). An empty path goes back to the
/// default. Stores already open on files in the old directory stay there.
void SetDataDirectory(std::filesystem::path path);

/// Takes the data directory for this process: an exclusive lock on its `.lock` file, which the
/// system releases when the process ends, killed or not. True while this process holds it;
/// false, with one error line the first time, when another process of the game does (it
/// must then write nothing there). Changing the data directory releases the lock.
bool HoldDataDirectory();

}  // namespace engine
