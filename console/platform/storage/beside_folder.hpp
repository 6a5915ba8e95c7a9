// The folder beside a stored table for files of its entries (a game's
// replays), tended while the table's lock is held: reached by the table's
// rules for links, made with the table's group and who may read and write it.
#pragma once

#include <sys/stat.h>

#include <string>
#include <vector>

#include "console/stored_table.hpp"
#include "platform/storage/file_descriptor.hpp"

namespace console::platform {

class BesideFolder {
 public:
  // The table's folder and its file, open and locked.
  BesideFolder(const StoredTable& table, int tableFolder, const struct stat& tableFile);
  BesideFolder(const BesideFolder&) = delete;
  BesideFolder& operator=(const BesideFolder&) = delete;

  // Before the table is written: the file written under name, the folder
  // made when missing; "" or "replay not kept: why".
  std::string keep(const std::string& name, const BesideWriter& write);
  // Once the table is written (stored) or could not be: the file kept goes
  // with a table not stored; a stored one leaves only the files it names.
  void follow(bool stored, const std::vector<std::string>& entryFiles);

 private:
  FileDescriptor open(bool make, std::string& why);

  const StoredTable& table_;
  int tableFolder_;
  const struct stat& tableFile_;
  FileDescriptor folder_;
  std::string kept_;  // the name kept, until the table is written
};

}  // namespace console::platform
