/*
 * Decodes a movie file with ffmpeg, one frame at a time. Open picks the best video and audio
 * streams and opens their decoders. For audio it also sets up a resampler to interleaved 16-bit
 * stereo at kMixRate. NextFrame pulls scaled BGR0 pictures and reads packets only when the video
 * decoder asks for more. Every packet read also decodes any audio into the SoundQueue, which the
 * mixer drains through Sound() on its own thread, under the queue's mutex. SetOutputSize should
 * come before the NextFrame calls. ReadToEnd drains the rest of the file so the sound can reach
 * its end.
 */
#include "platform/audio/movie_decoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <deque>
#include <mutex>

namespace platform::audio {

namespace {

// Limits both the decoded picture size accepted and the output size that SetOutputSize allows.
constexpr int kMaxSide = 4096;

// ffmpeg's words for one of its error codes.
std::string ErrorText(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    // av_strerror writes a terminated text into the zeroed buffer.
    av_strerror(code, text, sizeof text);
    return text;
}

// Sound waiting beyond this is dropped from the front: nobody is playing it
// (a silent device), and a long movie must not pile up its whole track.
constexpr size_t kMaxBufferedFrames = size_t(kMixRate) * 4;

// The movie's sound, filled by the main thread and read by the mixer.
class SoundQueue : public StreamSource {
public:
    // Samples are interleaved stereo, so one frame is two int16 values and counts are halved or
    // doubled accordingly.
    int Channels() const override { return 2; }
    int Rate() const override { return kMixRate; }
    int Read(int16_t* out, int frames) override {
        std::lock_guard lock(mutex_);
        size_t have = samples_.size() / 2;
        size_t n = std::min(have, size_t(frames));
        std::copy(samples_.begin(), samples_.begin() + ptrdiff_t(n * 2), out);
        samples_.erase(samples_.begin(), samples_.begin() + ptrdiff_t(n * 2));
        // Example: asked for 1024 frames with 300 buffered. Before End it returns 1024, with 724
        // of them silent. After End it returns 300, so a short count shows the track has finished.
        if (n < size_t(frames) && !ended_) {
            // Not decoded yet: silence, and keep playing.
            std::fill(out + n * 2, out + size_t(frames) * 2, int16_t(0));
            return frames;
        }
        return int(n);
    }
    void Push(const int16_t* data, size_t frames) {
        std::lock_guard lock(mutex_);
        samples_.insert(samples_.end(), data, data + frames * 2);
        // total_ counts every pushed frame, including ones later dropped, so SoundSeconds measures
        // how much track was decoded, not how much is waiting.
        total_ += frames;
        // The oldest samples are cut so exactly kMaxBufferedFrames frames remain.
        if (samples_.size() / 2 > kMaxBufferedFrames)
            samples_.erase(samples_.begin(), samples_.begin() + ptrdiff_t(samples_.size() - kMaxBufferedFrames * 2));
    }
    void End() {
        std::lock_guard lock(mutex_);
        ended_ = true;
    }
    size_t Total() const {
        std::lock_guard lock(mutex_);
        return total_;
    }
    size_t Buffered() const {
        std::lock_guard lock(mutex_);
        return samples_.size() / 2;
    }

private:
    mutable std::mutex mutex_;
    std::deque<int16_t> samples_;
    size_t total_ = 0;
    bool ended_ = false;
};

}  // namespace

// Owns every ffmpeg object of one movie. Open's early returns abandon a half-built Impl, and the
// destructor frees whatever was made by then.
struct MovieDecoder::Impl {
    AVFormatContext* format = nullptr;
    AVCodecContext* video = nullptr;
    AVCodecContext* audio = nullptr;
    int videoIndex = -1, audioIndex = -1;
    SwsContext* sws = nullptr;
    SwrContext* swr = nullptr;
    AVPacket* packet = nullptr;
    AVFrame* frame = nullptr;
    int outWidth = 1, outHeight = 1;
    bool eof = false;          // the demuxer has nothing more
    bool videoDone = false;    // the video decoder is drained
    // frameSeconds is the frame duration used when a frame lacks a timestamp; it stays 0.04 unless
    // Open finds a frame rate.
    double lastSeconds = 0, frameSeconds = 0.04;
    std::shared_ptr<SoundQueue> sound = std::make_shared<SoundQueue>();
    // A reused scratch buffer for resampled sound, so each audio frame does not allocate.
    std::vector<int16_t> convert;

