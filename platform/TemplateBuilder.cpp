// Templates: @Class expansion, building node trees from their text, copying and instantiating.
#include "platform/AssetFiles.h"
#include "platform/AssetStore.h"
#include "platform/ComponentRegistry.h"
#include "platform/Host.h"
#include "platform/Log.h"
#include "platform/RectTransform.h"

#include <algorithm>
#include <typeinfo>

namespace Platform {

namespace {

// Lays `over` (the lines of an @Class use) onto `base` (the expanded class).
void MergeInto(NodeDesc& base, const NodeDesc& over) {
    base.settings.insert(base.settings.end(), over.settings.begin(), over.settings.end());
    base.components.insert(base.components.end(), over.components.begin(), over.components.end());
    for (const NodeDesc& child : over.children) {
        auto it = std::find_if(base.children.begin(), base.children.end(),
                               [&](const NodeDesc& c) { return c.name == child.name; });
        if (it == base.children.end())
            base.children.push_back(child);
        else if (child.expanded)
            *it = child;
        else
            MergeInto(*it, child);
    }
}

bool ApplySetting(Node& node, const std::string& key, const TemplateValue& value, FieldContext& ctx) {
    if (key == "active") {
        bool active;
        if (!FieldCodec<bool>::Parse(value, ctx, active)) return false;
        node.SetActive(active);
        return true;
    }
    Vec3 v;
    if (!FieldCodec<Vec3>::Parse(value, ctx, v)) return false;
    if (key == "position") node.SetLocalPosition(v);
    if (key == "rotation") node.SetLocalEulerAngles(v);
    if (key == "scale") node.SetLocalScale(v);
    return true;
}

struct FieldWork {
    Component* component;
    const ComponentTypeInfo* info;
    const ComponentDesc* desc;
    Node* node;
};

Component* ComponentOfType(Node& node, std::type_index type) {
    for (size_t i = 0; i < node.ComponentCount(); ++i) {
        Component* c = node.ComponentAt(i);
        if (std::type_index(typeid(*c)) == type) return c;
    }
    return nullptr;
}

std::unique_ptr<Node> BuildNode(const NodeDesc& desc, std::vector<FieldWork>& work, std::vector<std::string>& errors) {
    std::unique_ptr<Node> node = Node::CreateDetached(desc.name);
    ComponentRegistry& registry = ComponentRegistry::Instance();
    for (const ComponentDesc& c : desc.components) {
        const ComponentTypeInfo* info = registry.Find(c.type);
        if (info == nullptr) {
            errors.push_back(TemplateParser::Where(c.file, c.line) + "unknown component '" + c.type + "'");
            continue;
        }
        Component* component = ComponentOfType(*node, info->type);
        if (component == nullptr) component = node->AddComponent(info->create());
        work.push_back({component, info, &c, node.get()});
    }
    for (const NodeDesc& child : desc.children) node->AdoptChild(BuildNode(child, work, errors));
    return node;
}

void ApplySettings(const NodeDesc& desc, Node& node, Node& root, AssetStore& store, std::vector<std::string>& errors) {
    FieldContext ctx{&node, &root, &store, {}};
    for (const auto& [key, value] : desc.settings)
        if (!ApplySetting(node, key, value, ctx))
            errors.push_back(TemplateParser::Where(desc.file, desc.line) + "bad value '" + value.text + "' for " + key);
    for (size_t i = 0; i < desc.children.size() && i < node.ChildCount(); ++i)
        ApplySettings(desc.children[i], *node.Child(i), root, store, errors);
}

} // namespace

std::string AssetStore::ResolveClass(const std::string& className, std::string& error) {
    AssetFiles& files = Files();
    if (className.find('/') != std::string::npos) {
        if (files.Exists(className + ".ui")) return className;
        error = "no template '" + className + "'";
        return "";
    }
    std::vector<std::string> found = files.TemplatesNamed(className);
    if (found.size() == 1) return found.front();
    if (found.empty()) {
        error = "unknown template '@" + className + "'";
    } else {
        error = "the template name '" + className + "' is ambiguous:";
        for (const auto& f : found) error += " " + f;
    }
    return "";
}

namespace {
bool Expand(AssetStore& store, NodeDesc& node, std::vector<std::string>& expanding, std::vector<std::string>& errors) {
    bool ok = true;
    for (NodeDesc& child : node.children) ok = Expand(store, child, expanding, errors) && ok;
    if (node.className.empty()) return ok;
    std::string error;
    std::string path = store.ResolveClass(node.className, error);
    if (path.empty()) {
        errors.push_back(TemplateParser::Where(node.file, node.line) + error);
        return false;
    }
    if (std::find(expanding.begin(), expanding.end(), path) != expanding.end()) {
        errors.push_back(TemplateParser::Where(node.file, node.line) + "the template '" + path + "' expands itself");
        return false;
    }
    const NodeDesc* base = store.TemplateDesc(path, errors);
    if (base == nullptr) {
        errors.push_back(TemplateParser::Where(node.file, node.line) + "cannot expand @" + node.className);
        return false;
    }
    NodeDesc merged = *base;
    merged.name = node.name;
    merged.file = node.file;
    merged.line = node.line;
    MergeInto(merged, node);
    merged.className.clear();
    merged.expanded = true;
    node = std::move(merged);
    return ok;
}
} // namespace

const NodeDesc* AssetStore::TemplateDesc(const std::string& path, std::vector<std::string>& errors) {
    AssetFiles& files = Files();
    if (auto it = descs_.find(path); it != descs_.end()) return it->second.get();
    auto text = files.ReadText(path + ".ui");
    if (!text) return nullptr;
    TemplateParseResult parsed = TemplateParser::Parse(*text, path + ".ui");
    if (!parsed.ok()) {
        errors.insert(errors.end(), parsed.errors.begin(), parsed.errors.end());
        return nullptr;
    }
    expanding_.push_back(path);
    bool ok = Expand(*this, *parsed.root, expanding_, errors);
    expanding_.pop_back();
    if (!ok) return nullptr;
    auto& slot = descs_[path];
    slot = std::make_unique<NodeDesc>(std::move(*parsed.root));
    return slot.get();
}

std::unique_ptr<Asset> AssetStore::ReadTemplate(const std::string& path, std::vector<std::string>& errors) {
    const NodeDesc* desc = TemplateDesc(path, errors);
    if (desc == nullptr) return nullptr;
    std::vector<FieldWork> work;
    auto asset = std::make_unique<Template>();
    asset->root_ = BuildNode(*desc, work, errors);
    Node& root = *asset->root_;
    ApplySettings(*desc, root, root, *this, errors);
    for (const FieldWork& w : work) {
        FieldContext ctx{w.node, &root, this, {}};
        for (const auto& [key, value] : w.desc->fields) {
            const FieldInfo* field = w.info->Field(key);
            if (field == nullptr) {
                errors.push_back(TemplateParser::Where(w.desc->file, w.desc->line) + w.info->name + " has no field '" + key + "'");
                continue;
            }
            ctx.error.clear();
            if (!field->set(*w.component, value, ctx))
                errors.push_back(TemplateParser::Where(w.desc->file, w.desc->line) + "bad value '" + value.text + "' for " +
                                 w.info->name + "." + key + (ctx.error.empty() ? "" : ": " + ctx.error));
        }
    }
    return asset;
}

// ---- copies

namespace {
struct CopyWork {
    const Component* from;
    Component* to;
    const ComponentTypeInfo* info;
};
} // namespace

std::unique_ptr<Node> AssetStore::Clone(const Node& original) {
    ComponentRegistry& registry = ComponentRegistry::Instance();
    CloneMap map;
    std::vector<CopyWork> work;
    // Structure and components first, so that handles can be remapped into the copy.
    auto copyTree = [&](auto& self, const Node& from) -> std::unique_ptr<Node> {
        std::unique_ptr<Node> to = Node::CreateDetached(from.Name());
        to->activeSelf_ = from.activeSelf_;
        to->localPosition_ = from.localPosition_;
        to->localRotation_ = from.localRotation_;
        to->localScale_ = from.localScale_;
        map.map[&from] = to.get();
        for (size_t i = 0; i < from.ComponentCount(); ++i) {
            const Component* c = from.ComponentAt(i);
            const ComponentTypeInfo* info = registry.Of(*c);
            if (info == nullptr) {
                Log(LogLevel::Warning, "instantiate: " + c->ClassName() + " on " + from.Path() + " is not registered and is not copied");
                continue;
            }
            Component* copy = ComponentOfType(*to, info->type);
            if (copy == nullptr) copy = to->AddComponent(info->create());
            map.map[c] = copy;
            work.push_back({c, copy, info});
        }
        for (size_t i = 0; i < from.ChildCount(); ++i) to->AdoptChild(self(self, *from.Child(i)));
        return to;
    };
    std::unique_ptr<Node> root = copyTree(copyTree, original);
    for (const CopyWork& w : work)
        for (const FieldInfo& field : w.info->fields) field.copy(*w.from, *w.to, map);
    return root;
}

Node* AssetStore::Instantiate(const Template& original, Node* parent) {
    if (original.IsDestroyed() || !original.root_) throw MissingObjectError();
    return Instantiate(*original.root_, parent, false);
}

Node* AssetStore::Instantiate(const Node& original, Node* parent, bool worldPositionStays) {
    if (original.IsDestroyed()) throw MissingObjectError();
    std::unique_ptr<Node> copy = Clone(original);
    Node* raw = copy.get();
    if (parent != nullptr)
        parent->AdoptChild(std::move(copy));
    else
        Host::Get().Adopt(std::move(copy));
    if (worldPositionStays && raw->IsAlive()) {
        raw->SetPosition(original.Position());
        raw->SetRotation(original.Rotation());
    }
    return raw;
}

} // namespace Platform
