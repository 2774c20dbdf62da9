// The one text form of a stored local date and time: "2026-12-24 03:05:09 +01:00", local time
// with its offset from UTC. Digits and separators only, so it reads the same whatever the
// machine's locale, and the offset makes it read back to the very second even across a
// daylight-saving change or a move to another time zone.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace LocalTimeText {

// `instant` (seconds since the Unix epoch) as local time `utcOffset` seconds from UTC.
std::string Format(std::int64_t instant, int utcOffset);
// The instant a text of that form names; none for anything else (a wrong field, a day that
// does not exist, trailing text).
std::optional<std::int64_t> Parse(std::string_view text);

}  // namespace LocalTimeText
