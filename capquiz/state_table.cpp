// The fifty states and their capitals, kept as the quiz has always kept them:
// one sequence of 100 comma-separated names, the states first, then the
// capitals in the same order, so that state i pairs with capital i.
#include <string_view>

#include "capquiz.hpp"

namespace capquiz {

namespace {

constexpr std::string_view storedNames =
    "South Carolina, Georgia, Florida, Kentucky, Tennessee, Alabama, Mississippi, "
    "Arkansas, Louisiana, Oklahoma, Texas, Montana, Idaho, Wyoming, Colorado, "
    "New Mexico, Arizona, Utah, Nevada, Washington, Oregon, California, Maine, "
    "Massachusetts, New Hampshire, Vermont, Rhode Island, Connecticut, New York, "
    "New Jersey, Pennsylvania, Ohio, Indiana, Illinois, Michigan, Wisconsin, "
    "Minnesota, Iowa, Missouri, North Dakota, South Dakota, Nebraska, Kansas, "
    "Delaware, Maryland, Virginia, West Virginia, North Carolina, Alaska, Hawaii, "
    "Columbia, Atlanta, Tallahassee, Frankfort, Nashville, Montgomery, Jackson, "
    "Little Rock, Baton Rouge, Oklahoma City, Austin, Helena, Boise, Cheyenne, "
    "Denver, Santa Fe, Phoenix, Salt Lake City, Carson City, Olympia, Salem, "
    "Sacramento, Augusta, Boston, Concord, Montpelier, Providence, Hartford, "
    "Albany, Trenton, Harrisburg, Columbus, Indianapolis, Springfield, Lansing, "
    "Madison, St. Paul, Des Moines, Jefferson City, Bismarck, Pierre, Lincoln, "
    "Topeka, Dover, Annapolis, Richmond, Charleston, Raleigh, Juneau, Honolulu";

// Reads the next comma-separated item from position at: leading spaces skipped,
// trailing spaces removed.
std::string readName(std::string_view names, std::size_t& at) {
  while (at < names.size() && names[at] == ' ') ++at;
  std::size_t end = names.find(',', at);
  if (end == std::string_view::npos) end = names.size();
  std::string_view item = names.substr(at, end - at);
  while (!item.empty() && item.back() == ' ') item.remove_suffix(1);
  at = end < names.size() ? end + 1 : end;
  return std::string(item);
}

}  // namespace

void loadLists(Quiz& quiz) {
  std::size_t at = 0;
  for (int i = 1; i <= stateCount; ++i) quiz.stateNames[i] = readName(storedNames, at);
  for (int i = 1; i <= stateCount; ++i) quiz.capitalNames[i] = readName(storedNames, at);
}

}  // namespace capquiz
