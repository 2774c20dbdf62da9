// Calendar arithmetic of the stored time text, free of the C library's locale and time zone.
#include "core/LocalTimeText.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>

namespace {

// Days from 1970-01-01 to the given proleptic Gregorian date (H. Hinnant's algorithm).
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
    // January and February count as the last months of the year before, which puts the leap day at
    // the very end of the shifted year: 2026-01-15 is worked out in year 2025.
    y -= m <= 2;
    // Integer division rounds toward zero, so negative years are moved down first: year -1 gives
    // era -1 and yoe 399, never a negative yoe.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // Days since 1 March. April is shifted month 1, so (153 * 1 + 2) / 5 gives the 31 days of
    // March.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 146097 is the days in 400 years, and 719468 the days from 0000-03-01 to 1970-01-01, which
    // therefore comes out as 0.
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

struct Civil {
    std::int64_t y;
    unsigned m, d;
};

// The inverse of DaysFromCivil, with the same 400-year eras and years that begin in March.
Civil CivilFromDays(std::int64_t z) {
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // Takes the leap days out before dividing by 365. On the last day of an era, 146096 - 100 + 4
    // - 1 = 145999, which still gives year 399 and not 400.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t y = static_cast<std::int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    // January and February go back to the calendar year that follows the shifted one.
    return {y + (m <= 2), m, d};
}

bool IsLeap(std::int64_t y) {
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

// `m` must be 1 to 12, as it indexes the table unchecked.
unsigned DaysInMonth(std::int64_t y, unsigned m) {
    static constexpr unsigned kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && IsLeap(y) ? 29 : kDays[m - 1];
}

// Rounds down where plain division rounds toward zero: second -1 belongs to day -1, not day 0.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

// Exactly `width` decimal digits at `pos`, advancing it.
bool Digits(std::string_view s, std::size_t& pos, std::size_t width, int& out) {
    if (pos + width > s.size()) return false;
    for (std::size_t i = 0; i < width; ++i)
        if (s[pos + i] < '0' || s[pos + i] > '9') return false;
    // The loop above has let through digits only, so from_chars, which would accept a minus sign,
    // cannot read one here. A failed check leaves `pos` and `out` untouched.
    std::from_chars(s.data() + pos, s.data() + pos + width, out);
    pos += width;
    return true;
}

bool Char(std::string_view s, std::size_t& pos, char c) {
    if (pos >= s.size() || s[pos] != c) return false;
    ++pos;
    return true;
}

}  // namespace

namespace LocalTimeText {

// Instant 0 at offset -3600 is local second -3600: day -1 with 82800 seconds left, written
// "1969-12-31 23:00:00 -01:00".
std::string Format(std::int64_t instant, int utcOffset) {
    const std::int64_t local = instant + utcOffset;
    const std::int64_t days = FloorDiv(local, 86400);
    const std::int64_t secs = local - days * 86400;
    const Civil c = CivilFromDays(days);
    // The sign is printed on its own, so hours and minutes are split from the absolute value:
    // -5400 becomes "-01:30".
    const int off = std::abs(utcOffset);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%04lld-%02u-%02u %02d:%02d:%02d %c%02d:%02d",
                  static_cast<long long>(c.y), c.m, c.d, static_cast<int>(secs / 3600),
                  static_cast<int>(secs / 60 % 60), static_cast<int>(secs % 60),
                  utcOffset < 0 ? '-' : '+', off / 3600, off / 60 % 60);
    return buf;
}

std::optional<std::int64_t> Parse(std::string_view s) {
    std::size_t p = 0;
    // Zeroed although every path that reads them has parsed them: GCC -O3 cannot see that.
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, se = 0, oh = 0, om = 0;
    if (!Digits(s, p, 4, y) || !Char(s, p, '-') || !Digits(s, p, 2, mo) || !Char(s, p, '-') ||
        !Digits(s, p, 2, d) || !Char(s, p, ' ') || !Digits(s, p, 2, h) || !Char(s, p, ':') ||
        !Digits(s, p, 2, mi) || !Char(s, p, ':') || !Digits(s, p, 2, se) || !Char(s, p, ' '))
        return std::nullopt;
    if (p >= s.size() || (s[p] != '+' && s[p] != '-')) return std::nullopt;
    const int sign = s[p++] == '-' ? -1 : 1;
    if (!Digits(s, p, 2, oh) || !Char(s, p, ':') || !Digits(s, p, 2, om) || p != s.size())
        return std::nullopt;
    // The month is tested before DaysInMonth is called, and the short circuit keeps a bad month
    // out of its table.
    if (mo < 1 || mo > 12 || d < 1 || static_cast<unsigned>(d) > DaysInMonth(y, mo) || h > 23 ||
        mi > 59 || se > 59 || oh > 18 || om > 59)
        return std::nullopt;
    const std::int64_t local =
        DaysFromCivil(y, static_cast<unsigned>(mo), static_cast<unsigned>(d)) * 86400 + h * 3600 +
        mi * 60 + se;
    // The offset is local minus UTC, so it is subtracted: 03:05:09 +01:00 is 02:05:09 UTC.
    return local - sign * (oh * 3600 + om * 60);
}

}  // namespace LocalTimeText
