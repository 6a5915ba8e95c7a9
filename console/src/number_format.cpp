// The printed form of numbers: integers as they are, single-precision reals
// from their exact decimal value rounded to 7 significant digits, half up.
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "console/console.hpp"

namespace console {

namespace {

// A non-negative integer in base 10^9 limbs, least significant first; only
// as much arithmetic as the exact expansion of a float needs.
class Decimal {
 public:
  explicit Decimal(std::uint32_t value) : limbs_{value % base, value / base} { trim(); }

  void multiply(std::uint32_t factor) {
    std::uint64_t carry = 0;
    for (auto& limb : limbs_) {
      const std::uint64_t product = static_cast<std::uint64_t>(limb) * factor + carry;
      limb = static_cast<std::uint32_t>(product % base);
      carry = product / base;
    }
    while (carry) {
      limbs_.push_back(static_cast<std::uint32_t>(carry % base));
      carry /= base;
    }
  }

  std::string digits() const {
    std::string out = std::to_string(limbs_.back());
    for (auto it = limbs_.rbegin() + 1; it != limbs_.rend(); ++it) {
      const std::string part = std::to_string(*it);
      out += std::string(9 - part.size(), '0') + part;
    }
    return out;
  }

 private:
  static constexpr std::uint32_t base = 1'000'000'000;
  void trim() {
    while (limbs_.size() > 1 && limbs_.back() == 0) limbs_.pop_back();
  }
  std::vector<std::uint32_t> limbs_;
};

constexpr int significantDigits = 7;

std::string exponentText(int power) {
  std::string text = power < 0 ? "-" : "+";
  const std::string magnitude = std::to_string(power < 0 ? -power : power);
  if (magnitude.size() < 2) text += '0';
  return text + magnitude;
}

}  // namespace

std::string Console::formatNumber(int value) {
  if (value < 0) return "-" + std::to_string(-static_cast<long long>(value));
  return " " + std::to_string(value);
}

std::string Console::formatNumber(float value) {
  const std::string sign = std::signbit(value) && value != 0.0f ? "-" : " ";
  // The number format has no infinity and no NaN: they read as the largest single.
  const float magnitude = std::isfinite(value) ? std::fabs(value) : FLT_MAX;
  if (magnitude == 0.0f) return " 0";

  // magnitude = mantissa x 2^binaryExponent exactly, with a 24-bit mantissa.
  int exponent = 0;
  const float fraction = std::frexp(magnitude, &exponent);
  const auto mantissa = static_cast<std::uint32_t>(std::ldexp(fraction, 24));
  const int binaryExponent = exponent - 24;
  Decimal exact(mantissa);
  int power = 0;  // value = digits x 10^power
  if (binaryExponent >= 0) {
    for (int i = 0; i < binaryExponent; ++i) exact.multiply(2);
  } else {
    for (int i = 0; i < -binaryExponent; ++i) exact.multiply(5);
    power = binaryExponent;
  }
  std::string digits = exact.digits();

  if (static_cast<int>(digits.size()) > significantDigits) {
    const bool up = digits[significantDigits] >= '5';
    power += static_cast<int>(digits.size()) - significantDigits;
    digits.resize(significantDigits);
    if (up) {
      int i = significantDigits - 1;
      while (i >= 0 && digits[i] == '9') digits[i--] = '0';
      if (i >= 0) {
        ++digits[i];
      } else {
        digits = "1" + digits.substr(0, significantDigits - 1);
        ++power;
      }
    }
  }
  while (digits.size() > 1 && digits.back() == '0') {
    digits.pop_back();
    ++power;
  }

  const int count = static_cast<int>(digits.size());
  const int beforePoint = count + power;
  if (power < -7 || power > 7 || beforePoint > 7) {
    std::string text = sign + digits.substr(0, 1);
    if (count > 1) text += "." + digits.substr(1);
    return text + "E" + exponentText(beforePoint - 1);
  }
  if (beforePoint <= 0) return sign + "." + std::string(-beforePoint, '0') + digits;
  if (count <= beforePoint) return sign + digits + std::string(beforePoint - count, '0');
  return sign + digits.substr(0, beforePoint) + "." + digits.substr(beforePoint);
}

}  // namespace console
