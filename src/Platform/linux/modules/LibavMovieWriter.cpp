#include "Platform/linux/modules/LibavMovieWriter.h"

#include "FileKit/AtomicFile.h"

#include <QFile>

#include <cstdio>
#include <memory>
#include <unistd.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libavutil/log.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

namespace Platform::linux_backend {

namespace {

struct FormatDeleter {
    void operator()(AVFormatContext* c) const
    {
        if (c->pb)
            avio_closep(&c->pb);
        avformat_free_context(c);
    }
};
struct CodecDeleter {
    void operator()(AVCodecContext* c) const { avcodec_free_context(&c); }
};
struct FrameDeleter {
    void operator()(AVFrame* f) const { av_frame_free(&f); }
};
struct PacketDeleter {
    void operator()(AVPacket* p) const { av_packet_free(&p); }
};
struct ScaleDeleter {
    void operator()(SwsContext* s) const { sws_freeContext(s); }
};

// Hands every packet the encoder has ready to the muxer; false on an error.
bool drain(AVCodecContext* codec, AVFormatContext* format, AVStream* stream, AVPacket* packet)
{
    for (;;) {
        const int got = avcodec_receive_packet(codec, packet);
        if (got == AVERROR(EAGAIN) || got == AVERROR_EOF)
            return true;
        if (got < 0)
            return false;
        // Every frame lasts one tick; without it the last one would count for nothing.
        packet->duration = 1;
        av_packet_rescale_ts(packet, codec->time_base, stream->time_base);
        packet->stream_index = stream->index;
        if (av_interleaved_write_frame(format, packet) < 0)
            return false;
    }
}

bool encode(const char* temporary, const char* container, QSize size, int frameCount, int fps,
            const std::function<QImage(int)>& draw)
{
    // The encoder's statistics are no business of the app's standard error.
    av_log_set_level(AV_LOG_ERROR);
    const AVCodec* encoder = avcodec_find_encoder(AV_CODEC_ID_H264);
    if (!encoder)
        return false;
    AVFormatContext* rawFormat = nullptr;
    if (avformat_alloc_output_context2(&rawFormat, nullptr, container, temporary) < 0 || !rawFormat)
        return false;
    std::unique_ptr<AVFormatContext, FormatDeleter> format(rawFormat);
    AVStream* stream = avformat_new_stream(format.get(), nullptr);
    std::unique_ptr<AVCodecContext, CodecDeleter> codec(avcodec_alloc_context3(encoder));
    if (!stream || !codec)
        return false;
    codec->width = size.width();
    codec->height = size.height();
    codec->time_base = AVRational{1, fps};
    codec->framerate = AVRational{fps, 1};
    codec->pix_fmt = AV_PIX_FMT_YUV420P;
    codec->gop_size = fps;
    codec->max_b_frames = 0;
    if (format->oformat->flags & AVFMT_GLOBALHEADER)
        codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    // One thread: the fixtures are tiny, and a fixed thread count keeps the bytes repeatable.
    codec->thread_count = 1;
    if (avcodec_open2(codec.get(), encoder, nullptr) < 0)
        return false;
    if (avcodec_parameters_from_context(stream->codecpar, codec.get()) < 0)
        return false;
    stream->time_base = codec->time_base;
    if (avio_open(&format->pb, temporary, AVIO_FLAG_WRITE) < 0)
        return false;
    if (avformat_write_header(format.get(), nullptr) < 0)
        return false;

    std::unique_ptr<AVFrame, FrameDeleter> frame(av_frame_alloc());
    std::unique_ptr<AVPacket, PacketDeleter> packet(av_packet_alloc());
    std::unique_ptr<SwsContext, ScaleDeleter> scale(
        sws_getContext(size.width(), size.height(), AV_PIX_FMT_RGBA, size.width(), size.height(),
                       AV_PIX_FMT_YUV420P, SWS_BICUBIC, nullptr, nullptr, nullptr));
    if (!frame || !packet || !scale)
        return false;
    frame->format = codec->pix_fmt;
    frame->width = size.width();
    frame->height = size.height();
    if (av_frame_get_buffer(frame.get(), 0) < 0)
        return false;
    for (int i = 0; i < frameCount; ++i) {
        const QImage picture = draw(i)
                                   .scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                                   .convertToFormat(QImage::Format_RGBA8888);
        if (av_frame_make_writable(frame.get()) < 0)
            return false;
        const uint8_t* source[1] = {picture.constBits()};
        const int stride[1] = {static_cast<int>(picture.bytesPerLine())};
        sws_scale(scale.get(), source, stride, 0, size.height(), frame->data, frame->linesize);
        frame->pts = i;
        if (avcodec_send_frame(codec.get(), frame.get()) < 0 ||
            !drain(codec.get(), format.get(), stream, packet.get()))
            return false;
    }
    if (avcodec_send_frame(codec.get(), nullptr) < 0 ||
        !drain(codec.get(), format.get(), stream, packet.get()))
        return false;
    return av_write_trailer(format.get()) >= 0;
}

} // namespace

bool LibavMovieWriter::write(const QString& path, QSize size, int frameCount, int framesPerSecond,
                             const std::function<QImage(int)>& frame)
{
    // H.264 in 4:2:0 needs even sides.
    if (size.width() < 2 || size.height() < 2 || size.width() % 2 || size.height() % 2 ||
        frameCount < 1 || framesPerSecond < 1 || !frame)
        return false;
    const char* container =
        path.endsWith(QLatin1String(".mp4"), Qt::CaseInsensitive) ? "mp4" : "mov";
    QString temporary;
    const int fd = FileKit::createTemporary(path, temporary, 0644);
    if (fd < 0)
        return false;
    ::close(fd);
    const QByteArray from = QFile::encodeName(temporary);
    const bool written =
        encode(from.constData(), container, size, frameCount, framesPerSecond, frame);
    if (!written || std::rename(from.constData(), QFile::encodeName(path).constData()) != 0) {
        ::unlink(from.constData());
        return false;
    }
    return true;
}

} // namespace Platform::linux_backend
