/*
 * Gives the save timestamp as days since 30 December 1899, with the time of day as a fraction. A
 * system-clock moment is split into local calendar fields, and a civil-date count then turns these
 * into days. A clock held in a function-local static, once installed, replaces the real one.
 */
#include "game/save/save_clock.h"

#include <chrono>
#include <ctime>

namespace {

std::function<double()>& Clock() {
    static std::function<double()> clock;
    return clock;
}

// Days from the civil date to 1970-01-01 (proleptic Gregorian).
int64_t DaysFromCivil(int64_t y, int64_t m, int64_t d) {
    // Counts from March so the leap day falls at the end of the year, which is why January and
    // February belong to the year before.
    y -= m <= 2;
    // Floor division keeps years before 0 in the right era; 1970-01-01 gives era 4, doe 135080 and
    // 0 in the end.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

double RealNow() { return LocalDaysOf(std::chrono::system_clock::now()); }

}  // namespace

double DaysSince1899(int year, int month, int day, int hour, int minute, int second, int millisecond) {
    // 1899-12-30 is 25569 days before 1970-01-01.
    int64_t days = DaysFromCivil(year, month, day) + 25569;
    // 12:00 adds 43,200,000 / 86,400,000 = 0.5, so 1970-01-01 at noon gives 25569.5.
    return double(days) + ((hour * 3600 + minute * 60 + second) * 1000 + millisecond) / 86'400'000.0;
}

double LocalDaysOf(std::chrono::system_clock::time_point when) {
    // Milliseconds are kept: two saves within one second still come out in
    // the order they were made.
    const auto sinceEpoch = std::chrono::duration_cast<std::chrono::milliseconds>(when.time_since_epoch());
    // Flooring keeps the millisecond within 0 to 999 even for moments before 1970.
    auto seconds = std::chrono::floor<std::chrono::seconds>(sinceEpoch);
    const int millisecond = int((sinceEpoch - seconds).count());
    std::time_t t = std::time_t(seconds.count());
    std::tm local{};
    localtime_r(&t, &local);
    return DaysSince1899(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                         local.tm_sec, millisecond);
}

double SaveClockNow() { return Clock() ? Clock()() : RealNow(); }

void SetSaveClock(std::function<double()> clock) { Clock() = std::move(clock); }
