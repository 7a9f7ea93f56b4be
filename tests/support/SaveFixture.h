#pragma once

#include "DateFixture.h"
#include "TestFolder.h"
#include "core/FileSession.h"
#include "core/Settings.h"

#include <filesystem>
#include <string>

namespace veltrac::test {

// Files already on disk before a save that must leave them whole.
inline const std::string kOldNotes = "N1!ancienne note\r\n";
inline const std::string kOldSettings = "[Titre Note]\r\nTitre 1=ancien\r\n";

// A scratch folder and a book whose save writes something new over those files: note 1
// titled "nouveau", with the line "nouvelle note".
struct SaveFixture {
    SaveFixture();

    // The message of the EFileError that saving the book into `folder` raises, or "saved";
    // through `session` (which read the folder) as the window saves, when given.
    std::string SaveError(const std::filesystem::path& folder, TFileSession* session = nullptr);

    TestFolder dir;
    DateFixture f;
    TNoteBook book{f.dates};
};

}  // namespace veltrac::test
