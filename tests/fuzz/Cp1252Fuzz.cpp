// The code page of the data files: every byte string decodes and encodes back byte for byte,
// a UTF-8 text encodes only when decoding the result gives that text again, and the
// replacing encoder gives the same bytes wherever there is nothing to replace.
#include "FuzzCheck.h"
#include "core/Cp1252.h"

using namespace veltrac;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input = fuzz::AsText(data, size);

    // Bytes of a file.
    const std::string decoded = Cp1252ToUtf8(input);
    FUZZ_CHECK(decoded.size() >= input.size() && decoded.size() <= 3 * input.size());
    const Cp1252Encoding back = Utf8ToCp1252(decoded);
    FUZZ_CHECK(back.ok);
    FUZZ_CHECK(back.bytes == input);
    FUZZ_CHECK(IsCp1252Representable(decoded));

    // The same input as text typed in the program.
    const Cp1252Encoding encoded = Utf8ToCp1252(input);
    FUZZ_CHECK(encoded.ok == IsCp1252Representable(input));
    const std::string replaced = Utf8ToCp1252Replacing(input);
    FUZZ_CHECK(replaced.size() <= input.size());
    FUZZ_CHECK(Utf8ToCp1252(Cp1252ToUtf8(replaced)).ok);
    if (encoded.ok) {
        FUZZ_CHECK(encoded.bytes.size() <= input.size());
        FUZZ_CHECK(Cp1252ToUtf8(encoded.bytes) == input);
        FUZZ_CHECK(replaced == encoded.bytes);
    } else {
        FUZZ_CHECK(encoded.bytes.empty());
        FUZZ_CHECK(encoded.badOffset < input.size());
        FUZZ_CHECK(encoded.badCharacter == 0xFFFD || !IsCp1252Character(encoded.badCharacter));
        // Everything before the first bad character encodes.
        const Cp1252Encoding prefix = Utf8ToCp1252(input.substr(0, encoded.badOffset));
        FUZZ_CHECK(prefix.ok);
        FUZZ_CHECK(Cp1252ToUtf8(prefix.bytes) == input.substr(0, encoded.badOffset));
        FUZZ_CHECK(replaced.compare(0, prefix.bytes.size(), prefix.bytes) == 0);
        FUZZ_CHECK(replaced.at(prefix.bytes.size()) == '?');
    }
    return 0;
}
