/*
 * Converts template text into typed component fields and copies fields from an original to its
 * clone. The field's type selects a FieldCodec specialization at compile time, each with a Parse
 * that returns false on bad text and a Copy. Lists and layout wrappers hand their content to the
 * codec of the inner type, passing the CloneMap along, so a handle inside them is still redirected
 * to the cloned object. Plain values ignore the map.
 */
#pragma once
// How each kind of field is read from a template value and copied (see ComponentRegistry.h).
#include "platform/ComponentRegistry.h"
#include "platform/Layout.h"
#include "platform/UIAnimator.h"

#include <map>

#include <limits>
#include <string>
#include <type_traits>
#include <vector>

namespace Platform {

template <>
struct FieldCodec<bool> {
    static bool Parse(const TemplateValue& v, FieldContext&, bool& out) { return fieldcodec::ParseBool(v.text, out); }
    static void Copy(const bool& from, bool& to, const CloneMap&) { to = from; }
};

// The type trait counts bool as integral too, so it is excluded here and keeps its own codec.
template <class I>
struct FieldCodec<I, std::enable_if_t<std::is_integral_v<I> && !std::is_same_v<I, bool>>> {
    static bool Parse(const TemplateValue& v, FieldContext& ctx, I& out) {
        long long value;
        if (!fieldcodec::ParseInt(v.text, value)) return false;
        // The lower bound is compared signed and the upper one unsigned, because the maximum of a
        // 64-bit unsigned type does not fit a long long. The test for value > 0 keeps a negative
        // number from turning into a huge unsigned one. For an 8-bit unsigned field, 256 exceeds
        // 255 and -1 is below 0, so both are refused and `out` stays as it was.
        if (value < static_cast<long long>(std::numeric_limits<I>::min()) ||
            (value > 0 && static_cast<unsigned long long>(value) > static_cast<unsigned long long>(std::numeric_limits<I>::max()))) {
            ctx.error = "out of range";
            return false;
        }
        out = static_cast<I>(value);
        return true;
    }
    static void Copy(const I& from, I& to, const CloneMap&) { to = from; }
};

// The text is read as a double and then narrowed to the field's type.
template <class F>
struct FieldCodec<F, std::enable_if_t<std::is_floating_point_v<F>>> {
    static bool Parse(const TemplateValue& v, FieldContext&, F& out) {
        double value;
        if (!fieldcodec::ParseFloat(v.text, value)) return false;
        out = static_cast<F>(value);
        return true;
    }
    static void Copy(const F& from, F& to, const CloneMap&) { to = from; }
};

// Any text is valid here, the empty one included.
template <>
struct FieldCodec<std::string> {
    static bool Parse(const TemplateValue& v, FieldContext&, std::string& out) {
        out = v.text;
        return true;
    }
    static void Copy(const std::string& from, std::string& to, const CloneMap&) { to = from; }
};

// These overloads let VectorCodec fill any of the vector types from the same four-float buffer;
// each takes as many elements as it has members.
inline void AssignFloats(Vec2& v, const float* p) { v = {p[0], p[1]}; }
inline void AssignFloats(Vec3& v, const float* p) { v = {p[0], p[1], p[2]}; }
inline void AssignFloats(Vec4& v, const float* p) { v = {p[0], p[1], p[2], p[3]}; }

// Vec2 takes two numbers, Vec3 two or three (z = 0), Vec4 four.
template <class V, int Min, int Max>
struct VectorCodec {
    // The buffer starts at zero, which is what supplies a missing z. `out` is written only once
    // the text has been accepted.
    static bool Parse(const TemplateValue& v, FieldContext&, V& out) {
        float parts[4] = {0, 0, 0, 0};
        int count = 0;
        if (!fieldcodec::ParseFloats(v.text, parts, Min, Max, count)) return false;
        AssignFloats(out, parts);
        return true;
    }
    static void Copy(const V& from, V& to, const CloneMap&) { to = from; }
};
template <>
struct FieldCodec<Vec2> : VectorCodec<Vec2, 2, 2> {};
template <>
struct FieldCodec<Vec3> : VectorCodec<Vec3, 2, 3> {};
template <>
struct FieldCodec<Vec4> : VectorCodec<Vec4, 4, 4> {};

template <>
struct FieldCodec<Color> {
    // Text starting with '#' goes to Color::Parse; otherwise three or four numbers are taken as
    // they are, without scaling. 1, 0.5 and 0 give an opaque (1, 0.5, 0, 1).
    static bool Parse(const TemplateValue& v, FieldContext&, Color& out) {
        if (!v.text.empty() && v.text[0] == '#') return Color::Parse(v.text, out);
        float parts[4] = {1, 1, 1, 1};
        int count = 0;
        if (!fieldcodec::ParseFloats(v.text, parts, 3, 4, count)) return false;
        out = {parts[0], parts[1], parts[2], count == 4 ? parts[3] : 1.0f};
        return true;
    }
    static void Copy(const Color& from, Color& to, const CloneMap&) { to = from; }
};

// Written as exactly three Euler angles in a template, but copied as the quaternion itself, with
// no way back through angles.
template <>
struct FieldCodec<Quat> {
    static bool Parse(const TemplateValue& v, FieldContext&, Quat& out) {
        float e[3] = {0, 0, 0};
        int count = 0;
        if (!fieldcodec::ParseFloats(v.text, e, 3, 3, count)) return false;
        out = Quat::Euler(e[0], e[1], e[2]);
        return true;
    }
    static void Copy(const Quat& from, Quat& to, const CloneMap&) { to = from; }
};

template <>
struct FieldCodec<Padding> {
    static bool Parse(const TemplateValue& v, FieldContext&, Padding& out) { return fieldcodec::ParsePadding(v.text, out); }
    static void Copy(const Padding& from, Padding& to, const CloneMap&) { to = from; }
};

// The lookup goes by the enum's runtime type, so one codec serves all enums and a name is valid
// only for its own type.
template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
    static bool Parse(const TemplateValue& v, FieldContext& ctx, E& out) {
        int value;
        if (!fieldcodec::ParseEnum(typeid(E), v.text, value)) {
            ctx.error = "unknown value";
            return false;
        }
        out = static_cast<E>(value);
        return true;
    }
    static void Copy(const E& from, E& to, const CloneMap&) { to = from; }
};

