#pragma once
// First in, first out over one vector: a queue cycling items in and out
// reuses its storage, where a deque would allocate a block every few dozen
// items. The taken front is trimmed once it is half the vector.
#include <cstddef>
#include <iterator>
#include <utility>
#include <vector>

namespace Brindlecap::BCHelpers {

template <typename T> class VectorQueue {
public:
    bool empty() const { return _head == _items.size(); }
    std::size_t size() const { return _items.size() - _head; }
    T& front() { return _items[_head]; }
    const T& front() const { return _items[_head]; }
    void push_back(T item) { _items.push_back(std::move(item)); }
    void pop_front() {
        if (++_head == _items.size()) {
            _items.clear();
            _head = 0;
        } else if (_head * 2 >= _items.size()) {
            _items.erase(_items.begin(), _items.begin() + static_cast<std::ptrdiff_t>(_head));
            _head = 0;
        }
    }

private:
    std::vector<T> _items;
    std::size_t _head = 0;
};

} // namespace Brindlecap::BCHelpers
