// savedump FILE
//
// Prints a save file as an indented tree of classes, ids and member values. A damaged file is
// printed as far as it reads, followed by the byte where reading stopped and why; a file that
// reads but that the game would still refuse (beyond a save's size, a null save, a save that does
// not fit together) says why, from the loader's own checks.
// Exit status: 0 for a file the game would load, 1 for one it would move aside, 2 for a usage
// error or a file that cannot be opened or read.
#include "app/GameInstall.h"
#include "core/CodeLoader.h"
#include "core/Entity.h"
#include "core/PackHelper.h"
#include "core/Save.h"
#include "core/SaveIOComponent.h"
#include "platform/FileStore.h"

#include <cstdio>
#include <stdexcept>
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

int Refused(const std::string& why) {
    std::printf("refused: the game would move this file aside: %s\n", why.c_str());
    return 1;
}

// Why the loader would refuse the bytes, or nothing.
std::string LoaderRefusal(const std::vector<uint8_t>& bytes) {
    std::string why;
    try {
        Ref<Save> save = SaveIOComponentSystem::Decode(bytes);
    } catch (const SaveFormatError& e) {
        why = e.what();
    }
    Entity::CollectGarbage();
    return why;
}
} // namespace

int main(int argc, char** argv) {
    if (argc != 2 || std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h") {
        std::fprintf(stderr, "usage: savedump FILE\n");
        return 2;
    }
    // Bounded as the game reads it, so that a huge file is never read whole.
    std::vector<uint8_t> bytes;
    if (Platform::FileResult read = Platform::FileStore::ReadInto(argv[1], bytes, SaveIOComponent::MaxSaveFileBytes); !read) {
        if (read.tooLarge) return Refused(read.error);
        std::fprintf(stderr, "savedump: %s\n", read.error.c_str());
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
    if (const std::string why = LoaderRefusal(bytes); !why.empty()) return Refused(why);
    std::printf("ok: %zu bytes, %zu objects of %zu classes\n", dump.bytesTotal, dump.objects, dump.classes);
    return 0;
}
