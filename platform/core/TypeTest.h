#pragma once
// Type tests without dynamic_cast on hot paths. Every concrete component class gets a number when its
// first instance is attached (by typeid), every type code asks about (GetComponent<T>, FindObjectsOfType<T>)
// gets a number on first use, and the answer "is this class a T" is learnt once per pair with one
// dynamic_cast and read from a table ever after. A failed dynamic_cast walks the class graph and compares
// type names; a table read is one load.
#include <cstddef>
#include <cstdint>
#include <typeinfo>
#include <vector>

namespace mm::detail {

/// A fresh number for a type code asks about (0 is never handed out).
size_t NextQueryType();

/// The number of the type T as code asks about it.
template <class T>
struct QueryType {
    static size_t Id() {
        static const size_t id = NextQueryType();
        return id;
    }
};

/// The number of a concrete class (1, 2, ...), from its typeid; the same class always gets the same one.
uint32_t ConcreteTypeOf(const std::type_info& type);

/// Learnt answers by [query type][concrete class]: 0 not known yet, 1 yes, -1 no.
extern std::vector<std::vector<int8_t>> g_isA;

/// Records an answer and returns it.
bool LearnIsA(size_t query, uint32_t concrete, bool answer);

/// The answer for (query, concrete) when learnt: 1 or -1; 0 when not known yet.
inline int8_t KnownIsA(size_t query, uint32_t concrete) {
    if (query >= g_isA.size()) return 0;
    const std::vector<int8_t>& row = g_isA[query];
    return concrete < row.size() ? row[concrete] : int8_t{0};
}

}  // namespace mm::detail
