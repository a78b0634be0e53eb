#pragma once
// The tables of Tables in load order, for code that walks all of them (the table generator, the
// tests). Kept out of Tables.h: the list is costly to compile and most readers never need it.
#include "tables/Tables.h"

#include <tuple>

namespace Quarvel {

// The members of Tables, walked with the same small tuple as a row's fields.
#define KIV_TABLE_MEMBER_POINTER(Ns, Table) &Tables::Table,
inline constexpr TableFieldList TableMembers{KIV_TABLE_LIST(KIV_TABLE_MEMBER_POINTER)};
#undef KIV_TABLE_MEMBER_POINTER

// The table classes in load order: TableTypeAt<0> is TbAudioConfig.
template <class... Ts>
struct TableTypeList {
    static constexpr size_t Count = sizeof...(Ts);
    template <size_t I>
    using At = std::tuple_element_t<I, std::tuple<Ts...>>;
};
#define KIV_TABLE_TYPE(Ns, Table) , Ns::Table
template <class Void, class... Ts>
struct TableTypesAfter : TableTypeList<Ts...> {};
using TableTypes = TableTypesAfter<void KIV_TABLE_LIST(KIV_TABLE_TYPE)>;
#undef KIV_TABLE_TYPE
template <size_t I>
using TableTypeAt = typename TableTypes::template At<I>;
static_assert(TableTypes::Count == decltype(TableMembers)::Count);

// Calls f(table) for every table of `tables` in load order.
template <class F>
void ForEachTable(const Tables& tables, F&& f) {
    TableMembers.ForEach([&](auto member) { f(tables.*member); });
}

} // namespace Quarvel
