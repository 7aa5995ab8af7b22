/*
 * Checks date stepping, weekdays, ordering, formatting and conversion from std::tm against fixed
 * expected values. Tables drive the stepping tests, and each row builds a date, moves it and
 * compares it with a freshly built target.
 */
#include "services/values/date.h"

#include <gtest/gtest.h>

namespace {

// A start date, a signed day count and the date it must lead to.
struct DayStep {
    int year, month, day, days;
    int toYear, toMonth, toDay;
};

TEST(DateArithmetic, StepsAcrossMonthsYearsAndLeapDays)
{
    // Covers the century rule, where 2000 has a 29 February and 2100 has not, as well as year ends
    // in both directions, a move of over a year and a zero step.
    const DayStep steps[] = {
        {2024, 2, 28, 1, 2024, 2, 29}, {2023, 2, 28, 1, 2023, 3, 1},   {2000, 2, 28, 1, 2000, 2, 29},
        {2100, 2, 28, 1, 2100, 3, 1},  {2023, 12, 31, 1, 2024, 1, 1},  {2024, 1, 1, -1, 2023, 12, 31},
        {2024, 3, 1, -1, 2024, 2, 29}, {2024, 1, 31, 400, 2025, 3, 6}, {2024, 1, 1, 0, 2024, 1, 1},
    };
    for (const DayStep& s : steps) {
        kyDate date(s.year, s.month, s.day);
        date.addDays(s.days);
        EXPECT_EQ(kyDate(s.toYear, s.toMonth, s.toDay), date)
            << s.year << "-" << s.month << "-" << s.day << " " << s.days;
        // Checked separately because equality ignores yearDay.
        EXPECT_EQ(kyDate(s.toYear, s.toMonth, s.toDay).dayOfYear(), date.yearDay);

        // Goes back from the target; rows with a negative count make each method hand over to the
        // other.
        kyDate back(s.toYear, s.toMonth, s.toDay);
        back.subtractDays(s.days);
        EXPECT_EQ(kyDate(s.year, s.month, s.day), back);
    }
}

TEST(DateArithmetic, AddingMinusOneIsSubtractingOne)
{
    kyDate added(2024, 3, 1), subtracted(2024, 3, 1);
    added.addDays(-1);
    subtracted.subtractDays(1);
    EXPECT_EQ(subtracted, added);
    EXPECT_EQ(29, added.day);
    EXPECT_EQ(4, added.weekday);  // Thursday
}

TEST(DateWeekday, KnownDays)
{
    // Weekdays count from Sunday as 0, so 1 is Monday and 5 is Friday.
    EXPECT_EQ(1, kyDate(1900, 1, 1).weekday);
    EXPECT_EQ(1, kyDate(2024, 1, 1).weekday);
    EXPECT_EQ(5, kyDate(2024, 3, 1).weekday);
    EXPECT_EQ(0, kyDate(2024, 3, 3).weekday);
}

// Adds the expected weekday and day of the year of the start date to the step data.
struct ReferenceRow {
    int year, month, day, weekday, yearDay, days, toYear, toMonth, toDay;
};

TEST(DateReference, AgreesWithPythonDatetime)
{
    // The included file supplies the initializers for the rows.
    const ReferenceRow rows[] = {
#include "date_reference.inc"
    };
    for (const ReferenceRow& r : rows) {
        kyDate date(r.year, r.month, r.day);
        // A failed ASSERT ends the test at the first bad row, and the streamed date tells which
        // row it was.
        ASSERT_EQ(r.weekday, date.weekday) << r.year << "-" << r.month << "-" << r.day;
        ASSERT_EQ(r.yearDay, date.yearDay) << r.year << "-" << r.month << "-" << r.day;
        kyDate moved = date;
        moved.addDays(r.days);
        ASSERT_EQ(kyDate(r.toYear, r.toMonth, r.toDay), moved) << r.year << "-" << r.month << "-" << r.day;
        ASSERT_EQ(kyDate(r.toYear, r.toMonth, r.toDay).weekday, moved.weekday);
    }
}

TEST(DateCompare, OrdersByDayOfYearAndTime)
{
    kyDate early, late;
    // The two times differ by one second, so the comparison has to reach its last field.
    early.set(2024, 3, 5, 7, 8, 9);
    late.set(2024, 3, 5, 7, 8, 10);
    EXPECT_TRUE(early < late);
    EXPECT_TRUE(early <= late && early != late);
    EXPECT_TRUE(late > early && late >= early);
    EXPECT_FALSE(late <= early);
    EXPECT_TRUE(early <= early && early >= early && !(early < early));
    // Day 365 against day 1: this holds only if the year is compared first.
    EXPECT_TRUE(kyDate(2023, 12, 31) < kyDate(2024, 1, 1));
}

TEST(DateFormat, Directives)
{
    kyDate date;
    date.set(2024, 3, 5, 7, 8, 9);
    EXPECT_EQ("2024-03-05:07:08:09", date.format("%Y-%M-%D:%H:%N:%S"));
    EXPECT_EQ("Mar 5, 2024", date.format("%x %d, %Y"));
    // 5 March 2024 is day 31 + 29 + 5 = 65, printed plain and padded to three digits.
    EXPECT_EQ("24 3 65 065 March Tue Tuesday", date.format("%y %m %j %J %X %w %W"));
    // Unknown sequences stay, and a doubled percent sign is not reduced to one.
    EXPECT_EQ("%q %% 100%", date.format("%q %% 100%"));
    kyDate early(1905, 1, 2);
    EXPECT_EQ("05 002", early.format("%y %J"));
}

TEST(DateNow, MatchesTheBrokenDownLocalTime)
{
    // A fixed tm keeps the test independent of the clock. Year 124 is 2024, month 2 is March, and
    // day 62 counted from 0 becomes 63.
    std::tm sunday{};
    sunday.tm_year = 124;
    sunday.tm_mon = 2;
    sunday.tm_mday = 3;
    sunday.tm_wday = 0;
    sunday.tm_yday = 62;
    const kyDate date = kyDate::fromTm(sunday);
    EXPECT_EQ(kyDate(2024, 3, 3), date);
    EXPECT_EQ(0, date.weekday);
    EXPECT_EQ(63, date.yearDay);
}

}  // namespace
