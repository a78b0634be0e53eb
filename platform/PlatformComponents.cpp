// The platform's own component classes as templates name them, with their fields.
#include "platform/AudioSource.h"
#include "platform/BoxCollider2D.h"
#include "platform/Camera.h"
#include "platform/Canvas.h"
#include "platform/Collider.h"
#include "platform/ComponentRegistry.h"
#include "platform/Controls.h"
#include "platform/Graphics.h"
#include "platform/InverseMask.h"
#include "platform/Layout.h"
#include "platform/LineRenderer.h"
#include "platform/ParticleSystem.h"
#include "platform/MeshRenderer.h"
#include "platform/Node.h"
#include "platform/RectClip.h"
#include "platform/PhysicsFields.h"
#include "platform/Rigidbody.h"
#include "platform/Spline.h"
#include "platform/SplineProjector.h"
#include "platform/RectTransform.h"
#include "platform/ScrollRect.h"
#include "platform/SortingGroup.h"
#include "platform/TrailRenderer.h"
#include "platform/UIAnimator.h"
#include "platform/VirtualCamera.h"
#include "platform/VirtualCameraConfiner2D.h"
#include "platform/VirtualCameraDriver.h"

namespace Platform {

// Fills the map from a list of name:value items, which SplitList cuts apart. A bad item stops the
// loop and returns false with ctx.error set, and the entries read before it stay in out, so a
// caller should not use out after a failure.
bool FieldCodec<std::map<std::string, float>>::Parse(const TemplateValue& v, FieldContext& ctx,
                                                       std::map<std::string, float>& out) {
    // Cleared before the empty-text return, so an empty field gives an empty map and not the
    // entries out held before.
    out.clear();
    if (v.text.empty()) return true;
    for (const std::string& item : fieldcodec::SplitList(v.text)) {
        // The last colon separates name from value, so a name may contain colons itself: "a:b:2"
        // gives the name "a:b" and the value 2.
        size_t colon = item.rfind(':');
        double value;
        // The npos test has to come first. npos + 1 wraps to 0, so without it an item with no
        // colon would be parsed whole as a number, and "5" would pass as both name and value.
        if (colon == std::string::npos || !fieldcodec::ParseFloat(item.substr(colon + 1), value)) {
            ctx.error = "expected name:value";
            return false;
        }
        // Assignment through operator[] makes the last of several equal names win: with items
        // "a:1" and "a:2" the map ends up with a = 2.
        out[item.substr(0, colon)] = static_cast<float>(value);
    }
    return true;
}

// Reads name:seconds with an optional :loop at the end. "Run:0.5:loop" gives name "Run", length
// 0.5 and loop true; "Run:0.5" gives the same clip with loop false. The members of out are written
// as parsing goes on, so after a failure it can hold a new name beside an old length.
bool FieldCodec<AnimationClipInfo>::Parse(const TemplateValue& v, FieldContext& ctx, AnimationClipInfo& out) {
    // Here the first colon ends the name, unlike in the map codec above, because a second colon
    // may follow the seconds. A clip name therefore cannot contain a colon.
    size_t colon = v.text.find(':');
    if (colon == std::string::npos) {
        ctx.error = "expected name:seconds";
        return false;
    }
    out.name = v.text.substr(0, colon);
    std::string rest = v.text.substr(colon + 1);
    // Reset here because the branch below just ever sets it to true; a reused out would otherwise
    // keep the flag of an earlier clip.
    out.loop = false;
    // Splits "0.5:loop" at index 3 into "0.5" and "loop". The tail must match exactly, so "0.5:",
    // "0.5:Loop" and "0.5:loop:" are all rejected. The tail is then cut off rest, leaving a bare
    // number for ParseFloat.
    if (size_t loop = rest.find(':'); loop != std::string::npos) {
        if (rest.substr(loop + 1) != "loop") {
            ctx.error = "expected name:seconds[:loop]";
            return false;
        }
        out.loop = true;
        rest = rest.substr(0, loop);
    }
    double seconds;
    // A length of zero is accepted; a negative one gets the same error as text that is not a
    // number.
    if (!fieldcodec::ParseFloat(rest, seconds) || seconds < 0) {
        ctx.error = "expected name:seconds";
        return false;
    }
    out.length = static_cast<float>(seconds);
    return true;
}

namespace {

// A size or a length that a template may not make negative.
template <class V>
struct Extent {
    V value{};
};
// These overloads accept zero and need every component to pass, so (3, -1) fails. NaN fails too,
// as its comparisons are false. They must stay above the codec that calls them: for a plain float,
// a template finds just the functions declared before it.
bool NonNegative(float v) { return v >= 0; }
bool NonNegative(Vec2 v) { return v.x >= 0 && v.y >= 0; }
bool NonNegative(Vec3 v) { return v.x >= 0 && v.y >= 0 && v.z >= 0; }

} // namespace

// Parses an Extent<V> by handing the text to the codec of V and then checking the sign. It stands
// outside the unnamed namespace because a partial specialization must be declared in a namespace
// that encloses its primary template.
template <class V>
struct FieldCodec<Extent<V>> {
    static bool Parse(const TemplateValue& v, FieldContext& ctx, Extent<V>& out) {
        // When the inner codec fails, its false is passed on and ctx.error is not touched here.
        // When the sign check fails instead, out.value already holds the rejected number.
        if (!FieldCodec<V>::Parse(v, ctx, out.value)) return false;
        if (NonNegative(out.value)) return true;
        // The context may have no node; the message then shows an empty name between the quotes.
        ctx.error = "negative on node '" + (ctx.node != nullptr ? ctx.node->Name() : std::string()) + "'";
        return false;
    }
    // Extents are used here for numbers and vectors, which refer to no other object, so the clone
    // map has nothing to translate and plain assignment is enough.
    static void Copy(const Extent<V>& from, Extent<V>& to, const CloneMap&) { to = from; }
};

namespace {

// Binds a plain V member as an Extent<V> property, so template text goes through the sign check
// while the component keeps its ordinary type. T is deduced from both the builder and the member
// pointer, so the member must be declared in T itself, not in a base class. The builder is a
// non-const reference, so callers need a named one.
template <class T, class V>
TypeBuilder<T>& ExtentField(TypeBuilder<T>& b, std::string name, V T::*member) {
    // The member pointer is captured by value because the lambdas may be called after this
    // function has returned. The wrapper exists just in transit: the getter adds it and the setter
    // takes it off.
    return b.template Property<Extent<V>>(
        std::move(name), [member](const T& t) { return Extent<V>{t.*member}; }, [member](T& t, Extent<V> e) { t.*member = e.value; });
}

// Pairs the text a template writes with each enumerator. The strings are template data, so
// renaming an enumerator in C++ should leave them alone. Nothing checks that the two halves of a
// pair agree, so take care when adding or copying an entry.
void RegisterEnums(ComponentRegistry& r) {
    r.RegisterEnum<RenderMode>({{"ScreenSpaceOverlay", RenderMode::ScreenSpaceOverlay},
                                {"ScreenSpaceCamera", RenderMode::ScreenSpaceCamera},
                                {"WorldSpace", RenderMode::WorldSpace}});
    r.RegisterEnum<ImageType>({{"Simple", ImageType::Simple}, {"Sliced", ImageType::Sliced},
                               {"Tiled", ImageType::Tiled}, {"Filled", ImageType::Filled}});
    r.RegisterEnum<FillMethod>({{"Horizontal", FillMethod::Horizontal}, {"Vertical", FillMethod::Vertical},
                                {"Radial90", FillMethod::Radial90}, {"Radial180", FillMethod::Radial180},
                                {"Radial360", FillMethod::Radial360}});
    r.RegisterEnum<TextAlignment>({{"Left", TextAlignment::Left}, {"Center", TextAlignment::Center},
                                   {"Right", TextAlignment::Right}});
    r.RegisterEnum<SliderDirection>({{"LeftToRight", SliderDirection::LeftToRight},
                                     {"RightToLeft", SliderDirection::RightToLeft},
                                     {"BottomToTop", SliderDirection::BottomToTop},
                                     {"TopToBottom", SliderDirection::TopToBottom}});
    r.RegisterEnum<MovementType>({{"Unrestricted", MovementType::Unrestricted}, {"Elastic", MovementType::Elastic},
                                  {"Clamped", MovementType::Clamped}});
    r.RegisterEnum<TextAnchor>({{"UpperLeft", TextAnchor::UpperLeft}, {"UpperCenter", TextAnchor::UpperCenter},
                                {"UpperRight", TextAnchor::UpperRight}, {"MiddleLeft", TextAnchor::MiddleLeft},
                                {"MiddleCenter", TextAnchor::MiddleCenter}, {"MiddleRight", TextAnchor::MiddleRight},
                                {"LowerLeft", TextAnchor::LowerLeft}, {"LowerCenter", TextAnchor::LowerCenter},
                                {"LowerRight", TextAnchor::LowerRight}});
    r.RegisterEnum<GridCorner>({{"UpperLeft", GridCorner::UpperLeft}, {"UpperRight", GridCorner::UpperRight},
                                {"LowerLeft", GridCorner::LowerLeft}, {"LowerRight", GridCorner::LowerRight}});
    r.RegisterEnum<GridAxis>({{"Horizontal", GridAxis::Horizontal}, {"Vertical", GridAxis::Vertical}});
    r.RegisterEnum<GridConstraint>({{"Flexible", GridConstraint::Flexible},
                                    {"FixedColumnCount", GridConstraint::FixedColumnCount},
                                    {"FixedRowCount", GridConstraint::FixedRowCount}});
    r.RegisterEnum<FitMode>({{"Unconstrained", FitMode::Unconstrained}, {"MinSize", FitMode::MinSize},
                             {"PreferredSize", FitMode::PreferredSize}});
}

// Adds the Graphic members shared by Image and TextLabel. The builder comes by value and nothing
// is returned, so this relies on a copy adding to the same registration as the caller's builder.
// Note that the template name "material" is bound to materialFloats.
template <class T>
void GraphicFields(TypeBuilder<T> b) {
    b.Field("color", &Graphic::color).Field("raycastTarget", &Graphic::raycastTarget).Field("material", &Graphic::materialFloats);
}

// Returns the builder so that a control can chain its own fields after the shared Selectable ones.
template <class T>
TypeBuilder<T> SelectableFields(TypeBuilder<T> b) {
    return b.Field("interactable", &Selectable::interactable).Field("targetGraphic", &Selectable::targetGraphic);
}

// Shared by the horizontal and vertical groups, which take the same fields. The member pointers
// come from two base levels, LayoutGroup and HorizontalOrVerticalLayoutGroup, so T must derive
// from both.
template <class T>
void LineGroupFields(TypeBuilder<T> b) {
    b.Field("padding", &LayoutGroup::padding)
        .Field("childAlignment", &LayoutGroup::childAlignment)
        .Field("spacing", &HorizontalOrVerticalLayoutGroup::spacing)
        .Field("childControlWidth", &HorizontalOrVerticalLayoutGroup::childControlWidth)
        .Field("childControlHeight", &HorizontalOrVerticalLayoutGroup::childControlHeight)
        .Field("childForceExpandWidth", &HorizontalOrVerticalLayoutGroup::childForceExpandWidth)
        .Field("childForceExpandHeight", &HorizontalOrVerticalLayoutGroup::childForceExpandHeight);
}

void RegisterGraphics(ComponentRegistry& r) {
    r.Register<RectTransform>("RectTransform")
        .Field("anchorMin", &RectTransform::anchorMin)
        .Field("anchorMax", &RectTransform::anchorMax)
        .Field("pivot", &RectTransform::pivot)
        .Field("anchoredPosition", &RectTransform::anchoredPosition)
        .Field("sizeDelta", &RectTransform::sizeDelta);
    r.Register<Canvas>("Canvas")
        .Field("renderMode", &Canvas::renderMode)
        .Field("sortingOrder", &Canvas::sortingOrder)
        .Field("overrideSorting", &Canvas::overrideSorting)
        .Field("worldCamera", &Canvas::worldCamera)
        .Field("planeDistance", &Canvas::planeDistance);
    // The builder is kept in a variable because ExtentField takes it by reference and is called
    // once per field.
    auto camera = r.Register<Camera>("Camera");
    // depth is a plain field and may be negative. The four extents after it refuse a negative
    // number: "-5" for orthographicSize is an error, while "0" passes the check.
    camera.Field("orthographic", &Camera::orthographic).Field("depth", &Camera::depth);
    ExtentField(camera, "orthographicSize", &Camera::orthographicSize);
    ExtentField(camera, "fieldOfView", &Camera::fieldOfView);
    ExtentField(camera, "nearClipPlane", &Camera::nearClipPlane);
    ExtentField(camera, "farClipPlane", &Camera::farClipPlane);
    auto image = r.Register<Image>("Image");
    GraphicFields(image);
    // Most of these members are written directly; fillAmount goes through FillAmount and
    // SetFillAmount, so a template value takes the same path as one set from code.
    image.Field("sprite", &Image::sprite)
        .Field("type", &Image::type)
        .Field("fillMethod", &Image::fillMethod)
        .Field("fillOrigin", &Image::fillOrigin)
        .Field("fillClockwise", &Image::fillClockwise)
        .Field("preserveAspect", &Image::preserveAspect)
        .Property<float>("fillAmount", [](const Image& i) { return i.FillAmount(); }, [](Image& i, float v) { i.SetFillAmount(v); });
    auto text = r.Register<TextLabel>("TextLabel");
    GraphicFields(text);
    // The text is set through SetText and not by writing a member; the string arrives by value and
    // is moved on, which saves a copy.
    text.Property<std::string>("text", [](const TextLabel& t) { return t.Text(); }, [](TextLabel& t, std::string v) { t.SetText(std::move(v)); })
        .Field("fontSize", &TextLabel::fontSize)
        .Field("alignment", &TextLabel::alignment)
        .Field("richText", &TextLabel::richText)
        .Field("maxVisibleCharacters", &TextLabel::maxVisibleCharacters);
    r.Register<AlphaGroup>("AlphaGroup")
        .Field("alpha", &AlphaGroup::alpha)
        .Field("interactable", &AlphaGroup::interactable)
        .Field("blocksRaycasts", &AlphaGroup::blocksRaycasts)
        .Field("ignoreParentGroups", &AlphaGroup::ignoreParentGroups);
    // Registered without fields: a template can name the component, but this registration gives it
    // nothing to set.
    r.Register<MaskHole>("MaskHole");
    r.Register<InverseMask>("InverseMask");
    r.Register<HoleRaycastFilter>("HoleRaycastFilter").Field("hole", &HoleRaycastFilter::hole);
    r.Register<RectClip>("RectClip");
    r.Register<UIAnimator>("UIAnimator").Field("clips", &UIAnimator::clips).Field("speed", &UIAnimator::speed);
    r.Register<ParticleSystem>("ParticleSystem")
        .Field("duration", &ParticleSystem::duration)
        .Field("loop", &ParticleSystem::loop)
        .Field("playOnAwake", &ParticleSystem::playOnAwake)
        .Field("simulationSpeed", &ParticleSystem::simulationSpeed);
    auto mesh = r.Register<MeshRenderer>("MeshRenderer");
    ExtentField(mesh, "size", &MeshRenderer::size);
    auto line = r.Register<LineRenderer>("LineRenderer");
    line.Field("useWorldSpace", &LineRenderer::useWorldSpace).Field("color", &LineRenderer::color);
    ExtentField(line, "startWidth", &LineRenderer::startWidth);
    ExtentField(line, "endWidth", &LineRenderer::endWidth);
    auto trail = r.Register<TrailRenderer>("TrailRenderer");
    // emitting and color are plain fields; the trail's time, distance and widths below are
    // extents, so zero is accepted and a negative number fails the parse.
    trail.Field("emitting", &TrailRenderer::emitting).Field("color", &TrailRenderer::color);
    ExtentField(trail, "time", &TrailRenderer::time);
    ExtentField(trail, "minVertexDistance", &TrailRenderer::minVertexDistance);
    ExtentField(trail, "startWidth", &TrailRenderer::startWidth);
    ExtentField(trail, "endWidth", &TrailRenderer::endWidth);
    r.Register<SortingGroup>("SortingGroup").Field("sortingOrder", &SortingGroup::sortingOrder);
}

// Registers the 2D box and the virtual camera classes. The box's offset may point either way and
// is a plain field, whereas its size goes through the sign check.
void RegisterCameraRig(ComponentRegistry& r) {
    auto box = r.Register<BoxCollider2D>("BoxCollider2D");
    box.Field("offset", &BoxCollider2D::offset);
    ExtentField(box, "size", &BoxCollider2D::size);
    r.Register<VirtualCamera>("VirtualCamera")
        .Field("follow", &VirtualCamera::follow)
        .Field("offset", &VirtualCamera::offset)
        .Field("priority", &VirtualCamera::priority);
    r.Register<VirtualCameraDriver>("VirtualCameraDriver");
    r.Register<VirtualCameraConfiner2D>("VirtualCameraConfiner2D").Field("boundingShape2D", &VirtualCameraConfiner2D::boundingShape2D);
}

using NonNegativeFloat = CheckedValue<float, NumberRule::NonNegative>;
using NonNegativeVec3 = CheckedValue<Vec3, NumberRule::NonNegative>;
using PositiveFloat = CheckedValue<float, NumberRule::Positive>;

// Adds what the box and sphere colliders share, through their accessors and not through member
// pointers, then returns the builder so each can add its own dimension. The template keyword is
// needed because b's type depends on T.
template <class T>
TypeBuilder<T> ColliderFields(TypeBuilder<T> b) {
    return b.template Property<bool>("isTrigger", [](const T& c) { return c.IsTrigger(); }, [](T& c, bool v) { c.SetIsTrigger(v); })
        .template Property<Vec3>("center", [](const T& c) { return c.Center(); }, [](T& c, Vec3 v) { c.SetCenter(v); });
}

// Uses the CheckedValue types in place of Extent. mass is bound to the Positive rule and drag to
// NonNegative, so the two differ at zero. The setters store v.value, so Rigidbody itself holds
// plain floats.
void RegisterPhysics(ComponentRegistry& r) {
    r.Register<Rigidbody>("Rigidbody")
        .Property<PositiveFloat>("mass", [](const Rigidbody& b) { return PositiveFloat{b.mass}; },
                                 [](Rigidbody& b, PositiveFloat v) { b.mass = v.value; })
        .Property<NonNegativeFloat>("drag", [](const Rigidbody& b) { return NonNegativeFloat{b.drag}; },
                                    [](Rigidbody& b, NonNegativeFloat v) { b.drag = v.value; })
        .Field("useGravity", &Rigidbody::useGravity)
        .Field("isKinematic", &Rigidbody::isKinematic);
    // size and radius are given to SetSize and SetRadius, so a change made by a template passes
    // through the collider's own code.
    ColliderFields(r.Register<BoxCollider>("BoxCollider"))
        .Property<NonNegativeVec3>("size", [](const BoxCollider& c) { return NonNegativeVec3{c.Size()}; },
                                   [](BoxCollider& c, NonNegativeVec3 v) { c.SetSize(v.value); });
    ColliderFields(r.Register<SphereCollider>("SphereCollider"))
        .Property<NonNegativeFloat>("radius", [](const SphereCollider& c) { return NonNegativeFloat{c.Radius()}; },
                                    [](SphereCollider& c, NonNegativeFloat v) { c.SetRadius(v.value); });
    r.Register<Spline>("Spline").Field("closed", &Spline::closed);
    r.Register<SplineProjector>("SplineProjector");
}

// The state of a control (isOn, value) is set with the WithoutNotify setters, so filling in a
// template is kept apart from a change that listeners should hear about.
void RegisterControls(ComponentRegistry& r) {
    SelectableFields(r.Register<Button>("Button"));
    SelectableFields(r.Register<Toggle>("Toggle"))
        .Field("graphic", &Toggle::graphic)
        .Property<bool>("isOn", [](const Toggle& t) { return t.IsOn(); }, [](Toggle& t, bool v) { t.SetIsOnWithoutNotify(v); });
    SelectableFields(r.Register<Slider>("Slider"))
        .Field("minValue", &Slider::minValue)
        .Field("maxValue", &Slider::maxValue)
        .Field("wholeNumbers", &Slider::wholeNumbers)
        .Field("direction", &Slider::direction)
        .Field("fillRect", &Slider::fillRect)
        .Field("handleRect", &Slider::handleRect)
        .Property<float>("value", [](const Slider& s) { return s.Value(); }, [](Slider& s, float v) { s.SetValueWithoutNotify(v); });
    SelectableFields(r.Register<Scrollbar>("Scrollbar"))
        .Field("direction", &Scrollbar::direction)
        .Field("size", &Scrollbar::size)
        .Field("numberOfSteps", &Scrollbar::numberOfSteps)
        .Field("handleRect", &Scrollbar::handleRect)
        .Property<float>("value", [](const Scrollbar& s) { return s.Value(); },
                         [](Scrollbar& s, float v) { s.SetValueWithoutNotify(v); });
    // Does not go through SelectableFields, so unlike the controls above it gets no interactable
    // or targetGraphic field here.
    r.Register<ScrollRect>("ScrollRect")
        .Field("content", &ScrollRect::content)
        .Field("viewport", &ScrollRect::viewport)
        .Field("horizontal", &ScrollRect::horizontal)
        .Field("vertical", &ScrollRect::vertical)
        .Field("movementType", &ScrollRect::movementType);
}

void RegisterLayout(ComponentRegistry& r) {
    r.Register<LayoutElement>("LayoutElement")
        .Field("ignoreLayout", &LayoutElement::ignoreLayout)
        .Field("preferredWidth", &LayoutElement::preferredWidth)
        .Field("preferredHeight", &LayoutElement::preferredHeight)
        .Field("minWidth", &LayoutElement::minWidth)
        .Field("minHeight", &LayoutElement::minHeight);
    LineGroupFields(r.Register<HorizontalLayoutGroup>("HorizontalLayoutGroup"));
    LineGroupFields(r.Register<VerticalLayoutGroup>("VerticalLayoutGroup"));
    // Lists padding and childAlignment again because LineGroupFields also binds members of
    // HorizontalOrVerticalLayoutGroup; spacing here is the one named through GridLayoutGroup.
    r.Register<GridLayoutGroup>("GridLayoutGroup")
        .Field("padding", &LayoutGroup::padding)
        .Field("childAlignment", &LayoutGroup::childAlignment)
        .Field("cellSize", &GridLayoutGroup::cellSize)
        .Field("spacing", &GridLayoutGroup::spacing)
        .Field("startCorner", &GridLayoutGroup::startCorner)
        .Field("startAxis", &GridLayoutGroup::startAxis)
        .Field("constraint", &GridLayoutGroup::constraint)
        .Field("constraintCount", &GridLayoutGroup::constraintCount);
    r.Register<ContentSizeFitter>("ContentSizeFitter")
        .Field("horizontalFit", &ContentSizeFitter::horizontalFit)
        .Field("verticalFit", &ContentSizeFitter::verticalFit);
}

} // namespace

// Entry point that fills the registry, with the enum names entered before the components whose
// fields use them. A new component class needs a Register call in one of these groups before
// templates can name it through this function.
void RegisterPlatformComponents(ComponentRegistry& registry) {
    RegisterEnums(registry);
    RegisterGraphics(registry);
    RegisterControls(registry);
    RegisterLayout(registry);
    RegisterCameraRig(registry);
    RegisterPhysics(registry);
    RegisterMediaComponents(registry);
}

} // namespace Platform