// The target type picks the meaning of the text: an asset type loads an asset, Node resolves a
// node, and any other type is a component on the resolved node. A value that means none empties
// the handle and succeeds; a failure sets ctx.error and leaves the handle alone.
template <class U>
struct FieldCodec<Handle<U>> {
    static bool Parse(const TemplateValue& v, FieldContext& ctx, Handle<U>& out) {
        if (fieldcodec::IsNone(v)) {
            out.Reset();
            return true;
        }
        if constexpr (std::is_base_of_v<Asset, U>) {
            Asset* asset = fieldcodec::LoadAsset(ctx, v.text, AssetTypeOf<U>());
            if (asset == nullptr) {
                ctx.error = "no asset at '" + v.text + "'";
                return false;
            }
            // The static cast relies on LoadAsset having been asked for exactly the type of U.
            out = static_cast<U*>(asset);
            return true;
        } else {
            Node* node = ctx.ResolveNode(v.text);
            if (node == nullptr) {
                ctx.error = "no node at '" + v.text + "'";
                return false;
            }
            if constexpr (std::is_same_v<U, Node>) {
                out = node;
            } else {
                U* component = node->GetComponent<U>();
                if (component == nullptr) {
                    ctx.error = "the node at '" + v.text + "' has no such component";
                    return false;
                }
                out = component;
            }
            return true;
        }
    }
    // A reference to something that was cloned along moves to its clone; any other keeps its
    // target. A cloned panel thus points to its own cloned label, while a sprite outside the map
    // stays shared. An empty handle copies as empty.
    static void Copy(const Handle<U>& from, Handle<U>& to, const CloneMap& map) {
        U* original = from.Get();
        Object* mapped = original ? map.Find(original) : nullptr;
        to = mapped ? dynamic_cast<U*>(mapped) : original;
    }
};

// "name:value,name:value" (material floats).
template <>
struct FieldCodec<std::map<std::string, float>> {
    static bool Parse(const TemplateValue& v, FieldContext& ctx, std::map<std::string, float>& out);
    static void Copy(const std::map<std::string, float>& from, std::map<std::string, float>& to, const CloneMap&) { to = from; }
};

// "Show:0.5" or "Show:0.5:loop" (a clip of an animator).
template <>
struct FieldCodec<AnimationClipInfo> {
    static bool Parse(const TemplateValue& v, FieldContext& ctx, AnimationClipInfo& out);
    static void Copy(const AnimationClipInfo& from, AnimationClipInfo& to, const CloneMap&) { to = from; }
};

template <class U>
struct FieldCodec<std::vector<U>> {
    static bool Parse(const TemplateValue& v, FieldContext& ctx, std::vector<U>& out) {
        out.clear();
        // Without this test, empty text would depend on how SplitList treats it; here it plainly
        // means an empty list.
        if (v.text.empty()) return true;
        for (const std::string& part : fieldcodec::SplitList(v.text)) {
            U item{};
            // A bad item ends the parse with `out` already emptied and holding the items before
            // it, so a caller cannot count on the old list after a failure.
            if (!FieldCodec<U>::Parse(TemplateValue{part, false}, ctx, item)) return false;
            out.push_back(std::move(item));
        }
        return true;
    }
    // Goes item by item because assigning the whole vector would leave its handles pointing at the
    // originals. The two lists must be distinct, as the target is cleared first.
    static void Copy(const std::vector<U>& from, std::vector<U>& to, const CloneMap& map) {
        to.clear();
        for (const U& item : from) {
            U copy{};
            FieldCodec<U>::Copy(item, copy, map);
            to.push_back(std::move(copy));
        }
    }
};

// A layout field or handle reads and copies as its value; assigning it marks the layout.
template <class T, LayoutChange C>
struct FieldCodec<LayoutValue<T, C>> {
    // Works on a local value, so the wrapper is assigned once, after a successful parse, and a
    // failed one does not touch the layout.
    static bool Parse(const TemplateValue& v, FieldContext& ctx, LayoutValue<T, C>& out) {
        T value = out;
        if (!FieldCodec<T>::Parse(v, ctx, value)) return false;
        out = value;
        return true;
    }
    static void Copy(const LayoutValue<T, C>& from, LayoutValue<T, C>& to, const CloneMap& map) {
        T value = to;
        FieldCodec<T>::Copy(from.Get(), value, map);
        to = value;
    }
};

// Unwraps to a plain Handle so that lookup and clone redirection are those of the Handle codec,
// then assigns the result back through the wrapper.
template <class U, LayoutChange C>
struct FieldCodec<LayoutHandle<U, C>> {
    static bool Parse(const TemplateValue& v, FieldContext& ctx, LayoutHandle<U, C>& out) {
        Handle<U> value = out.AsHandle();
        if (!FieldCodec<Handle<U>>::Parse(v, ctx, value)) return false;
        out = value;
        return true;
    }
    static void Copy(const LayoutHandle<U, C>& from, LayoutHandle<U, C>& to, const CloneMap& map) {
        Handle<U> value = to.AsHandle();
        FieldCodec<Handle<U>>::Copy(from.AsHandle(), value, map);
        to = value;
    }
};

} // namespace Platform
