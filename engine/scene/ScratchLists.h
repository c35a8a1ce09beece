#pragma once
// Working lists for a pass that may run again from inside itself (an
// OnEnable that activates another object, an OnDestroy that destroys one
// now): each depth of nesting takes its own list, and every list keeps its
// capacity from pass to pass, so a steady frame allocates none of them.
//
//   auto objects = _objectLists.Take();   // an empty list, until the lease ends
//   objects->push_back(&root);
#include <cstddef>
#include <deque>
#include <vector>

namespace engine {

template <typename T> class ScratchLists {
public:
    class Lease {
    public:
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;
        ~Lease() { --_owner._depth; }
        std::vector<T>& operator*() const { return _list; }
        std::vector<T>* operator->() const { return &_list; }

    private:
        friend class ScratchLists;
        Lease(ScratchLists& owner, std::vector<T>& list) : _owner(owner), _list(list) {}
        ScratchLists& _owner;
        std::vector<T>& _list;
    };

    Lease Take() {
        if (_depth == _lists.size())
            _lists.emplace_back(); // a deque: the lists taken already stay where they are
        std::vector<T>& list = _lists[_depth++];
        list.clear();
        return Lease(*this, list);
    }

private:
    std::deque<std::vector<T>> _lists;
    std::size_t _depth = 0;
};

} // namespace engine
