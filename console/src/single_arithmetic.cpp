// Single-precision results held at the largest single, as the PC's arithmetic held them.
#include <cfloat>
#include <cmath>

#include "console/console.hpp"

namespace console {

namespace {

float held(float result) {
  if (std::isfinite(result)) return result;
  return std::signbit(result) ? -FLT_MAX : FLT_MAX;
}

}  // namespace

float heldSingle(double value) {
  if (std::isnan(value) || std::fabs(value) >= static_cast<double>(FLT_MAX)) {
    return std::signbit(value) ? -FLT_MAX : FLT_MAX;
  }
  return static_cast<float>(value);
}

float singleSum(float a, float b) { return held(a + b); }
float singleDifference(float a, float b) { return held(a - b); }
float singleProduct(float a, float b) { return held(a * b); }

}  // namespace console
