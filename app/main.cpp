// mechmorph: the game's entry point; everything else lives in app/Run.cpp and below.
#include <string>
#include <vector>

#include "app/Run.h"

int main(int argc, char** argv) {
    return mm::app::RunMechmorph(std::vector<std::string>(argv + 1, argv + argc));
}
