#pragma once

#include "core/NoteBook.h"

#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

namespace veltrac {

// When the program must end (stop signal, end of the session) and its save fails, what the
// user typed is not lost: the notes file and the settings file, in their usual formats, go
// into a folder of the user's, and the next start says where.

// $XDG_DATA_HOME/Veltrac/recovery, else ~/.local/share/Veltrac/recovery; empty when neither
// variable gives a place.
std::filesystem::path RecoveryRoot();

// The name of a copy's folder: the local date and time, "2003-02-14_10-30-00".
std::string RecoveryStamp(std::time_t when);

// Writes the book into a new folder `root`/`stamp` (a suffix keeps an existing one), readable
// by the user only, and notes which data folder it stands for. The settings lines the data
// folder's settings file holds beyond the program's own are kept when it can be read.
// Characters the code page cannot hold become "?". Returns the new folder; raises EFileError.
std::filesystem::path WriteRecoveryCopy(const TNoteBook& book,
                                        const std::filesystem::path& dataFolder,
                                        const std::filesystem::path& root,
                                        const std::string& stamp);

// The copies of `dataFolder` the user has not been told of yet, oldest first; each is marked
// told as it is returned.
std::vector<std::filesystem::path> RecoveryCopiesToTell(const std::filesystem::path& root,
                                                        const std::filesystem::path& dataFolder);

// What the start says about those copies.
std::string RecoveryCopiesMessage(const std::vector<std::filesystem::path>& copies);

}  // namespace veltrac
