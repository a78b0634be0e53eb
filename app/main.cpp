#include "core/Game.h"
#include "core/LogPrinter.h"

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
    (void)argc;
    (void)argv;
    Quarvel::LogPrinter::Info("vorlane");
    Quarvel::Game::Reset();
    return 0;
}
