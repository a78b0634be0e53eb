#pragma once
// A loaded chapter tree made to match the tables as they are now: members whose row is gone are
// dropped, chain members added since the save are made, and current ids that name nothing move
// to their chain's first incomplete member (the last when all are complete).
namespace Quarvel {

class ChapterComponent;

class ChapterTreeLoader {
public:
    static void Rebuild(ChapterComponent& self);
};

} // namespace Quarvel
