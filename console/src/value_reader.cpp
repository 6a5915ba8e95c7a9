// The number reader keeps a decimal number as its exact digits so that
// rounding to an integer sees the true half; "!" and "#" marks turn it into a
// binary real first, as the number then is one.
#include "value_reader.hpp"

#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>

namespace console {

namespace {

// value = (negative ? -1 : 1) x digits x 10^exponent; digits has no leading or trailing zeros.
struct Decimal {
  bool negative = false;
  std::string digits;
  long exponent = 0;
};

struct Number {
  Decimal exact;
  std::optional<double> binary;  // set by a "!" or "#" mark
};

constexpr long exponentLimit = 100'000;  // far past every range; keeps the sums small

Decimal trimmed(Decimal d) {
  const std::size_t first = d.digits.find_first_not_of('0');
  if (first == std::string::npos) return Decimal{};
  d.digits.erase(0, first);
  const std::size_t last = d.digits.find_last_not_of('0');
  d.exponent += static_cast<long>(d.digits.size() - 1 - last);
  d.digits.resize(last + 1);
  return d;
}

// Rounded to a whole number, halves to the even neighbour; nothing when it lies outside low..high.
std::optional<long long> wholeNumber(const Decimal& d, long long low, long long high) {
  if (d.digits.empty()) return 0;
  const long size = static_cast<long>(d.digits.size());
  const long wholeLength = size + d.exponent;
  if (wholeLength > 15) return std::nullopt;
  long long whole = 0;
  for (long i = 0; i < wholeLength; ++i) whole = whole * 10 + (i < size ? d.digits[i] - '0' : 0);
  if (wholeLength < size) {
    // The fraction's digits, with the zeros between the point and the digits.
    const long fractionStart = std::max(wholeLength, 0L);
    const char first = wholeLength < 0 ? '0' : d.digits[fractionStart];
    const bool moreAfterFirst = wholeLength < 0 ? true : fractionStart + 1 < size;
    if (first > '5' || (first == '5' && (moreAfterFirst || whole % 2 == 1))) ++whole;
  }
  if (d.negative) whole = -whole;
  if (whole < low || whole > high) return std::nullopt;
  return whole;
}

template <typename Real>
Real realOf(const Decimal& d) {
  const std::string text =
      (d.negative ? "-" : "") + (d.digits.empty() ? std::string("0") : d.digits) + "e" + std::to_string(d.exponent);
  if constexpr (sizeof(Real) == sizeof(float)) {
    return std::strtof(text.c_str(), nullptr);
  } else {
    return std::strtod(text.c_str(), nullptr);
  }
}

Decimal decimalOf(long long value) {
  Decimal d;
  d.negative = value < 0;
  d.digits = std::to_string(value < 0 ? -value : value);
  return trimmed(d);
}

class Reader {
 public:
  explicit Reader(std::string_view text) : text_(text) {}

  bool atEnd() const { return pos_ >= text_.size(); }
  char peek() const { return atEnd() ? '\0' : text_[pos_]; }
  void skip() { ++pos_; }
  void skipSpaces() {
    while (peek() == ' ') skip();
  }
  // After a value: spaces, then the comma before the next value (taken) or the end.
  bool endsValue(bool last) {
    skipSpaces();
    if (last) return atEnd();
    if (peek() != ',') return false;
    skip();
    return true;
  }
  bool take(char upper) {
    if (peek() != upper && peek() != upper - 'A' + 'a') return false;
    skip();
    return true;
  }

  ReadFailure number(Number& number) {
    skipSpaces();
    if (peek() == '&') {
      skip();
      number.exact = basedNumber();
    } else {
      number.exact = decimalNumber();
    }
    skipSpaces();
    return typeMark(number);
  }

  void text(std::string& out) {
    skipSpaces();
    if (peek() == '"') {
      skip();
      const std::size_t close = text_.find('"', pos_);
      out = std::string(text_.substr(pos_, close == std::string_view::npos ? close : close - pos_));
      pos_ = close == std::string_view::npos ? text_.size() : close + 1;
      skipSpaces();
      return;
    }
    const std::size_t comma = std::min(text_.find(',', pos_), text_.size());
    out = std::string(text_.substr(pos_, comma - pos_));
    while (!out.empty() && out.back() == ' ') out.pop_back();
    pos_ = comma;
  }

