// Reading the values of an accepted entry: numbers in the PC's forms and texts.
#pragma once

#include <string_view>
#include <vector>

#include "console/console.hpp"

namespace console {

enum class ReadFailure {
  none,
  form,   // the entry does not read as the values asked for
  range,  // a number outside its kind, or a type mark the number does not fit
};

// Reads one value per kind, separated by commas, the entry ending after the
// last. values is filled only when every value reads.
ReadFailure readValues(std::string_view entry, const std::vector<ValueKind>& kinds, std::vector<Value>& values);

}  // namespace console
