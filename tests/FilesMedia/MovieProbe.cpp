#include "MovieProbe.h"

#include <QFile>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/dict.h>
}

MovieProbe MovieProbe::read(const QString& path)
{
    MovieProbe probe;
    AVFormatContext* format = nullptr;
    if (avformat_open_input(&format, QFile::encodeName(path).constData(), nullptr, nullptr) < 0)
        return probe;
    probe.opened = true;
    avformat_find_stream_info(format, nullptr);
    probe.container = QString::fromLatin1(format->iformat->name);
    if (const AVDictionaryEntry* brand = av_dict_get(format->metadata, "major_brand", nullptr, 0))
        probe.majorBrand = QString::fromLatin1(brand->value);
    const int video = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (video >= 0) {
        AVStream* stream = format->streams[video];
        probe.codec = QString::fromLatin1(avcodec_get_name(stream->codecpar->codec_id));
        probe.width = stream->codecpar->width;
        probe.height = stream->codecpar->height;
        if (stream->duration != AV_NOPTS_VALUE)
            probe.seconds = stream->duration * av_q2d(stream->time_base);
        AVPacket* packet = av_packet_alloc();
        while (av_read_frame(format, packet) >= 0) {
            if (packet->stream_index == video)
                ++probe.frames;
            av_packet_unref(packet);
        }
        av_packet_free(&packet);
    }
    avformat_close_input(&format);
    return probe;
}
