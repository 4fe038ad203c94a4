/*
 * Packs text as a zlib stream in Base64 and unpacks it again. Unpacking inflates in chunks of
 * 16384 bytes and tests the size limit before each append, so the output never grows past the
 * limit. Bad stream data raises ProtoReadException, while a failure to set up zlib or to compress
 * raises a plain runtime_error.
 */
#include "net/protocol/ZlibHelper.h"

#include "net/protocol/Base64EncodeUtil.h"
#include "net/protocol/ProtoReadException.h"

#include <zlib.h>

#include <stdexcept>

namespace ProjectApp::Protocol {

std::string ZlibHelper::DecompressString(std::string_view base64, std::size_t maxBytes) {
    const std::string packed = Base64EncodeUtil::Decode(base64);
    // Zeroed fields select zlib's default allocators and must be in place before inflateInit.
    z_stream zs{};
    if (inflateInit(&zs) != Z_OK) throw std::runtime_error("zlib: inflateInit failed");
    // inflate only reads its input, so casting const away is harmless; `packed` must outlive the
    // loop.
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.data()));
    zs.avail_in = static_cast<uInt>(packed.size());
    std::string out;
    char chunk[16384];
    int rc = Z_OK;
    while (rc == Z_OK) {
        zs.next_out = reinterpret_cast<Bytef*>(chunk);
        zs.avail_out = sizeof chunk;
        rc = inflate(&zs, Z_NO_FLUSH);
        const std::size_t produced = sizeof chunk - zs.avail_out;
        // out.size() never exceeds maxBytes, so the subtraction cannot wrap. With a limit of
        // 20000, a full first chunk leaves room for 3616 bytes.
        if (produced > maxBytes - out.size()) {
            inflateEnd(&zs);
            throw ProtoReadException("zlib stream inflates to more than " + std::to_string(maxBytes) +
                                     " bytes");
        }
        out.append(chunk, produced);
        // Z_BUF_ERROR with input left means no progress was possible: the stream is cut short.
        if (rc == Z_BUF_ERROR && zs.avail_in == 0) break;
    }
    const bool trailing = zs.avail_in != 0;
    inflateEnd(&zs);
    if (rc != Z_STREAM_END) throw ProtoReadException("zlib stream is corrupt or truncated");
    if (trailing) throw ProtoReadException("bytes after the end of the zlib stream");
    return out;
}

std::string ZlibHelper::CompressString(std::string_view text) {
    // compressBound gives the worst case; compress2 then overwrites `size` with the real length,
    // to which the buffer is cut before encoding.
    uLongf size = compressBound(static_cast<uLong>(text.size()));
    std::string packed(size, '\0');
    if (compress2(reinterpret_cast<Bytef*>(packed.data()), &size, reinterpret_cast<const Bytef*>(text.data()),
                  static_cast<uLong>(text.size()), Z_BEST_COMPRESSION) != Z_OK)
        throw std::runtime_error("zlib: compress failed");
    packed.resize(size);
    return Base64EncodeUtil::Encode(packed);
}

} // namespace ProjectApp::Protocol
