#include "core/IntegerExtensions.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace Brindlecap::BCHelpers::Extensions {

namespace {

// A non-negative float in the custom formats "0", "0.#" and "0.##": the value
// is first taken to 7 significant digits, as the platform formats a float,
// then rounded half away from zero to at most maxDecimals, trailing zeros dropped.
std::string FormatMinimal(float value, int maxDecimals) {
    char digits[32];
    std::snprintf(digits, sizeof digits, "%.6e", static_cast<double>(value)); // d.dddddde±XX
    int64_t mantissa = digits[0] - '0';
    for (int i = 2; i < 8; ++i)
        mantissa = mantissa * 10 + (digits[i] - '0');
    const int exponent = std::atoi(digits + 9);
    // value ~ mantissa * 10^(exponent - 6); scale it to units of 10^-maxDecimals.
    int shift = exponent - 6 + maxDecimals;
    int64_t units = mantissa;
    for (; shift > 0; --shift)
        units *= 10;
    if (shift < 0) {
        int64_t divisor = 1;
        for (; shift < 0 && divisor <= mantissa; ++shift)
            divisor *= 10;
        units = shift < 0 ? 0 : (mantissa + divisor / 2) / divisor;
    }
    int64_t scale = 1;
    for (int i = 0; i < maxDecimals; ++i)
        scale *= 10;
    std::string text = std::to_string(units / scale);
    int64_t fraction = units % scale;
    int decimals = maxDecimals;
    while (decimals > 0 && fraction % 10 == 0) {
        fraction /= 10;
        --decimals;
    }
    if (decimals > 0) {
        std::string tail = std::to_string(fraction);
        text += '.' + std::string(static_cast<std::size_t>(decimals) - tail.size(), '0') + tail;
    }
    return text;
}

} // namespace

std::string IntegerExtensions::ToMinimalString(int self) {
    if (self < 1000 || self > 999999999)
        return std::to_string(self);
    if (self < 10000)
        return FormatMinimal(static_cast<float>(self) / 1000, 2) + "k";
    if (self < 100000)
        return FormatMinimal(static_cast<float>(self) / 1000, 1) + "k";
    if (self < 1000000)
        return FormatMinimal(static_cast<float>(self) / 1000, 0) + "k";
    return FormatMinimal(static_cast<float>(self) / 1000000, 0) + "m";
}

} // namespace Brindlecap::BCHelpers::Extensions
