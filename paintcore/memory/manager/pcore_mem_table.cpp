/*
 * Hands out two constant size-class tables by reference; each is a function-local static, so every
 * caller of one function gets the same object.
 */
#include "paintcore/memory/manager/pcore_mem_table.h"

namespace {

constexpr std::size_t MB(std::size_t count) { return count << 20; }

}  // namespace

const PCoreMemTable& PCoreMemStandardTable()
{
    static const PCoreMemTable table = {
        {{MB(200), 2}, {MB(100), 2}, {MB(50), 2}, {MB(25), 2}, {MB(10), 5}, {MB(5), 10}, {MB(2), 1}}, 1227};
    return table;
}

const PCoreMemTable& PCoreMemTestTable()
{
    static const PCoreMemTable table = {
        {{MB(12), 2}, {MB(10), 2}, {MB(8), 2}, {MB(6), 2}, {MB(4), 5}, {MB(3), 10}, {MB(2), 1}}, 64};
    return table;
}
