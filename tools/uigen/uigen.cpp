// uigen skeleton VIEWCLASS
//
// Prints the skeleton of a template (data/ui/*.ui) for a registered view class: every element of
// its table at its child path with its kind. Exit status: 0 when printed, 2 for a usage error or
// a class that is not a registered view.
#include "app/GameInstall.h"
#include "core/CodeLoader.h"
#include "ui/window/UITemplateSkeleton.h"
#include "ui/window/UIViewAttribute.h"

#include <cstdio>
#include <string>

using namespace Quarvel;

int main(int argc, char** argv) {
    if (argc != 3 || std::string(argv[1]) != "skeleton") {
        std::fprintf(stderr, "usage: uigen skeleton VIEWCLASS\n");
        return 2;
    }
    const std::string wanted = argv[2];
    Vorlane::InstallGame();
    TypeRegistry types = CodeLoader::GetAssemblyTypes(CodeLoader::Registrations());
    std::string known;
    for (const auto& info : types.Classes()) {
        const UIViewAttribute* view = info->GetAttribute<UIViewAttribute>();
        if (view == nullptr) continue;
        if (view->ViewName == wanted) {
            std::fputs(UITemplateSkeleton::Write(*view).c_str(), stdout);
            return 0;
        }
        known += (known.empty() ? "" : ", ") + view->ViewName;
    }
    std::fprintf(stderr, "uigen: %s is not a registered view class (views: %s)\n", wanted.c_str(), known.empty() ? "none yet" : known.c_str());
    return 2;
}
