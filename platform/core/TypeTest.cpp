/*
 * Hands out dense type numbers, both kinds starting at 1, and stores learnt answers in g_isA,
 * which grows on demand so KnownIsA can index it.
 */
#include "platform/core/TypeTest.h"

#include <typeindex>
#include <unordered_map>

namespace mm::detail {

std::vector<std::vector<int8_t>> g_isA;

size_t NextQueryType() {
    static size_t next = 0;
    return ++next;
}

uint32_t ConcreteTypeOf(const std::type_info& type) {
    static std::unordered_map<std::type_index, uint32_t> numbers;
    // size() + 1 is evaluated before the insertion, so the first class gets 1.
    auto [it, added] = numbers.try_emplace(std::type_index(type), static_cast<uint32_t>(numbers.size() + 1));
    return it->second;
}

bool LearnIsA(size_t query, uint32_t concrete, bool answer) {
    if (g_isA.size() <= query) g_isA.resize(query + 1);
    std::vector<int8_t>& row = g_isA[query];
    if (row.size() <= concrete) row.resize(concrete + 1, 0);
    row[concrete] = answer ? 1 : -1;
    return answer;
}

}  // namespace mm::detail
