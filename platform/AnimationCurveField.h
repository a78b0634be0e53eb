/*
 * Reads a curve from template text into a local list and assigns it only after every key has
 * parsed and the order is right, so a refused text leaves the old curve in place.
 */
#pragma once
// How templates write a curve: its keys as "time:value[:inTangent:outTangent]", comma-separated,
// in ascending time ("0:0:0:2, 1:1"). Keys out of order are refused, naming the node.
#include "platform/AnimationCurve.h"
#include "platform/FieldCodecs.h"
#include "platform/Node.h"

namespace Platform {

template <>
struct FieldCodec<AnimationCurve> {
    static bool Parse(const TemplateValue& v, FieldContext& ctx, AnimationCurve& out) {
        std::vector<Keyframe> keys;
        // Empty text is valid and gives a curve without keys.
        if (!v.text.empty())
        for (const std::string& part : fieldcodec::SplitList(v.text)) {
            float f[4] = {0, 0, 0, 0};
            int count = 0;
            std::string numbers = part;
            // Colons become commas so that ParseFloats can read one key as a number list.
            for (char& c : numbers)
                if (c == ':') c = ',';
            // Two or four numbers pass; three would leave a slope without its partner. "1:1" keeps
            // both slopes at 0.
            if (!fieldcodec::ParseFloats(numbers, f, 2, 4, count) || count == 3) {
                ctx.error = "a key is time:value or time:value:inTangent:outTangent";
                return false;
            }
            keys.push_back({f[0], f[1], f[2], f[3]});
        }
        if (!AnimationCurve::Ordered(keys)) {
            ctx.error = "the keys of the curve on node '" + (ctx.node != nullptr ? ctx.node->Name() : std::string()) +
                        "' are not in ascending time";
            return false;
        }
        out = AnimationCurve(std::move(keys));
        return true;
    }
    static void Copy(const AnimationCurve& from, AnimationCurve& to, const CloneMap&) { to = from; }
};

} // namespace Platform
