/*
 * Encodes a buffer of mono float samples as one Ogg Vorbis stream held in memory. The three Vorbis
 * header packets are flushed onto pages of their own first. The samples then go to the analyser in
 * chunks of 1024, and after each chunk every finished block is analysed, passed through the
 * bitrate manager and packed into pages that are appended to the result. Writing zero samples
 * marks the end of the stream, and a last drain and flush emit the closing packets and pages. All
 * libvorbis and libogg state is cleared before the bytes are returned.
 */
#include "assets/generator/OggVorbis.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cstdlib>

namespace {

// An Ogg page on disk is its header bytes followed by its body bytes.
void AppendPage(QByteArray& out, const ogg_page& page)
{
    out.append(reinterpret_cast<const char*>(page.header), page.header_len);
    out.append(reinterpret_cast<const char*>(page.body), page.body_len);
}

} // namespace

QByteArray EncodeOggVorbis(const std::vector<float>& samples, int sampleRate, float quality)
{
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, 1, sampleRate, quality) != 0) {
        vorbis_info_clear(&info);
        return QByteArray();
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_block block;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    // A fixed stream serial keeps the output the same from build to build.
    ogg_stream_init(&stream, 0x4C414E44);

    QByteArray out;
    ogg_packet header, commentHeader, codeHeader;
    vorbis_analysis_headerout(&dsp, &comment, &header, &commentHeader, &codeHeader);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &commentHeader);
    ogg_stream_packetin(&stream, &codeHeader);
    ogg_page page;
    // Flushing, rather than waiting for pageout, puts the headers on pages of their own ahead of
    // any audio page.
    while (ogg_stream_flush(&stream, &page) != 0)
        AppendPage(out, page);

    auto drain = [&] {
        ogg_packet packet;
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            while (vorbis_bitrate_flushpacket(&dsp, &packet) != 0) {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page) != 0)
                    AppendPage(out, page);
            }
        }
    };
    constexpr size_t kChunk = 1024;
    for (size_t at = 0; at < samples.size(); at += kChunk) {
        const size_t n = std::min(kChunk, samples.size() - at);
        float** buffer = vorbis_analysis_buffer(&dsp, int(n));
        // Only channel 0 is filled, because the encoder was set up for one channel.
        std::copy_n(samples.begin() + std::ptrdiff_t(at), n, buffer[0]);
        vorbis_analysis_wrote(&dsp, int(n));
        drain();
    }
    vorbis_analysis_wrote(&dsp, 0);
    drain();
    while (ogg_stream_flush(&stream, &page) != 0)
        AppendPage(out, page);

    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}
