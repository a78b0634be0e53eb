// dataindex FOLDER: writes the index of a data folder's files into it, so that the game lists the
// folder without walking it (platform/AssetFileIndex.h). The build runs it after it wrote the folder.
#include "platform/AssetFileIndex.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    if (argc != 2 || std::string(argv[1]).empty()) {
        std::fprintf(stderr, "usage: dataindex FOLDER\n");
        return 2;
    }
    std::string error;
    if (!Platform::AssetFileIndex::Write(argv[1], error)) {
        std::fprintf(stderr, "dataindex: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
