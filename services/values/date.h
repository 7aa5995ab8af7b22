#pragma once
// kyDate: a calendar date and time of day in local time. Weekday and day of
// the year are derived from the date and recomputed by every change.
#include <ctime>
#include <string>

class kyDate {
public:
    kyDate() = default;
    // That day at 00:00:00.
    kyDate(int year, int month, int day);

    void set(int year, int month, int day, int hour, int minute, int second);
    static kyDate now();
    static kyDate fromTm(const std::tm& time);

    // Ordered by year, day of the year, hour, minute and second.
    bool operator<(const kyDate& other) const;
    bool operator<=(const kyDate& other) const;
    bool operator>(const kyDate& other) const { return !(*this <= other); }
    bool operator>=(const kyDate& other) const { return !(*this < other); }
    bool operator==(const kyDate& other) const;
    bool operator!=(const kyDate& other) const { return !(*this == other); }

    // Whole days across months and years; a negative count moves the other way.
    void addDays(int days);
    void subtractDays(int days);

    // The pattern with each directive (%y %Y %m %M %d %D %j %J %x %X %w %W
    // %H %N %S) replaced; other "%" sequences stay as they are.
    std::string format(const std::string& pattern) const;

    bool isLeapYear() const;
    int daysInMonth() const;
    int dayOfYear() const;

    int calendarYear() const { return year + 1900; }

    int second = 0;
    int minute = 0;
    int hour = 0;
    int day = 1;
    int month = 1;
    int year = 0;  // calendar year minus 1900
    int weekday = 1;
    int yearDay = 1;

private:
    void updateDerived();
};
