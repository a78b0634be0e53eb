// Templates: @Class expansion and building node trees from their text.
#include "platform/TemplateBuilder.h"

#include "platform/AssetStore.h"
#include "platform/ComponentRegistry.h"
#include "platform/Node.h"
#include "platform/PhysicsLayers.h"
#include "platform/RectTransform.h"

#include <algorithm>
#include <iterator>
#include <typeinfo>
#include <utility>

namespace Platform {

namespace {

// Lays `over` (the lines of an @Class use, given up to it) onto `base` (the expanded class).
void MergeInto(NodeDesc& base, NodeDesc&& over) {
    // Appended rather than replaced: settings are applied in order, so the use's value comes last
    // and wins. With active=false in the class and active=true in the use, the node ends up
    // active.
    base.settings.insert(base.settings.end(), std::make_move_iterator(over.settings.begin()),
                         std::make_move_iterator(over.settings.end()));
    // An overridden component becomes a second entry of the same type here. BuildNode maps it to
    // the component made for the class's line, and its fields are set after the class's.
    base.components.insert(base.components.end(), std::make_move_iterator(over.components.begin()),
                           std::make_move_iterator(over.components.end()));
    for (std::shared_ptr<NodeDesc>& child : over.children) {
        auto it = std::find_if(base.children.begin(), base.children.end(),
                               [&](const std::shared_ptr<NodeDesc>& c) { return c->name == child->name; });
        // A new name becomes a further child. A known name is merged, unless the use's child was
        // itself an @Class: its expanded tree then replaces the class's child whole.
        if (it == base.children.end()) {
            base.children.push_back(std::move(child));
        } else if (child->expanded) {
            *it = std::move(child);
        } else {
            // The class's child is shared with its other uses: this use changes its own copy.
            auto copy = std::make_shared<NodeDesc>(**it);
            // The copy still shares its own children, so the recursion duplicates just the nodes
            // on the way to an override.
            MergeInto(*copy, std::move(*child));
            *it = std::move(copy);
        }
    }
}

// Lines of one parse share the pointer, so the text is compared only when the pointers differ; two
// null files are equal.
bool SameFile(const DescFile& a, const DescFile& b) { return a == b || (a && b && *a == *b); }

// A name from the layer list; unknown names fail the template.
bool ApplyTagOrLayer(Node& node, const std::string& key, const std::string& name, FieldContext& ctx) {
    const PhysicsLayers& names = PhysicsLayers::Get();
    if (key == "tag") {
        if (!names.HasTag(name)) {
            ctx.error = "node '" + node.Name() + "': unknown tag (see ui/layers.txt)";
            return false;
        }
        return node.SetTag(name);
    }
    int layer = names.LayerOf(name);
    if (layer < 0) {
        ctx.error = "node '" + node.Name() + "': unknown layer (see ui/layers.txt)";
        return false;
    }
    return node.SetLayer(layer);
}

// Keys other than active, tag and layer are read as a Vec3. The parser lets only the keys of
// KnownSetting through, so a new setting must be added both there and here.
bool ApplySetting(Node& node, const std::string& key, const TemplateValue& value, FieldContext& ctx) {
    if (key == "active") {
        bool active;
        if (!FieldCodec<bool>::Parse(value, ctx, active)) return false;
        node.SetActive(active);
        return true;
    }
    if (key == "tag" || key == "layer") return ApplyTagOrLayer(node, key, value.text, ctx);
    Vec3 v;
    if (!FieldCodec<Vec3>::Parse(value, ctx, v)) return false;
    if (key == "position") node.SetLocalPosition(v);
    if (key == "rotation") node.SetLocalEulerAngles(v);
    if (key == "scale") node.SetLocalScale(v);
    return true;
}

const ComponentTypeInfo* InfoOf(const ComponentDesc& c, const ComponentRegistry& registry) {
    // A miss stays null and is looked up again next time, so a type registered later is still
    // found.
    if (c.info == nullptr) c.info = registry.Find(c.type);
    return c.info;
}

// The field of the line's i-th value in `info`, or null.
const FieldInfo* FieldOf(const ComponentDesc& c, const ComponentTypeInfo& info, size_t i) {
    // The size test catches the first use of a line, when the version alone could already match.
    // Unknown fields are cached as null, which Build reports.
    if (c.fieldsVersion != info.fieldsVersion || c.fieldInfos.size() != c.fields.size()) {
        c.fieldInfos.resize(c.fields.size());
        for (size_t k = 0; k < c.fields.size(); ++k) c.fieldInfos[k] = info.Field(c.fields[k].first);
        c.fieldsVersion = info.fieldsVersion;
    }
    return c.fieldInfos[i];
}

// One component line whose fields are still to be set. desc points into the description's
// component list, so that list must not change before Build is done.
struct FieldWork {
    Component* component;
    const ComponentTypeInfo* info;
    const ComponentDesc* desc;
    Node* node;
};

} // namespace

Component* TemplateBuilder::ComponentOfType(Node& node, std::type_index type, size_t nth) {
    for (size_t i = 0; i < node.ComponentCount(); ++i) {
        Component* c = node.ComponentAt(i);
        // nth is counted down only on a match, since && skips it otherwise. With nth = 1 the first
        // match lowers it to 0 and the second is returned.
        if (std::type_index(typeid(*c)) == type && nth-- == 0) return c;
    }
    return nullptr;
}

namespace {

// Creates nodes and components depth first but only queues the fields in work, so the whole tree
// and its settings stand before the first field is set. An unknown component adds an error and is
// skipped, while the rest is still built.
std::unique_ptr<Node> BuildNode(const NodeDesc& desc, std::vector<FieldWork>& work, std::vector<std::string>& errors) {
    std::unique_ptr<Node> node = Node::CreateDetached(desc.name);
    node->Reserve(desc.children.size(), desc.components.size());
    ComponentRegistry& registry = ComponentRegistry::Instance();
    for (size_t k = 0; k < desc.components.size(); ++k) {
        const ComponentDesc& c = desc.components[k];
        const ComponentTypeInfo* info = InfoOf(c, registry);
        if (info == nullptr) {
            errors.push_back(TemplateParser::Where(c.File(), c.line) + "unknown component '" + c.type + "'");
            continue;
        }
        size_t before = 0;
        // A class repeated on one line is another component; on a later line (an override of a
        // class's line) it is the same one.
        for (size_t j = 0; j < k; ++j) {
            const ComponentDesc& o = desc.components[j];
            // Two filters of one class on a line get 0 and 1, so the second is not found and is
            // created. An override from another line starts again at 0 and finds the first.
            before += o.type == c.type && o.line == c.line && SameFile(o.file, c.file) ? 1 : 0;
        }
        // Looking before creating also picks up a component that an earlier one brought along,
        // such as a control's RectTransform.
        Component* component = TemplateBuilder::ComponentOfType(*node, info->type, before);
        if (component == nullptr) component = node->AddComponent(info->create());
        work.push_back({component, info, &c, node.get()});
    }
    // ApplySettings pairs nodes with descriptions by index, so children are adopted in the
    // description's order.
    for (const auto& child : desc.children) node->AdoptChild(BuildNode(*child, work, errors));
    return node;
}

void ApplySettings(const NodeDesc& desc, Node& node, Node& root, AssetStore& store, std::vector<std::string>& errors) {
    FieldContext ctx{&node, &root, &store, {}};
    for (const auto& [key, value] : desc.settings) {
        // The context serves all settings of the node; an old message would otherwise be attached
        // to the next failure.
        ctx.error.clear();
        if (!ApplySetting(node, key, value, ctx))
            errors.push_back(TemplateParser::Where(desc.File(), desc.line) + "bad value '" + value.text + "' for " + key +
                             (ctx.error.empty() ? "" : ": " + ctx.error));
    }
    for (size_t i = 0; i < desc.children.size() && i < node.ChildCount(); ++i)
        ApplySettings(*desc.children[i], *node.Child(i), root, store, errors);
}

} // namespace

bool TemplateBuilder::Expand(AssetStore& store, NodeDesc& node, std::vector<std::string>& expanding, std::vector<std::string>& errors) {
    bool ok = true;
    // Children go first because MergeInto looks at their expanded flag. Expand stands left of &&,
    // so it runs even after a failure and the errors of all children are gathered.
    for (const auto& child : node.children) ok = Expand(store, *child, expanding, errors) && ok;
    if (node.className.empty()) return ok;
    std::string error;
    std::string path = store.ResolveClass(node.className, error);
    if (path.empty()) {
        errors.push_back(TemplateParser::Where(node.File(), node.line) + error);
        return false;
    }
    // Expand only tests this list and never adds to it, so the path of a template being expanded
    // must be on it before the call.
    if (std::find(expanding.begin(), expanding.end(), path) != expanding.end()) {
        errors.push_back(TemplateParser::Where(node.File(), node.line) + "the template '" + path + "' expands itself");
        return false;
    }
    const NodeDesc* base = store.TemplateDesc(path, errors);
    if (base == nullptr) {
        errors.push_back(TemplateParser::Where(node.File(), node.line) + "cannot expand @" + node.className);
        return false;
    }
    // The class's description serves its other uses too, so the merge works on a copy; children
    // are copied only where MergeInto changes them.
    NodeDesc merged = *base;
    // The merged root takes the use's name and place, so errors about it point to the line of the
    // use.
    merged.name = std::move(node.name);
    merged.file = std::move(node.file);
    merged.line = node.line;
    MergeInto(merged, std::move(node));
    // Without a class name a second Expand leaves the node alone, and the flag tells an enclosing
    // merge to take it whole.
    merged.className.clear();
    merged.expanded = true;
    node = std::move(merged);
    return ok;
}

// Works in three passes: nodes with components, then settings, then fields. Bad input is listed in
// errors and skipped, and the tree is still returned, so the caller has to look at errors to know
// whether it is complete.
std::unique_ptr<Node> TemplateBuilder::Build(const NodeDesc& desc, AssetStore& store, std::vector<std::string>& errors) {
    std::vector<FieldWork> work;
    std::unique_ptr<Node> built = BuildNode(desc, work, errors);
    Node& root = *built;
    ApplySettings(desc, root, root, store, errors);
    // The queue keeps the order of the component lists, so a class's fields are set before those
    // of the use that overrides them.
    for (const FieldWork& w : work) {
        FieldContext ctx{w.node, &root, &store, {}};
        for (size_t i = 0; i < w.desc->fields.size(); ++i) {
            const auto& [key, value] = w.desc->fields[i];
            const FieldInfo* field = FieldOf(*w.desc, *w.info, i);
            if (field == nullptr) {
                errors.push_back(TemplateParser::Where(w.desc->File(), w.desc->line) + w.info->name + " has no field '" + key + "'");
                continue;
            }
            ctx.error.clear();
            if (!field->set(*w.component, value, ctx))
                errors.push_back(TemplateParser::Where(w.desc->File(), w.desc->line) + "bad value '" + value.text + "' for " +
                                 w.info->name + "." + key + (ctx.error.empty() ? "" : ": " + ctx.error));
        }
    }
    return built;
}

} // namespace Platform
