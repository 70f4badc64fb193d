/*
 * Finds one member of a zip archive held in memory. It starts from the end-of-central-directory
 * record, walks the central directory headers until a name matches, then reads that member's local
 * header to learn where its data begins. Stored data is returned as it is, and deflated data is
 * inflated through zlib. A lookup that finds no record, runs past the archive's end or meets
 * another compression method gives nullopt.
 */
#include "support/Unzip.h"

#include <cstdint>
#include <zlib.h>

namespace tav::test {
namespace {

    // Reads an unsigned little-endian field of `size` bytes at `at`, shifting in from the last
    // byte down: bytes 0x34 0x12 give 0x1234. The caller must keep at + size within bytes.
    std::uint32_t little(std::string_view bytes, std::size_t at, int size)
    {
        std::uint32_t value = 0;
        for (int i = size - 1; i >= 0; --i)
            value = value << 8 | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
        return value;
    }

    // Inflates raw deflate data into a buffer of exactly the expected size in a single Z_FINISH
    // call. The negative window bits mean no zlib or gzip header, which is how zip stores it.
    std::optional<std::string> inflated(std::string_view data, std::size_t size)
    {
        std::string out(size, '\0');
        z_stream stream {};
        if (inflateInit2(&stream, -MAX_WBITS) != Z_OK)
            return std::nullopt;
        stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
        stream.avail_in = static_cast<uInt>(data.size());
        stream.next_out = reinterpret_cast<Bytef*>(out.data());
        stream.avail_out = static_cast<uInt>(out.size());
        const int status = inflate(&stream, Z_FINISH);
        inflateEnd(&stream);
        // Output that needs more room than size, input that is cut short and corrupt data all fail
        // here, as does a stream that ends short of size bytes.
        if (status != Z_STREAM_END || stream.total_out != size)
            return std::nullopt;
        return out;
    }

} // namespace

std::optional<std::string> zipEntry(std::string_view zip, std::string_view name)
{
    // The end of central directory record: the last "PK\5\6".
    const std::size_t end = zip.rfind(std::string_view("PK\x05\x06", 4));
    // The end record is 22 bytes without its comment, so a shorter tail cannot be read. Offset 16
    // holds where the central directory starts, and offset 10 holds the total entry count.
    if (end == std::string_view::npos || end + 22 > zip.size())
        return std::nullopt;
    std::size_t at = little(zip, end + 16, 4);
    const std::uint32_t entries = little(zip, end + 10, 2);
    // Each central header has 46 fixed bytes followed by its name, extra field and comment. The
    // loop stops at the entry count or when a header would run past the end.
    for (std::uint32_t i = 0; i < entries && at + 46 <= zip.size(); ++i) {
        const std::uint32_t method = little(zip, at + 10, 2);
        const std::uint32_t packed = little(zip, at + 20, 4);
        const std::uint32_t size = little(zip, at + 24, 4);
        const std::uint32_t nameLength = little(zip, at + 28, 2);
        const std::uint32_t extra = little(zip, at + 30, 2);
        const std::uint32_t comment = little(zip, at + 32, 2);
        const std::uint32_t local = little(zip, at + 42, 4);
        // Names match byte for byte, case included.
        if (zip.substr(at + 46, nameLength) == name) {
            if (local + 30 > zip.size())
                return std::nullopt;
            // The data follows the 30-byte local header and that header's own name and extra
            // lengths. These can differ from the central header's, so they are read here.
            const std::size_t data = local + 30 + little(zip, local + 26, 2) + little(zip, local + 28, 2);
            if (data + packed > zip.size())
                return std::nullopt;
            if (method == 0)
                return std::string(zip.substr(data, packed));
            // Method 0 is stored and 8 is deflate; any other method gives nullopt.
            return method == 8 ? inflated(zip.substr(data, packed), size) : std::nullopt;
        }
        at += 46 + nameLength + extra + comment;
    }
    return std::nullopt;
}

} // namespace tav::test
