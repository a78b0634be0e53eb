#pragma once
// The quest bar's texts: the description's arguments by the quest's type and the reward amount
// by the reward's kind.
#include <string>
#include <vector>

namespace Quarvel {

class EntityScene;
class Quest;
struct DocReward;

class QuestBarText {
public:
    // Merge kinds: the target level and "(p/t)"; time kinds: "(mm:ss/mm:ss)"; Income: the money
    // format of both; the rest "(p/t)".
    static std::vector<std::string> DescriptionArgs(const Quest& quest);
    // Money and Gem abbreviated, MoneyPerSecond the money it pays now, Petrol, AdTicket and Prop
    // their count, VenueCard its minutes; other kinds nothing.
    static std::string RewardAmount(EntityScene& scene, const DocReward& reward);
    // A number in plain decimal form: 600, 0.5.
    static std::string Plain(double value);
};

} // namespace Quarvel
