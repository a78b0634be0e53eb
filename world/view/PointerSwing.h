#pragma once
// The designers' dial values on a needle's object: the angle bands from the top of the arc down,
// the swing speed and the length of the editor's guide lines. The tiny spin swings over the
// bands; the speed dial and the gear-shift window read only the arc's two ends.
#include "platform/Component.h"
#include "platform/ComponentRegistry.h"

#include <string>
#include <vector>

namespace Quarvel {

struct AngleItem {
    float startAngle = 0; // the band's upper angle
    float endAngle = 0;   // its lower angle
    float value = 0;
};

class PointerSwing final : public Platform::Behaviour {
public:
    float speed = 10; // degrees per second
    std::vector<AngleItem> angleItemList;
    float lineLength = 5;
};

} // namespace Quarvel

namespace Platform {

// A band in a template: "start:end:value", bands comma separated ("60:20:1,20:-20:2").
template <>
struct FieldCodec<Quarvel::AngleItem> {
    static bool Parse(const TemplateValue& v, FieldContext& ctx, Quarvel::AngleItem& out) {
        double parts[3];
        size_t from = 0;
        for (int i = 0; i < 3; ++i) {
            const size_t colon = i < 2 ? v.text.find(':', from) : v.text.size();
            if (colon == std::string::npos || !fieldcodec::ParseFloat(v.text.substr(from, colon - from), parts[i])) {
                ctx.error = "expected startAngle:endAngle:value";
                return false;
            }
            from = colon + 1;
        }
        out = {static_cast<float>(parts[0]), static_cast<float>(parts[1]), static_cast<float>(parts[2])};
        return true;
    }
    static void Copy(const Quarvel::AngleItem& from, Quarvel::AngleItem& to, const CloneMap&) { to = from; }
};

} // namespace Platform
