#pragma once
// Long hero and rune lists are built a page at a time: the first page when the screen opens and
// one more each time the player pulls the list past its bottom end, so a full pack is never
// built in one frame. This keeps the page arithmetic and the grouping of a page's cells into
// rows, apart from the widgets that show them.
#include <cstddef>
#include <vector>

// The list items of one page: positions [first, first + count) of the whole list.
struct PageRange {
    int page = 0;       // counted from 1
    int first = 0;
    int count = 0;
    bool full = false;  // holds a whole page of cells
};

class RowPaging {
public:
    // Defaults: two cells a row, four rows (eight cells) a page.
    explicit RowPaging(int cellsPerRow = 2, int rowsPerPage = 4);

    int cellsPerRow() const { return m_cellsPerRow; }
    int cellsPerPage() const { return m_cellsPerRow * m_rowsPerPage; }

    // Starts over for a list of itemCount items; nothing is loaded yet.
    void reset(int itemCount);

    // The first page, or none for an empty list. Counts the pages; returns none when the first
    // page was taken already.
    bool takeFirstPage(PageRange& out);
    // The next page after the first, or none: before the first page was taken and once the
    // last page is out nothing more comes.
    bool takeNextPage(PageRange& out);

    int itemCount() const { return m_itemCount; }
    int pageCount() const { return m_pageCount; }
    // Page to load next, counted from 1.
    int nextPage() const { return m_nextPage; }
    bool firstPageTaken() const { return m_firstTaken; }
    // Items built so far by the pages taken.
    int loadedCount() const;

    // Rows of a page as item ranges: cellsPerRow items each, the last row holding the rest.
    std::vector<PageRange> rowsOf(const PageRange& page) const;

    // The page's cells of an item-ordered vector grouped into rows.
    template <class T>
    std::vector<std::vector<T>> groupRows(const std::vector<T>& cells, const PageRange& page) const
    {
        std::vector<std::vector<T>> rows;
        for (const PageRange& row : rowsOf(page)) {
            std::vector<T> cellsOfRow;
            for (int i = row.first; i < row.first + row.count && i < static_cast<int>(cells.size()); ++i)
                cellsOfRow.push_back(cells[static_cast<std::size_t>(i)]);
            if (!cellsOfRow.empty())
                rows.push_back(std::move(cellsOfRow));
        }
        return rows;
    }

private:
    bool takePage(PageRange& out);

    int m_cellsPerRow;
    int m_rowsPerPage;
    int m_itemCount = 0;
    int m_pageCount = 1;
    int m_nextPage = 1;
    bool m_firstTaken = false;
};
