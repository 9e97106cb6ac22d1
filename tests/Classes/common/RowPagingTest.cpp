// Lists load one page when opened and one more per bounce at their bottom; each page's cells go
// two to a row, the last row of the last page holding what is left.
#include "Classes/common/RowPaging.h"

#include <gtest/gtest.h>

namespace {

// Row sizes of every page the list gives: the first page, then bounces until nothing comes.
std::vector<std::vector<int>> pagesOf(RowPaging& paging)
{
    // Walks the list the way the screen does: takeFirstPage once, then takeNextPage until it
    // returns false, with rowsOf splitting each page into row counts.
    std::vector<std::vector<int>> pages;
    PageRange page;
    bool more = paging.takeFirstPage(page);
    while (more) {
        std::vector<int> rows;
        for (const PageRange& row : paging.rowsOf(page))
            rows.push_back(row.count);
        pages.push_back(rows);
        more = paging.takeNextPage(page);
    }
    return pages;
}

} // namespace

TEST(RowPagingTest, PagesAndRowsByListLength)
{
    struct Case {
        int items;
        int pageCount;
        std::vector<std::vector<int>> rowsPerPage;
    };
    // With the defaults of two cells a row and four rows a page, a page holds 8 cells. So 13 items
    // give pages of 8 and 5, and the 5 split into rows of 2, 2 and 1. 0 items give no page at all,
    // because takeFirstPage already returns false.
    const std::vector<Case> cases = {
        {0, 0, {}},
        {1, 1, {{1}}},
        {3, 1, {{2, 1}}},
        {8, 1, {{2, 2, 2, 2}}},
        {9, 2, {{2, 2, 2, 2}, {1}}},
        {13, 2, {{2, 2, 2, 2}, {2, 2, 1}}},
        {16, 2, {{2, 2, 2, 2}, {2, 2, 2, 2}}},
        {17, 3, {{2, 2, 2, 2}, {2, 2, 2, 2}, {1}}},
    };
    for (const Case& c : cases) {
        RowPaging paging;
        paging.reset(c.items);
        EXPECT_EQ(pagesOf(paging), c.rowsPerPage) << c.items << " items";
        EXPECT_EQ(paging.pageCount(), c.pageCount) << c.items << " items";
        EXPECT_EQ(paging.loadedCount(), c.items) << c.items << " items";
        PageRange none;
        // Once every page is out, both calls fail: the list has nothing left, and the first page
        // can be taken only once per reset.
        EXPECT_FALSE(paging.takeNextPage(none)) << "after the last page, " << c.items << " items";
        EXPECT_FALSE(paging.takeFirstPage(none)) << "first page twice, " << c.items << " items";
    }
}

TEST(RowPagingTest, PageRangesAndFullFlag)
{
    RowPaging paging;
    paging.reset(13);
    PageRange page;
    ASSERT_TRUE(paging.takeFirstPage(page));
    // Pages count from 1 and nextPage is one past the last page taken. full is set only on a page
    // holding all 8 cells, which the 5-cell second page does not.
    EXPECT_EQ(page.page, 1);
    EXPECT_EQ(page.first, 0);
    EXPECT_EQ(page.count, 8);
    EXPECT_TRUE(page.full);
    EXPECT_EQ(paging.nextPage(), 2);
    ASSERT_TRUE(paging.takeNextPage(page));
    EXPECT_EQ(page.page, 2);
    EXPECT_EQ(page.first, 8);
    EXPECT_EQ(page.count, 5);
    EXPECT_FALSE(page.full);
    EXPECT_EQ(paging.nextPage(), 3);
}

TEST(RowPagingTest, BounceBeforeTheFirstPageLoadsNothing)
{
    RowPaging paging;
    paging.reset(20);
    PageRange page;
    // A bounce before the opening page loads nothing and does not count as taking the first page.
    EXPECT_FALSE(paging.takeNextPage(page));
    EXPECT_FALSE(paging.firstPageTaken());
    EXPECT_EQ(paging.loadedCount(), 0);
    ASSERT_TRUE(paging.takeFirstPage(page));
    EXPECT_EQ(page.first, 0);

    // Starting over forgets the pages taken.
    paging.reset(3);
    // After reset(3), a bounce still fails until the new first page is taken, and that first page
    // holds all 3 items.
    EXPECT_FALSE(paging.takeNextPage(page));
    ASSERT_TRUE(paging.takeFirstPage(page));
    EXPECT_EQ(page.count, 3);
}

TEST(RowPagingTest, GroupsCellsOfOnePageIntoRows)
{
    const std::vector<char> cells = {'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i', 'j', 'k'};
    RowPaging paging;
    paging.reset(static_cast<int>(cells.size()));
    PageRange page;
    ASSERT_TRUE(paging.takeFirstPage(page));
    // With 11 cells, the first page takes a to h and the second i to k. groupRows reads from the
    // page's first index, 8, and makes rows of 2 and 1.
    ASSERT_TRUE(paging.takeNextPage(page));
    const std::vector<std::vector<char>> rows = paging.groupRows(cells, page);
    EXPECT_EQ(rows, (std::vector<std::vector<char>>{{'i', 'j'}, {'k'}}));

    // Other shapes: three to a row, two rows a page.
    RowPaging wide(3, 2);
    wide.reset(static_cast<int>(cells.size()));
    ASSERT_TRUE(wide.takeFirstPage(page));
    EXPECT_EQ(wide.groupRows(cells, page), (std::vector<std::vector<char>>{{'a', 'b', 'c'}, {'d', 'e', 'f'}}));
    ASSERT_TRUE(wide.takeNextPage(page));
    EXPECT_EQ(wide.groupRows(cells, page), (std::vector<std::vector<char>>{{'g', 'h', 'i'}, {'j', 'k'}}));
    // Six cells a page, so 11 cells make pages of 6 and 5.
    EXPECT_EQ(wide.pageCount(), 2);
}
