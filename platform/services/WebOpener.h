#pragma once
// Opening a web page in the player's browser (store pages, privacy policy). Only plain web addresses are
// passed on, so content or a server can never make the game run a local file or a script.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace mm {

/// Starts a program from an argument list without waiting for it; true when it started.
using ProgramLauncher = std::function<bool(const std::vector<std::string>& argv)>;

/// True for an absolute http:// or https:// address with a host and no spaces or control characters.
bool IsOpenableUrl(std::string_view url);

/// Opens the address with the system opener (xdg-open); refuses anything IsOpenableUrl rejects, with a
/// warning. Logs "Opening URL: <url>" first. Returns whether the opener was started.
bool OpenURL(std::string_view url);

/// Replaces the way OpenURL starts the opener (tests record the argument list); empty restores the default.
void SetUrlLauncher(ProgramLauncher launcher);

/// The default launcher: fork + execvp of argv[0] (never a shell), detached into its own session, with
/// standard streams on /dev/null. False, with a warning, when the program cannot be started.
bool LaunchDetached(const std::vector<std::string>& argv);

}  // namespace mm
