/*
 * Fills note 1 and turns a save into text a test can compare: an EFileError's message, or "saved"
 * when nothing was thrown. Other exceptions pass through.
 */
#include "SaveFixture.h"

#include "core/Errors.h"
#include "core/Settings.h"

namespace veltrac::test {

SaveFixture::SaveFixture() {
    book.Note(1).Titre = "nouveau";
    book.Note(1).Lignes = {"nouvelle note"};
}

std::string SaveFixture::SaveError(const std::filesystem::path& folder, TFileSession* session) {
    try {
        if (session != nullptr) {
            session->Save(book);
        } else {
            SauveConfig(book, folder);
        }
    } catch (const EFileError& e) {
        return e.Message();
    }
    return "saved";
}

}  // namespace veltrac::test
