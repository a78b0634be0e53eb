// savedump FILE
//
// Prints a save file as an indented tree of classes, ids and member values. A damaged file is
// printed as far as it reads, followed by the byte where reading stopped and why.
// Exit status: 0 for a file that reads completely, 1 for a damaged one, 2 for a usage error or a
// file that cannot be opened or read.
#include "app/GameInstall.h"
#include "core/CodeLoader.h"
#include "core/PackHelper.h"
#include "core/Save.h"
#include "platform/FileBytes.h"

#include <cstdio>
#include <string>
#include <vector>

using namespace Quarvel;

namespace {
// Every saved class the file may name: the game's own registration list, so the tool always
// knows what the game writes.
void RegisterSavedClasses() {
    Vorlane::InstallGame();
    CodeLoader::GetAssemblyTypes(CodeLoader::Registrations());
}
} // namespace

int main(int argc, char** argv) {
    if (argc != 2 || std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h") {
        std::fprintf(stderr, "usage: savedump FILE\n");
        return 2;
    }
    std::vector<uint8_t> bytes;
    switch (Platform::FileBytes::Read(argv[1], bytes)) {
    case Platform::FileBytes::Status::Ok: break;
    case Platform::FileBytes::Status::CannotOpen:
        std::fprintf(stderr, "savedump: cannot open %s\n", argv[1]);
        return 2;
    case Platform::FileBytes::Status::ReadError:
        std::fprintf(stderr, "savedump: cannot read %s\n", argv[1]);
        return 2;
    }

    RegisterSavedClasses();
    SaveDumpResult dump = PackHelper::Dump<Save>(bytes);
    std::fputs(dump.text.c_str(), stdout);
    if (!dump.complete) {
        std::printf("damaged: reading stopped (%zu of %zu bytes read): %s\n", dump.bytesRead, dump.bytesTotal,
                    dump.error.c_str());
        return 1;
    }
    if (dump.bytesRead < dump.bytesTotal)
        std::printf("note: %zu bytes after the save are not part of it\n", dump.bytesTotal - dump.bytesRead);
    std::printf("ok: %zu bytes\n", dump.bytesTotal);
    return 0;
}
