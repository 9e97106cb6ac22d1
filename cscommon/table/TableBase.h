#pragma once
// Shape shared by every static data table: rows by key in `m_mapElements`, the valid
// rows in key order in `m_vecElements` (built on first use), and the two loaders. Each
// table class derives from it, names its lookups after its element (getHeroElement …)
// and gives the column list that binds file columns to record fields.
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "cscommon/table/TableEnv.h"
#include "cscommon/table/TableRowMap.h"
#include "cscommon/table/TableRows.h"
#include "platform/base/NeverDestroyed.h"
#include "platform/base/VeAssert.h"

template <class Element>
struct TableColumn {
    TableColumn(const char* columnName, int Element::*field) : name(columnName), intField(field) {}
    TableColumn(const char* columnName, std::string Element::*field, const char* textPrefix = "")
        : name(columnName), strField(field), prefix(textPrefix) {}

    const char* name;
    int Element::*intField = nullptr;
    std::string Element::*strField = nullptr;
    const char* prefix = "";
};

template <class Element>
using TableColumns = std::vector<TableColumn<Element>>;

template <class Element, class Key>
class TableBase {
public:
    using ElementType = Element;
    using KeyType = Key;
    using RowMap = TableRowMap<Key, Element>;

    // Both loaders parse the content in place; it need only live for the call.
    bool loadDataCsv(std::string_view content) {
        VE_ASSERT(m_mapElements.empty(), "m_mapElements.empty()");
        RowSink sink(*this);
        return parseCsvInto(m_layout, content, sink) && sink.commit();
    }

    bool loadData(std::string_view content) {
        VE_ASSERT(m_mapElements.empty(), "m_mapElements.empty()");
        RowSink sink(*this);
        return parseBinInto(m_layout, content, sink) && sink.commit();
    }

    const TableLayout& layout() const { return m_layout; }
    const TableColumns<Element>& columns() const { return m_columns; }

    // One text line per stored row, fields in column order (dump and parity checks).
    std::vector<std::string> rowsAsText() const {
        std::vector<std::string> lines;
        lines.reserve(m_mapElements.size());
        for (const auto& entry : m_mapElements) {
            const Element& row = RowMap::elementOf(entry);
            std::string line;
            for (const auto& column : m_columns) {
                if (!line.empty()) line += ',';
                if (column.intField)
                    line += std::to_string(row.*column.intField);
                else
                    appendEscaped(line, row.*column.strField);
            }
            lines.push_back(std::move(line));
        }
        return lines;
    }

    // Test tooling: forget every row so a test can load again.
    void clearForTests() {
        m_vecElements.clear();
        m_mapElements.clear();
    }

    // The row in place (nullptr when absent): for readers of a few fields, which a copy of a
    // row with its texts would cost more than the lookup.
    const Element* findElement(const Key& key) const {
        auto it = m_mapElements.find(key);
        return it != m_mapElements.end() ? &RowMap::elementOf(*it) : nullptr;
    }

    RowMap m_mapElements;
    std::vector<Element> m_vecElements;

protected:
    TableBase(const char* fileBase, const TableColumns<Element>& columns) : m_columns(columns) {
        m_layout.fileBase = fileBase;
        for (const auto& column : columns)
            m_layout.columns.push_back({column.name, column.strField != nullptr, column.prefix});
        if constexpr (std::is_same_v<Key, int>)
            VE_ASSERT(!columns.empty() && columns[0].intField, "int key column");
        else
            VE_ASSERT(!columns.empty() && columns[0].strField, "string key column");
        if constexpr (RowMap::kKeyInRow) m_mapElements.setKeyField(columns[0].strField);
    }
    TableBase(const TableBase&) = delete;
    TableBase& operator=(const TableBase&) = delete;

    Element getElement(const Key& key) const {
        const Element* row = findElement(key);
        return row ? *row : Element();
    }

    const std::vector<Element>& getAllElements() {
        if (m_vecElements.empty()) {
            m_vecElements.reserve(m_mapElements.size());
            for (const auto& entry : m_mapElements)
                if (RowMap::elementOf(entry).isValidate()) m_vecElements.push_back(RowMap::elementOf(entry));
        }
        return m_vecElements;
    }

    bool isHasElement(const Key& key) const { return m_mapElements.find(key) != m_mapElements.end(); }

private:
    // Cells are written straight into the record in its row: the key cell comes first, then
    // the row is placed and the other cells fill it. Rows go into a local map that replaces
    // the table's only when every row was good, so a failed load leaves the table empty. The
    // local map starts from the table's emptied store, so a load that replaces a table writes
    // into memory already there instead of fresh pages the system must clear first.
    class RowSink {
    public:
        explicit RowSink(TableBase& table) : m_table(table), m_loaded(std::move(table.m_mapElements)) {}
        void reserveRows(size_t rows) { m_loaded.reserve(rows); }
        void beginRow() { m_row = nullptr; }
        int& intCell(size_t column) {
            if constexpr (std::is_same_v<Key, int>)
                if (column == 0) return m_key;
            return place()->*m_table.m_columns[column].intField;
        }
        std::string& stringCell(size_t column) {
            if constexpr (!std::is_same_v<Key, int>)
                if (column == 0) return m_key;
            return place()->*m_table.m_columns[column].strField;
        }
        void endRow() { place()->setIsValidate(true); }
        bool commit() {
            m_loaded.settle([this](const Key& key) { logDuplicate(key); });
            m_table.m_mapElements = std::move(m_loaded);
            return true;
        }

    private:
        Element* place() { return m_row ? m_row : placeRow(); }

        // The first non-key cell of a row places it; a duplicate key's later row is kept.
        Element* placeRow() {
            bool duplicate = false;
            m_row = &m_loaded.appendRow(m_key, duplicate);
            if (duplicate) logDuplicate(m_key);
            // A text key's field was set by the row store, which keeps the key there.
            if constexpr (!RowMap::kKeyInRow) m_row->*m_table.m_columns[0].intField = m_key;
            return m_row;
        }

        void logDuplicate(const Key& key) const {
            logTableLine("table: " + m_table.m_layout.fileBase + ": duplicate key " + keyText(key) + ", later row kept");
        }

        TableBase& m_table;
        Key m_key{};
        Element* m_row = nullptr;
        RowMap m_loaded;
    };

    static std::string keyText(const Key& key) {
        if constexpr (std::is_same_v<Key, int>)
            return std::to_string(key);
        else
            return key;
    }

    static void appendEscaped(std::string& out, const std::string& text) {
        static const char kHex[] = "0123456789ABCDEF";
        for (unsigned char c : text) {
            if (c < 0x20 || c == ',' || c == '\\' || c == 0x7F) {
                out += "\\x";
                out += kHex[c >> 4];
                out += kHex[c & 15];
            } else {
                out += static_cast<char>(c);
            }
        }
    }

    TableColumns<Element> m_columns;
    TableLayout m_layout;
};
