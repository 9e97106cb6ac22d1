#pragma once
// Presentation tables shared by many screens: the quality frame of a hero or an item by its
// grade, and the name of a hero's job.
#include <string>

// The frame image of grade 0 (d) to 4 (s) in frame style 1 or 2; empty for any other grade or
// style (values come from the tables, so no picture rather than a wrong one).
std::string qualityFrameImage(int grade, int style);
// The uitext key of job 1 to 7; empty for any other job.
std::string jobNameKey(int job);
// The text of that key.
std::string jobName(int job);
