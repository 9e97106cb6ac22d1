/*
 * Hands out a list's pages in order and splits a page into rows. reset sets the item count,
 * takeFirstPage counts the pages and yields page one, and takeNextPage yields the rest. The next
 * page number is the only progress kept.
 */
#include "Classes/common/RowPaging.h"

#include <algorithm>
#include <cassert>

RowPaging::RowPaging(int cellsPerRow, int rowsPerPage)
    : m_cellsPerRow(cellsPerRow), m_rowsPerPage(rowsPerPage)
{
    assert(cellsPerRow > 0 && rowsPerPage > 0);
}

void RowPaging::reset(int itemCount)
{
    m_itemCount = std::max(0, itemCount);
    m_pageCount = 1;
    m_nextPage = 1;
    m_firstTaken = false;
}

bool RowPaging::takeFirstPage(PageRange& out)
{
    if (m_firstTaken)
        return false;
    m_firstTaken = true;
    const int perPage = cellsPerPage();
    // Rounds up: 19 items at 8 a page give (19 + 7) / 8 = 3 pages. An empty list gives 0, so no
    // page comes, the next page stays 1, and takeNextPage also refuses.
    m_pageCount = (m_itemCount + perPage - 1) / perPage;
    return takePage(out);
}

bool RowPaging::takeNextPage(PageRange& out)
{
    if (!m_firstTaken || m_nextPage == 1)
        return false;
    return takePage(out);
}

bool RowPaging::takePage(PageRange& out)
{
    if (m_nextPage > m_pageCount)
        return false;
    const int perPage = cellsPerPage();
    out.page = m_nextPage;
    out.first = (m_nextPage - 1) * perPage;
    // The last page holds the rest: page 3 of 19 items starts at 16 and counts min(8, 3) = 3, so
    // it is not full.
    out.count = std::min(perPage, m_itemCount - out.first);
    out.full = out.count == perPage;
    ++m_nextPage;
    return true;
}

int RowPaging::loadedCount() const
{
    return std::min(m_itemCount, (m_nextPage - 1) * cellsPerPage());
}

std::vector<PageRange> RowPaging::rowsOf(const PageRange& page) const
{
    std::vector<PageRange> rows;
    for (int first = page.first; first < page.first + page.count; first += m_cellsPerRow) {
        PageRange row;
        row.page = page.page;
        row.first = first;
        row.count = std::min(m_cellsPerRow, page.first + page.count - first);
        row.full = row.count == m_cellsPerRow;
        rows.push_back(row);
    }
    return rows;
}
