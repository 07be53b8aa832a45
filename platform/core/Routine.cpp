#include "platform/core/Routine.h"

#include <array>
#include <new>

namespace mm::routine_frames {

namespace {

constexpr std::size_t kGrain = 64;    // size classes are multiples of this many bytes
constexpr std::size_t kClasses = 32;  // so frames up to 2 KiB are kept
constexpr std::size_t kLargest = kGrain * kClasses;

struct FreeBlock {
    FreeBlock* next;
};

// The free lists of one thread. Routines run on the thread of their engine; a frame freed on another
// thread simply joins that thread's lists. The lists are emptied when the thread ends; a frame freed
// after that (a routine held by an object that outlives the thread's storage) goes straight back to
// the heap.
struct FreeLists {
    std::array<FreeBlock*, kClasses> heads{};
    std::size_t idle = 0;
    ~FreeLists() {
        for (FreeBlock*& head : heads) {
            while (head) {
                FreeBlock* next = head->next;
                ::operator delete(head);
                head = next;
            }
        }
        idle = 0;
        gone = true;
    }
    static thread_local bool gone;
};
thread_local bool FreeLists::gone = false;

FreeLists& Lists() {
    thread_local FreeLists lists;
    return lists;
}

std::size_t ClassOf(std::size_t size) {
    return (size + kGrain - 1) / kGrain - 1;  // size > 0
}

}  // namespace

// Under the address sanitizer every frame comes from the heap, so a use after free is still seen.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kRecycle = false;
#else
constexpr bool kRecycle = true;
#endif

void* Allocate(std::size_t size) {
    if (!kRecycle || size == 0 || size > kLargest || FreeLists::gone) return ::operator new(size);
    const std::size_t c = ClassOf(size);
    FreeLists& lists = Lists();
    if (FreeBlock* block = lists.heads[c]) {
        lists.heads[c] = block->next;
        --lists.idle;
        return block;
    }
    return ::operator new((c + 1) * kGrain);
}

void Release(void* block, std::size_t size) noexcept {
    if (!block) return;
    if (!kRecycle || size == 0 || size > kLargest || FreeLists::gone) {
        ::operator delete(block);
        return;
    }
    FreeLists& lists = Lists();
    auto* free = static_cast<FreeBlock*>(block);
    const std::size_t c = ClassOf(size);
    free->next = lists.heads[c];
    lists.heads[c] = free;
    ++lists.idle;
}

std::size_t IdleCount() noexcept {
    return FreeLists::gone ? 0 : Lists().idle;
}

}  // namespace mm::routine_frames
