#pragma once
// An egg kind: the authored record of its picture and of the ally that a
// completed nest of the kind summons. Kinds are compared by identity (the
// record itself), never by value; their names give the board's alphabetical
// orders.
#include <string>

namespace engine {
class RecordReader;
}

namespace Clutchbound::Gameplay {

class MinionConfig;

class ElementType {
public:
    ElementType() = default;
    explicit ElementType(std::string name, std::string sprite = {}, std::string minionName = {})
        : _name(std::move(name)), _sprite(std::move(sprite)), _minionName(std::move(minionName)) {}

    // The record's name: the sort key of every name order on the board.
    const std::string& Name() const { return _name; }
    const std::string& Sprite() const { return _sprite; }
    // The fighter record a completed nest summons; the scene builder resolves
    // MinionName() to it, so it is null until then.
    const MinionConfig* Minion() const { return _minion; }
    void SetMinion(const MinionConfig* minion) { _minion = minion; }
    const std::string& MinionName() const { return _minionName; }

    void Read(engine::RecordReader& r);

    // Ascending by name: a strict weak order for stable sorts.
    static bool NameLess(const ElementType* a, const ElementType* b) { return a->Name() < b->Name(); }

private:
    std::string _name;
    std::string _sprite;
    std::string _minionName;
    const MinionConfig* _minion = nullptr;
};

} // namespace Clutchbound::Gameplay