    ~Impl() {
        sws_freeContext(sws);
        swr_free(&swr);
        av_frame_free(&frame);
        av_packet_free(&packet);
        avcodec_free_context(&video);
        avcodec_free_context(&audio);
        avformat_close_input(&format);
    }

    // Returns null for an unknown codec or any failure to set it up, freeing a half-made context.
    AVCodecContext* OpenDecoder(int index) {
        AVStream* st = format->streams[index];
        const AVCodec* codec = avcodec_find_decoder(st->codecpar->codec_id);
        if (!codec) return nullptr;
        AVCodecContext* ctx = avcodec_alloc_context3(codec);
        if (!ctx) return nullptr;
        if (avcodec_parameters_to_context(ctx, st->codecpar) < 0 || avcodec_open2(ctx, codec, nullptr) < 0) {
            avcodec_free_context(&ctx);
            return nullptr;
        }
        return ctx;
    }

    bool OpenResampler() {
        AVChannelLayout in{};
        // An unspecified or empty channel layout is replaced by the default layout for its channel
        // count, with at least one channel.
        if (audio->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC || audio->ch_layout.nb_channels <= 0)
            av_channel_layout_default(&in, std::max(1, audio->ch_layout.nb_channels));
        else if (av_channel_layout_copy(&in, &audio->ch_layout) < 0)
            return false;
        // The output matches SoundQueue exactly: stereo, signed 16-bit, kMixRate.
        AVChannelLayout out = AV_CHANNEL_LAYOUT_STEREO;
        int r = swr_alloc_set_opts2(&swr, &out, AV_SAMPLE_FMT_S16, kMixRate, &in, audio->sample_fmt,
                                    audio->sample_rate, 0, nullptr);
        // The input layout is released once the options are set, whether or not they succeeded.
        av_channel_layout_uninit(&in);
        return r >= 0 && swr_init(swr) >= 0;
    }

    void TakeSound() {
        // Drains every frame the decoder has ready. Without a resampler, frames are discarded.
        while (avcodec_receive_frame(audio, frame) >= 0) {
            if (swr) {
                // swr_get_out_samples gives an upper bound for this input, so convert holds two
                // samples per output frame.
                int outCount = swr_get_out_samples(swr, frame->nb_samples);
                if (outCount > 0) {
                    convert.resize(size_t(outCount) * 2);
                    uint8_t* outPtr = reinterpret_cast<uint8_t*>(convert.data());
                    int got = swr_convert(swr, &outPtr, outCount, const_cast<const uint8_t**>(frame->extended_data),
                                          frame->nb_samples);
                    if (got > 0) sound->Push(convert.data(), size_t(got));
                }
            }
            av_frame_unref(frame);
        }
    }

