/*
 * Maps grade, style and job numbers onto image paths and text keys, giving an empty string for any
 * number outside its table.
 */
#include "Classes/common/ScreenTables.h"

#include "cscommon/table/UITextTableUtil.h"

#include <iterator>

std::string qualityFrameImage(int grade, int style)
{
    static const char* const kGrades[] = {"d", "c", "b", "a", "s"};
    if (grade < 0 || grade >= static_cast<int>(std::size(kGrades)) || (style != 1 && style != 2))
        return std::string();
    // Grade 3 in style 2 gives "gameui/icon/bottom_a_2.png".
    return std::string("gameui/icon/bottom_") + kGrades[grade] + "_" + std::to_string(style) + ".png";
}

std::string jobNameKey(int job)
{
    static const char* const kJobs[] = {"jian_bing", "qiang_bing",  "gong_bing",     "qi_bing",
                                        "an_sha_zhe", "mo_fa_shi", "kuang_zhan_shi"};
    if (job < 1 || job > static_cast<int>(std::size(kJobs)))
        return std::string();
    // Jobs count from 1, so job 1 takes the first key.
    return kJobs[job - 1];
}

std::string jobName(int job)
{
    const std::string key = jobNameKey(job);
    return key.empty() ? std::string() : UITextTableUtil::instance()->getText(key);
}
