#pragma once
// A pool of copies of one template object, for the cells of a scroll view.
#include "platform/Object.h"
#include "ui/assets/BehaviourPoolObject.h"

#include <vector>

namespace Platform {
class Node;
}

namespace Quarvel {

class SceneObjectPool {
public:
    // Takes the root and the template the first time only.
    void Init(Platform::Node* rootTransform, Platform::Node* poolTemplate);
    // Null before Init. Position and rotation are not reset.
    BehaviourPoolObject* Fetch(Platform::Node* parent);
    // An object without the pool mark logs "{0}不是一个{1}对象"; one of another template is ignored;
    // one already in the pool is warned about and left there once.
    void Recycle(Platform::Node* object);
    // Destroys the free objects and forgets the template; objects handed out stay.
    void Destroy();

    bool _isInit = false;
    Platform::Handle<Platform::Node> _poolTemplate;
    std::vector<Platform::Handle<BehaviourPoolObject>> _objectStack;
    Platform::Handle<Platform::Node> _rootTransform;
};

} // namespace Quarvel
