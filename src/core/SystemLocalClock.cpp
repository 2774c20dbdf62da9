// Reads the system clock and the C library's time-zone rules.
#include "core/SystemLocalClock.h"

#include <chrono>
#include <ctime>

std::int64_t SystemLocalClock::Now() {
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

int SystemLocalClock::UtcOffset(std::int64_t instant) {
    const std::time_t t = static_cast<std::time_t>(instant);
    std::tm local{};
    if (!localtime_r(&t, &local)) return 0;
    return static_cast<int>(local.tm_gmtoff);
}
