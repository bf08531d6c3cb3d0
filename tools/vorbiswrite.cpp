/*
 * Encodes float PCM to an Ogg Vorbis file in one pass. Samples go into the analysis state, come
 * back as blocks, become packets, and are gathered into pages that go to disk. The three header
 * packets must go out before any audio, and the zero-length write must come last so that the
 * encoder can close the stream.
 */
#include "tools/vorbiswrite.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cstdio>

bool WriteOggVorbis(const std::string& path, const std::vector<std::vector<float>>& channels, int rate,
                    float quality, int serial) {
    const int count = static_cast<int>(channels.size());
    // The count is tested first, so channels[1] is read only when it exists. Empty channels pass
    // and give a stream without samples.
    if (count < 1 || count > 2 || (count == 2 && channels[0].size() != channels[1].size()))
        return false;
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    vorbis_info vi;
    vorbis_info_init(&vi);
    if (vorbis_encode_init_vbr(&vi, count, rate, quality) != 0) {
        vorbis_info_clear(&vi);
        std::fclose(f);
        return false;
    }
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_dsp_state vd;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block vb;
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, serial);
    ogg_packet h1, h2, h3;
    vorbis_analysis_headerout(&vd, &vc, &h1, &h2, &h3);
    ogg_stream_packetin(&os, &h1);
    ogg_stream_packetin(&os, &h2);
    ogg_stream_packetin(&os, &h3);
    ogg_page og;
    // og points into memory owned by os, so each page is written before the next libogg call on
    // that stream.
    const auto page = [&] {
        std::fwrite(og.header, 1, static_cast<size_t>(og.header_len), f);
        std::fwrite(og.body, 1, static_cast<size_t>(og.body_len), f);
    };
    // Flush forces out part-filled pages, because Vorbis audio must begin on a fresh page after
    // the headers.
    while (ogg_stream_flush(&os, &og))
        page();
    const size_t n = channels[0].size();
    for (size_t done = 0;;) {
        // Blocks of samples, then an empty block that marks the end of the stream.
        const size_t chunk = std::min<size_t>(4096, n - done);
        if (chunk > 0) {
            float** buf = vorbis_analysis_buffer(&vd, static_cast<int>(chunk));
            for (int c = 0; c < count; ++c)
                std::copy_n(channels[static_cast<size_t>(c)].begin() + static_cast<std::ptrdiff_t>(done), chunk,
                            buf[c]);
            vorbis_analysis_wrote(&vd, static_cast<int>(chunk));
            done += chunk;
        } else {
            vorbis_analysis_wrote(&vd, 0);
        }
        ogg_packet op;
        bool eos = false;
        // One write may yield no block or several, so this drains whatever is ready.
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            while (vorbis_bitrate_flushpacket(&vd, &op)) {
                ogg_stream_packetin(&os, &op);
                while (ogg_stream_pageout(&os, &og))
                    page();
                eos = eos || op.e_o_s;
            }
        }
        if (chunk == 0 || eos)
            break;
    }
    while (ogg_stream_flush(&os, &og))
        page();
    // vd refers to vi, so vi is cleared last.
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    return std::fclose(f) == 0;
}
