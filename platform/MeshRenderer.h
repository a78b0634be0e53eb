#pragma once
// A mesh renderer of a 3D object, headless: what the game writes to it is recorded for tests.
//
// Per-renderer shader values go through a property block: the game reads the renderer's block
// into its own (GetPropertyBlock), changes it and writes it back (SetPropertyBlock), leaving the
// shared materials alone. Keywords are switched on the renderer's own material instance.
#include "platform/Component.h"
#include "platform/Math.h"

#include <map>
#include <set>
#include <string>

namespace Platform {

// Shader property names as ids: one id per name, the same for the whole run.
struct ShaderProperty {
    static int PropertyToID(const std::string& name);
};

class MaterialPropertyBlock {
public:
    void SetFloat(int id, float value) { floats_[id] = value; }
    float GetFloat(int id, float fallback = 0) const;
    bool HasFloat(int id) const { return floats_.count(id) != 0; }
    void Clear() { floats_.clear(); }
    bool IsEmpty() const { return floats_.empty(); }

private:
    std::map<int, float> floats_;
};

// The renderer's own material instance.
class Material {
public:
    void EnableKeyword(const std::string& keyword) { keywords_.insert(keyword); }
    void DisableKeyword(const std::string& keyword) { keywords_.erase(keyword); }
    bool IsKeywordEnabled(const std::string& keyword) const { return keywords_.count(keyword) != 0; }

private:
    std::set<std::string> keywords_;
};

class MeshRenderer : public Behaviour {
    PLATFORM_COMPONENT(MeshRenderer, Behaviour)
public:
    // The extent of the mesh's box about its node, in the node's units; (0, 0, 0) when unknown.
    // The window draws a renderer with a size as its box's top face.
    Vec3 size{};

    // Copies the renderer's block into `block` (replacing what it held).
    void GetPropertyBlock(MaterialPropertyBlock& block) const { block = block_; }
    void SetPropertyBlock(const MaterialPropertyBlock& block) {
        block_ = block;
        ++propertyBlockWrites_;
    }
    // The renderer's own material (made on first use, as the engine does).
    Material& GetMaterial() { return material_; }
    const Material& GetMaterial() const { return material_; }

    // Recorded for tests: the block as last written and how often it was written.
    const MaterialPropertyBlock& PropertyBlock() const { return block_; }
    int PropertyBlockWrites() const { return propertyBlockWrites_; }

private:
    MaterialPropertyBlock block_;
    Material material_;
    int propertyBlockWrites_ = 0;
};

} // namespace Platform
