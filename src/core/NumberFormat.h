// Amounts as the HUD shows them: "150", "12.5"; shortest text that reads back, "." always.
#pragma once

#include <charconv>
#include <cmath>
#include <string>

// Digits only for a whole amount, otherwise the shortest plain decimal that reads back as the same
// float. Never an exponent, a thousands separator or the machine's locale.
inline std::string FormatAmount(float amount) {
    if (std::isnan(amount)) return "NaN";
    if (std::isinf(amount)) return amount > 0 ? "Infinity" : "-Infinity";
    if (amount == 0.0f) return "0";  // -0 as well
    char buffer[64];
    auto [end, ec] =
        std::to_chars(buffer, buffer + sizeof buffer, amount, std::chars_format::fixed);
    if (ec != std::errc()) return "0";
    return std::string(buffer, end);
}
