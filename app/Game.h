#pragma once
// Start-up of the game: one engine with its subsystems, every folder's types, the content, the data
// folder and its log, the random seed, and the first scene of the build list.
#include <memory>
#include <string>

#include "app/CommandLine.h"

namespace mm {
class Engine;
class TypeRegistry;
}  // namespace mm

namespace mm::app {

/// Name of the log file in the data folder; the previous run's log is kept beside it.
inline constexpr const char* kLogFileName = "mechmorph.log";
/// Where the previous run's log goes when a new run starts.
inline constexpr const char* kPreviousLogFileName = "mechmorph-prev.log";

/// Registers the types of every folder of the game and the engine.
void RegisterAllTypes(TypeRegistry& types);

/// Points scene loading and text resources at the content folder.
void SetContentFolder(const std::string& folder);

/// The content folder of a run: --content-dir, else share/mechmorph beside the binary's bin/ folder when
/// the game is installed, else the source tree's content.
std::string ContentFolder(const Options& options);

/// The seed of a run: --seed, else 0 headless, else one from the clock.
uint64_t SeedFor(const Options& options);

/// The running game: owns the engine.
class Game {
public:
    /// A game for these options; nothing happens until Start.
    explicit Game(Options options);
    ~Game();
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    /// Sets everything up and loads build index 0; false with the reason in `error` when the game cannot run.
    bool Start(std::string* error);
    /// The engine (valid after Start).
    Engine& engine() { return *engine_; }

private:
    Options options_;
    std::unique_ptr<Engine> engine_;
};

}  // namespace mm::app
