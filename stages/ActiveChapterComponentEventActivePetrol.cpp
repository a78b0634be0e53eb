#include "stages/ActiveChapterComponentEventActivePetrol.h"

namespace Quarvel {

KivTask<> ActiveChapterComponentEventActivePetrol::Run(EntityScene&, ActiveChapterComponentEvent) { co_return; }

} // namespace Quarvel