    // Reads one packet and feeds it on; false at the end of the file.
    bool ReadPacket() {
        if (eof) return false;
        int r = av_read_frame(format, packet);
        // At end of file a null packet flushes both decoders. Audio is drained at once; the last
        // video frames wait for NextFrame.
        if (r < 0) {
            eof = true;
            if (video) avcodec_send_packet(video, nullptr);
            if (audio) {
                avcodec_send_packet(audio, nullptr);
                TakeSound();
            }
            // Marks the end, so the queue stops padding short reads with silence.
            sound->End();
            return false;
        }
        if (packet->stream_index == audioIndex && audio) {
            avcodec_send_packet(audio, packet);  // a damaged packet is skipped
            TakeSound();
        } else if (packet->stream_index == videoIndex && video) {
            avcodec_send_packet(video, packet);  // a damaged packet is skipped
        }
        // The packet is unreferenced whichever stream it belonged to, including streams that are
        // not decoded.
        av_packet_unref(packet);
        return true;
    }
};

MovieDecoder::MovieDecoder(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
MovieDecoder::~MovieDecoder() = default;

std::unique_ptr<MovieDecoder> MovieDecoder::Open(const std::string& path, std::string& error, std::string& reason) {
    // ffmpeg's own log output is silenced; failures come back through error and reason instead.
    av_log_set_level(AV_LOG_QUIET);
    auto impl = std::make_unique<Impl>();
    if (int r = avformat_open_input(&impl->format, path.c_str(), nullptr, nullptr); r < 0) {
        // Format is nulled so the destructor does not close it again.
        impl->format = nullptr;
        error = "VFW_E_UNKNOWN_FILE_TYPE";
        // A file that is there but of no kind ffmpeg knows, or one that
        // cannot be read at all (missing, no permission).
        reason = (r == AVERROR_INVALIDDATA ? "not a movie file ffmpeg can read: " : "the file cannot be read: ") +
                 ErrorText(r);
        return nullptr;
    }
    if (int r = avformat_find_stream_info(impl->format, nullptr); r < 0) {
        error = "VFW_E_INVALID_FILE_FORMAT";
        reason = "the movie's streams cannot be read: " + ErrorText(r);
        return nullptr;
    }
    // A negative index means no such stream; the matching decoder then stays null.
    impl->videoIndex = av_find_best_stream(impl->format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    impl->audioIndex = av_find_best_stream(impl->format, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
    if (impl->videoIndex >= 0) {
        impl->video = impl->OpenDecoder(impl->videoIndex);
        // A picture size outside 1..kMaxSide drops the video, and the movie may still play as
        // sound only.
        if (impl->video && (impl->video->width <= 0 || impl->video->height <= 0 || impl->video->width > kMaxSide ||
                            impl->video->height > kMaxSide))
            avcodec_free_context(&impl->video);
        if (impl->video) {
            AVRational rate = av_guess_frame_rate(impl->format, impl->format->streams[impl->videoIndex], nullptr);
            // The duration is the inverse of the rate: 25/1 gives 0.04 seconds.
            if (rate.num > 0 && rate.den > 0) impl->frameSeconds = av_q2d(av_inv_q(rate));
        }
    }
    if (impl->audioIndex >= 0) {
        impl->audio = impl->OpenDecoder(impl->audioIndex);
        // Audio that cannot be resampled is dropped rather than failing the movie.
        if (impl->audio && !impl->OpenResampler()) avcodec_free_context(&impl->audio);
    }
    if (!impl->video && !impl->audio) {
        error = "VFW_E_CANNOT_RENDER";
        reason = "the movie holds no picture or sound that ffmpeg can decode";
        return nullptr;
    }
    impl->packet = av_packet_alloc();
    impl->frame = av_frame_alloc();
    if (!impl->packet || !impl->frame) {
        error = "E_OUTOFMEMORY";
        reason = "out of memory";
        return nullptr;
    }
    // The output size starts at the picture's own size. Without video, videoDone makes NextFrame
    // return false at once.
    if (impl->video) {
        impl->outWidth = impl->video->width;
        impl->outHeight = impl->video->height;
    } else {
        impl->videoDone = true;
    }
    return std::unique_ptr<MovieDecoder>(new MovieDecoder(std::move(impl)));
}

bool MovieDecoder::HasVideo() const { return impl_->video != nullptr; }
bool MovieDecoder::HasAudio() const { return impl_->audio != nullptr; }
// Width and Height are 0 for a movie without video.
int MovieDecoder::Width() const { return impl_->video ? impl_->video->width : 0; }
int MovieDecoder::Height() const { return impl_->video ? impl_->video->height : 0; }
int MovieDecoder::OutputWidth() const { return impl_->outWidth; }
int MovieDecoder::OutputHeight() const { return impl_->outHeight; }

void MovieDecoder::SetOutputSize(int width, int height) {
    // Example: 0 becomes 1 and 5000 becomes 4096.
    impl_->outWidth = std::clamp(width, 1, kMaxSide);
    impl_->outHeight = std::clamp(height, 1, kMaxSide);
}

bool MovieDecoder::NextFrame(std::vector<uint32_t>& pixels, double& seconds) {
    Impl& d = *impl_;
    // Returns false with no video, or once the decoder has been drained.
    if (!d.video || d.videoDone) return false;
    for (;;) {
        int r = avcodec_receive_frame(d.video, d.frame);
        if (r >= 0) {
            AVFrame* f = d.frame;
            // Frames of an out-of-range size are skipped, not returned.
            if (f->width <= 0 || f->height <= 0 || f->width > kMaxSide || f->height > kMaxSide) {
                av_frame_unref(f);
                continue;
            }
            // The cached context is reused while the input size, format and output size stay the
            // same, and rebuilt when any of them changes.
            d.sws = sws_getCachedContext(d.sws, f->width, f->height, AVPixelFormat(f->format), d.outWidth, d.outHeight,
                                         AV_PIX_FMT_BGR0, SWS_BILINEAR, nullptr, nullptr, nullptr);
            if (!d.sws) {
                av_frame_unref(f);
                continue;
            }
            // One 32-bit pixel per output point; the row stride is outWidth × 4 bytes.
            pixels.assign(size_t(d.outWidth) * size_t(d.outHeight), 0);
            uint8_t* dst[4] = {reinterpret_cast<uint8_t*>(pixels.data()), nullptr, nullptr, nullptr};
            int dstStride[4] = {d.outWidth * 4, 0, 0, 0};
            sws_scale(d.sws, f->data, f->linesize, 0, f->height, dst, dstStride);
            int64_t ts = f->best_effort_timestamp;
            // Time is the timestamp times the stream's time base: 3600 at 1/90000 is 0.04 s.
            // Without a timestamp it is the previous time plus frameSeconds.
            double t = ts == AV_NOPTS_VALUE ? d.lastSeconds + d.frameSeconds
                                            : double(ts) * av_q2d(d.format->streams[d.videoIndex]->time_base);
            AVStream* st = d.format->streams[d.videoIndex];
            // Subtracting the stream's start time makes the first frame come near 0; anything
            // still negative is clamped to 0.
            if (st->start_time != AV_NOPTS_VALUE && ts != AV_NOPTS_VALUE) t -= double(st->start_time) * av_q2d(st->time_base);
            if (t < 0) t = 0;
            d.lastSeconds = t;
            seconds = t;
            av_frame_unref(f);
            return true;
        }
        // AVERROR_EOF comes only after the flush, once the last buffered frame has been given out.
        if (r == AVERROR_EOF) {
            d.videoDone = true;
            return false;
        }
        // The decoder wants more: read on. At the end of the file the
        // decoder was flushed, so it gives its last frames and then EOF.
        if (d.eof) {
            d.videoDone = true;
            return false;
        }
        // A packet may feed only audio, so the loop asks the video decoder again.
        d.ReadPacket();
    }
}

void MovieDecoder::ReadToEnd() {
    // Every remaining packet is read; audio reaches the queue, and the final read ends it.
    while (impl_->ReadPacket()) {
    }
}

std::shared_ptr<StreamSource> MovieDecoder::Sound() const { return impl_->sound; }
// Counts every frame ever pushed: twice kMixRate frames read as 2 seconds.
double MovieDecoder::SoundSeconds() const { return double(impl_->sound->Total()) / kMixRate; }
size_t MovieDecoder::SoundBuffered() const { return impl_->sound->Buffered(); }

}  // namespace platform::audio
