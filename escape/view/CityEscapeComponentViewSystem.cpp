#include "escape/view/CityEscapeComponentView.h"

namespace Quarvel {

KivTask<> CityEscapeComponentViewSystem::Show(Ref<CityEscapeComponentView>, Platform::Node*) { co_return; }

} // namespace Quarvel
