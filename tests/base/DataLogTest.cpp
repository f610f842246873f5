/*
 * Reports the same file and reason pairs more than once while a LogCapture listens, then checks
 * the captured lines: one warning for each distinct pair, in the order of first report.
 */
#include "base/DataLog.h"
#include "support/LogCapture.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(DataLog, NamesTheFileAndReasonOncePerPair)
{
    LogCapture log;
    LogBadData("data/xml/room.xml", "no root element");
    LogBadData("data/xml/room.xml", "no root element");
    LogBadData("data/xml/room.xml", "line 3: bad attribute");
    LogBadData("data/xml/hall.xml", "no root element");
    LogBadData("data/xml/hall.xml", "no root element");

    // Five reports leave three lines: the second and fifth repeat a pair, while a known reason for
    // hall.xml, or a new one for room.xml, counts afresh.
    ASSERT_EQ(log.mLines.size(), 3u);
    EXPECT_EQ(log.mLines[0].message, "data/xml/room.xml: no root element");
    EXPECT_EQ(log.mLines[1].message, "data/xml/room.xml: line 3: bad attribute");
    EXPECT_EQ(log.mLines[2].message, "data/xml/hall.xml: no root element");
    for (const LoggedLine& line : log.mLines) {
        EXPECT_EQ(line.category, SDL_LOG_CATEGORY_APPLICATION);
        EXPECT_EQ(line.priority, SDL_LOG_PRIORITY_WARN);
    }
    // Shown by default: SDL prints the application category from INFO up.
    EXPECT_LE(SDL_LogGetPriority(SDL_LOG_CATEGORY_APPLICATION), SDL_LOG_PRIORITY_WARN);
}
