/*
 * Keeps a broken-down local date and time, and does its arithmetic by carrying days over month and
 * year ends. The setter and both day-moving methods finish in updateDerived, which recomputes the
 * day of the year and the weekday from year, month and day. Comparison and formatting read those
 * derived fields directly, so code that writes the public date fields itself leaves them stale.
 */
#include "services/values/date.h"

#include <cstdio>

namespace {

const char* const kMonthAbbreviations[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                           "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
const char* const kMonthNames[] = {"January", "February", "March",     "April",   "May",      "June",
                                   "July",    "August",   "September", "October", "November", "December"};
const char* const kWeekdayAbbreviations[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
const char* const kWeekdayNames[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
const int kDaysPerMonth[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

bool isLeapCalendarYear(int year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

// The month must be 1 to 12, since it indexes the table unchecked.
int monthLength(int month, int calendarYear)
{
    return month == 2 && isLeapCalendarYear(calendarYear) ? 29 : kDaysPerMonth[month - 1];
}

// Leap years among the first n years of the era.
int leapYearsBefore(int n) { return n / 4 - n / 100 + n / 400; }

std::string number(const char* format, int value)
{
    char text[16];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

void replaceEvery(std::string& text, const char* directive, const std::string& replacement)
{
    // The search restarts at the front after each replacement, so a
    // replacement that itself forms the directive is replaced again.
    for (std::string::size_type at = text.find(directive); at != std::string::npos; at = text.find(directive))
        text.replace(at, 2, replacement);
}

}  // namespace

kyDate::kyDate(int year, int month, int day) { set(year, month, day, 0, 0, 0); }

void kyDate::set(int year, int month, int day, int hour, int minute, int second)
{
    // The field counts from 1900 as std::tm does, so 2024 is held as 124.
    this->year = year - 1900;
    this->month = month;
    this->day = day;
    this->hour = hour;
    this->minute = minute;
    this->second = second;
    updateDerived();
}

kyDate kyDate::now()
{
    const std::time_t seconds = std::time(nullptr);
    std::tm local{};
    localtime_r(&seconds, &local);
    return fromTm(local);
}

kyDate kyDate::fromTm(const std::tm& time)
{
    // The derived fields are taken from the tm, not recomputed. Its month and day of the year
    // count from 0 and get one added; its year already counts from 1900.
    kyDate date;
    date.second = time.tm_sec;
    date.minute = time.tm_min;
    date.hour = time.tm_hour;
    date.day = time.tm_mday;
    date.month = time.tm_mon + 1;
    date.year = time.tm_year;
    date.weekday = time.tm_wday;
    date.yearDay = time.tm_yday + 1;
    return date;
}

bool kyDate::operator<(const kyDate& other) const
{
    if (year != other.year)
        return year < other.year;
    // Within one year the day of the year stands for both month and day, so the order depends on
    // yearDay being current.
    if (yearDay != other.yearDay)
        return yearDay < other.yearDay;
    if (hour != other.hour)
        return hour < other.hour;
    if (minute != other.minute)
        return minute < other.minute;
    return second < other.second;
}

bool kyDate::operator<=(const kyDate& other) const { return !(other < *this); }

bool kyDate::operator==(const kyDate& other) const
{
    return year == other.year && month == other.month && day == other.day && hour == other.hour &&
           minute == other.minute && second == other.second;
}

void kyDate::addDays(int days)
{
    if (days < 0) {
        subtractDays(-days);
        return;
    }
    // The day may run far past the month's end here, and the loop then takes off one month at a
    // time. 31 January 2024 plus 400 starts as day 431 and ends as 6 March 2025.
    day += days;
    while (day > daysInMonth()) {
        // The current month's length has to come off before the month moves on.
        day -= daysInMonth();
        if (++month > 12) {
            month = 1;
            ++year;
        }
    }
    updateDerived();
}

void kyDate::subtractDays(int days)
{
    if (days < 0) {
        addDays(-days);
        return;
    }
    day -= days;
    while (day <= 0) {
        // Steps back first, because the length to add is that of the month being entered: 1 March
        // 2024 minus 1 gives day 0, then February with 0 + 29 = 29.
        if (--month < 1) {
            month = 12;
            --year;
        }
        day += daysInMonth();
    }
    updateDerived();
}

std::string kyDate::format(const std::string& pattern) const
{
    std::string text = pattern;
    // No replacement text contains a percent sign, so each replacement uses one up and the
    // repeated search comes to an end.
    replaceEvery(text, "%y", number("%02d", calendarYear() % 100));
    replaceEvery(text, "%Y", number("%4d", calendarYear()));
    replaceEvery(text, "%m", number("%d", month));
    replaceEvery(text, "%M", number("%02d", month));
    replaceEvery(text, "%d", number("%d", day));
    replaceEvery(text, "%D", number("%02d", day));
    replaceEvery(text, "%j", number("%d", yearDay));
    replaceEvery(text, "%J", number("%03d", yearDay));
    replaceEvery(text, "%x", kMonthAbbreviations[month - 1]);
    replaceEvery(text, "%X", kMonthNames[month - 1]);
    replaceEvery(text, "%w", kWeekdayAbbreviations[weekday]);
    replaceEvery(text, "%W", kWeekdayNames[weekday]);
    replaceEvery(text, "%H", number("%02d", hour));
    replaceEvery(text, "%N", number("%02d", minute));
    replaceEvery(text, "%S", number("%02d", second));
    return text;
}

bool kyDate::isLeapYear() const { return isLeapCalendarYear(calendarYear()); }

int kyDate::daysInMonth() const { return monthLength(month, calendarYear()); }

int kyDate::dayOfYear() const
{
    // Only full earlier months are added, so a leap day counts from March on: 1 March 2024 is 1 +
    // 31 + 29 = 61.
    int total = day;
    for (int earlier = 1; earlier < month; ++earlier)
        total += monthLength(earlier, calendarYear());
    return total;
}

void kyDate::updateDerived()
{
    // Must come first, as the day number below is built on it.
    yearDay = dayOfYear();
    // Leap days are counted up to the year before; this year's own is already in yearDay. For 1
    // January 1900 that is 1 + 460 + 0 + 2414559 = 2415020, and 2415022 % 7 = 1, Monday with
    // Sunday as 0.
    const int y = calendarYear();
    // Day number 2415020 is 1 January 1900, a Monday.
    const long dayNumber = yearDay + leapYearsBefore(y - 1) + long(y - 1900) * 365 + 2414559;
    weekday = int((dayNumber + 2) % 7);
}
