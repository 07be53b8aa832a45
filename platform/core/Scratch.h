#pragma once
// Scratch lists for work that needs a temporary list on a per-frame path (delivering a message,
// activating a subtree): each borrows a vector from a free list of its element type and gives it back
// with its capacity, so a steady frame allocates nothing. Borrowing nests (a callback inside the work may
// borrow again); the free list grows to the deepest nesting seen.
#include <utility>
#include <vector>

namespace mm {

/// A cleared vector borrowed for the lifetime of this object.
template <class T>
class Scratch {
public:
    Scratch() {
        auto& free = FreeList();
        if (!free.empty()) {
            list_ = std::move(free.back());
            free.pop_back();
        }
    }
    ~Scratch() {
        list_.clear();
        FreeList().push_back(std::move(list_));
    }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;

    std::vector<T>& operator*() { return list_; }
    std::vector<T>* operator->() { return &list_; }

private:
    static std::vector<std::vector<T>>& FreeList() {
        static std::vector<std::vector<T>> free;
        return free;
    }
    std::vector<T> list_;
};

}  // namespace mm
