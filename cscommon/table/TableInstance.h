#pragma once
// Where a table's singleton lives: built on first use, in place, and never destroyed. Tables are
// read until the process ends, and tearing down a large set at exit (every row and every text
// freed one by one) costs a noticeable part of what loading it did, for nothing.
#include <new>

template <class Table>
class TableInstance {
public:
    // `build` constructs the table at the given place; it is a lambda inside the table's own
    // instance(), which may call the private constructor.
    template <class Build>
    explicit TableInstance(Build build) : m_table(build(static_cast<void*>(m_storage))) {}
    TableInstance(const TableInstance&) = delete;
    TableInstance& operator=(const TableInstance&) = delete;

    Table* get() const { return m_table; }

private:
    alignas(Table) unsigned char m_storage[sizeof(Table)];
    Table* m_table;
};
