#pragma once
// One field list per record type, shared by typed reading and writing. Each record type R has its
// own RecordFields<R> holding `list`: a tuple of field(name, &R::member) in declaration order.
// The name is the JSON member name.
#include <string_view>
#include <tuple>

namespace tolmo {

template <class R, class T>
struct Field {
    std::string_view name;
    T R::*member;
};

template <class R, class T>
constexpr Field<R, T> field(std::string_view name, T R::*member) {
    return {name, member};
}

template <class R>
struct RecordFields;

template <class R>
concept Record = requires {
    RecordFields<R>::list;
};

}  // namespace tolmo
