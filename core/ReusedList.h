#pragma once
// A working list for code that cannot hold a buffer of its own between calls
// (a routine that nests into itself, a static helper): it takes an empty
// vector from a shared stock and gives it back, cleared but with its
// capacity, when it goes, so that a steady stream of such lists allocates
// only while the stock grows. Any number may be alive at once, in any order.
//
//   Brindlecap::BCHelpers::ReusedList<Tile*> region;
//   region->push_back(placed);
#include <utility>
#include <vector>

namespace Brindlecap::BCHelpers {

template <typename T> class ReusedList {
public:
    ReusedList() {
        std::vector<std::vector<T>>& stock = Stock();
        if (!stock.empty()) {
            _list = std::move(stock.back());
            stock.pop_back();
        }
    }
    ReusedList(ReusedList&& other) noexcept : _list(std::move(other._list)) { other._list.clear(); }
    ReusedList& operator=(ReusedList&& other) noexcept {
        std::swap(_list, other._list);
        return *this;
    }
    ReusedList(const ReusedList&) = delete;
    ReusedList& operator=(const ReusedList&) = delete;
    ~ReusedList() {
        if (_list.capacity() == 0)
            return;
        _list.clear();
        Stock().push_back(std::move(_list));
    }

    std::vector<T>& operator*() { return _list; }
    const std::vector<T>& operator*() const { return _list; }
    std::vector<T>* operator->() { return &_list; }
    const std::vector<T>* operator->() const { return &_list; }

private:
    // Never destroyed: a list may go after the statics do, at exit.
    static std::vector<std::vector<T>>& Stock() {
        static auto* stock = new std::vector<std::vector<T>>();
        return *stock;
    }
    std::vector<T> _list;
};

} // namespace Brindlecap::BCHelpers
