#pragma once
// Escape on a desktop does what a phone's back key does in the game: it closes the panel on top, pauses
// or resumes a level, and steps back through the menus (on the main menu it asks whether to quit).
// It works through the screens' own buttons, so the game reacts exactly as to a click.

namespace mm::app {

/// One press of the back key on the current screen.
void GoBack();

}  // namespace mm::app
