#pragma once
// Internal: how the asset store turns template text into node trees (TemplateParser.h gives the
// text's form).
#include "platform/TemplateParser.h"

#include <memory>
#include <string>
#include <typeindex>
#include <vector>

namespace Platform {

class AssetStore;
class Component;
class Node;

class TemplateBuilder {
public:
    // Replaces every @Class use under `node` by the expanded class with the use's lines laid over
    // it; `expanding` holds the templates being expanded (a cycle is an error).
    static bool Expand(AssetStore& store, NodeDesc& node, std::vector<std::string>& expanding, std::vector<std::string>& errors);
    // The detached tree of an expanded description, with its settings and fields applied.
    static std::unique_ptr<Node> Build(const NodeDesc& desc, AssetStore& store, std::vector<std::string>& errors);
    // The component of exactly that class on the node, or nullptr; with nth, the nth of them (a
    // line may carry a class twice: two filters on one graphic).
    static Component* ComponentOfType(Node& node, std::type_index type, size_t nth = 0);
};

} // namespace Platform
