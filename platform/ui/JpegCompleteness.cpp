#include "platform/ui/JpegCompleteness.h"

#include <csetjmp>
#include <cstdio>
#include <vector>

#include <jpeglib.h>
// jerror.h after jpeglib.h, which it needs.
#include <jerror.h>

namespace {

struct ListeningErrors {
    jpeg_error_mgr standard;
    std::jmp_buf failed;
    bool dataEndedEarly = false;
};

// A fatal error leaves the decoder: the picture's reading will say why.
[[noreturn]] void leaveOnError(j_common_ptr decoder)
{
    std::longjmp(reinterpret_cast<ListeningErrors*>(decoder->err)->failed, 1);
}

// Warnings and traces: the two that mean the data ran out before the last
// row (end of file, or an end marker met inside the picture's data) are kept;
// nothing is printed.
void listen(j_common_ptr decoder, int level)
{
    auto* errors = reinterpret_cast<ListeningErrors*>(decoder->err);
    if (level < 0 && (errors->standard.msg_code == JWRN_JPEG_EOF || errors->standard.msg_code == JWRN_HIT_MARKER))
        errors->dataEndedEarly = true;
}

struct Decoder {
    jpeg_decompress_struct info{};
    ~Decoder() { jpeg_destroy_decompress(&info); }
};

} // namespace

bool JpegDataIsComplete(const QByteArray& bytes)
{
    Decoder decoder;
    ListeningErrors errors;
    decoder.info.err = jpeg_std_error(&errors.standard);
    errors.standard.error_exit = leaveOnError;
    errors.standard.emit_message = listen;
    std::vector<JSAMPLE> row;
    if (setjmp(errors.failed) != 0)
        return !errors.dataEndedEarly;
    jpeg_create_decompress(&decoder.info);
    jpeg_mem_src(&decoder.info, reinterpret_cast<const unsigned char*>(bytes.constData()),
                 static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&decoder.info, TRUE);
    // Only whether every row arrives matters, not how it looks.
    decoder.info.dct_method = JDCT_IFAST;
    decoder.info.do_fancy_upsampling = FALSE;
    jpeg_start_decompress(&decoder.info);
    row.resize(std::size_t(decoder.info.output_width) * std::size_t(decoder.info.output_components));
    JSAMPROW rows[1] = {row.data()};
    while (decoder.info.output_scanline < decoder.info.output_height)
        jpeg_read_scanlines(&decoder.info, rows, 1);
    jpeg_finish_decompress(&decoder.info);
    return !errors.dataEndedEarly;
}