 private:
  // After "&": "H" and hexadecimal digits, "O" and octal digits, or octal digits.
  Decimal basedNumber() {
    int base = 8;
    if (take('H')) {
      base = 16;
    } else {
      take('O');
    }
    long long value = 0;
    for (;;) {
      const char c = peek();
      int digit = -1;
      if (c >= '0' && c <= '9') digit = c - '0';
      if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
      if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
      if (digit < 0 || digit >= base) break;
      skip();
      value = std::min(value * base + digit, 1LL << 40);  // past every range, without overflow
    }
    return decimalOf(value);
  }

  // Sign, digits with one point, an E or D exponent; spaces inside are ignored.
  Decimal decimalNumber() {
    Decimal d;
    if (peek() == '+' || peek() == '-') {
      d.negative = peek() == '-';
      skip();
    }
    bool point = false;
    for (;; skip()) {
      const char c = peek();
      if (c == ' ') continue;
      if (c >= '0' && c <= '9') {
        d.digits += c;
        if (point) --d.exponent;
      } else if (c == '.' && !point) {
        point = true;
      } else {
        break;
      }
    }
    if (!d.digits.empty() && (take('E') || take('D'))) {
      skipSpaces();
      bool negative = false;
      if (peek() == '+' || peek() == '-') {
        negative = peek() == '-';
        skip();
      }
      long exponent = 0;
      for (;; skip()) {
        const char c = peek();
        if (c == ' ') continue;
        if (c < '0' || c > '9') break;
        exponent = std::min(exponent * 10 + (c - '0'), exponentLimit);
      }
      d.exponent += negative ? -exponent : exponent;
    }
    return trimmed(d);
  }

  ReadFailure typeMark(Number& number) {
    switch (peek()) {
      case '%':
      case '&': {
        const bool shortInteger = peek() == '%';
        skip();
        const std::optional<long long> whole = shortInteger ? wholeNumber(number.exact, -32768, 32767)
                                                            : wholeNumber(number.exact, -2147483648LL, 2147483647LL);
        if (!whole) return ReadFailure::range;
        number.exact = decimalOf(*whole);
        break;
      }
      case '!': {
        skip();
        const float single = realOf<float>(number.exact);
        if (std::isinf(single)) return ReadFailure::range;
        number.binary = single;
        break;
      }
      case '#': {
        skip();
        const double real = realOf<double>(number.exact);
        if (std::isinf(real)) return ReadFailure::range;
        number.binary = real;
        break;
      }
      default: break;
    }
    return ReadFailure::none;
  }

  std::string_view text_;
  std::size_t pos_ = 0;
};

ReadFailure convert(const Number& number, ValueKind kind, Value& value) {
  value.kind = kind;
  if (kind == ValueKind::integer) {
    std::optional<long long> whole;
    if (number.binary) {
      const double rounded = std::nearbyint(*number.binary);  // halves to even
      if (rounded >= -32768.0 && rounded <= 32767.0) whole = static_cast<long long>(rounded);
    } else {
      whole = wholeNumber(number.exact, -32768, 32767);
    }
    if (!whole) return ReadFailure::range;
    value.integer = static_cast<std::int16_t>(*whole);
  } else {
    // Too large for single precision counts as out of range, like too large an integer.
    const float single = number.binary ? static_cast<float>(*number.binary) : realOf<float>(number.exact);
    if (std::isinf(single)) return ReadFailure::range;
    value.single = single;
  }
  return ReadFailure::none;
}

}  // namespace

ReadFailure readValues(std::string_view entry, const std::vector<ValueKind>& kinds, std::vector<Value>& values) {
  Reader reader(entry);
  std::vector<Value> read(kinds.size());
  for (std::size_t i = 0; i < kinds.size(); ++i) {
    ReadFailure failure = ReadFailure::none;
    Number number;
    if (kinds[i] == ValueKind::text) {
      read[i].kind = ValueKind::text;
      reader.text(read[i].text);
    } else {
      failure = reader.number(number);
    }
    // Something else after a value fails for its form before a number's range counts.
    if (!reader.endsValue(i + 1 == kinds.size())) return ReadFailure::form;
    if (kinds[i] != ValueKind::text && failure == ReadFailure::none) failure = convert(number, kinds[i], read[i]);
    if (failure != ReadFailure::none) return failure;
  }
  values = std::move(read);
  return ReadFailure::none;
}

}  // namespace console
