/*
 * Plays a movie file in a blocking loop: it opens a decoder, feeds its sound to the host's mixer,
 * and draws each due frame over a scaled copy of the game's 320×240 picture on the logical
 * display. Frames are decoded one ahead into a pending buffer and swapped into the current one
 * when the clock reaches them. The clock pauses while the window is inactive. The host's callbacks
 * place rectangles, supply the background and pump events, and DefaultPump is used when none is
 * given. Quitting or pressing F12 unwinds the loop by exception, and PlaybackGuard undoes the
 * audio and cursor changes on every exit.
 */
#include "media/movie/movie_player.h"

#include <algorithm>
#include <vector>

#include "data/errors.h"
#include "data/stderr_note.h"
#include "media/platform_errors.h"
#include "platform/audio/mixer.h"
#include "platform/audio/movie_decoder.h"

namespace {

constexpr int kScreenWidth = 320;
constexpr int kScreenHeight = 240;

// Quit and a fresh F12 press leave playback by throwing; held-key repeats are ignored.
void DefaultPump() {
    auto& sys = platform::Sys();
    sys.PumpEvents();
    platform::Event e;
    while (sys.PollEvent(e)) {
        if (e.type == platform::Event::Type::Quit) throw ESorvoDrawAbort{};
        if (e.type == platform::Event::Type::KeyDown && e.key == platform::Key::F12 && !e.repeat)
            throw ESorvoDrawReset{};
    }
}

// Draws the screen picture and the movie frame onto the logical screen and
// shows it.
class Compositor {
public:
    explicit Compositor(const MovieHost& host) : host_(host) {}

    // Without a place callback, rectangles are used as given.
    platform::Rect Place(platform::Rect r) const { return host_.place ? host_.place(r) : r; }

    void Show(const std::vector<uint32_t>& frame, int frameW, int frameH, platform::Rect movie) {
        // A frame buffer smaller than its stated size is not shown.
        if (frame.size() < size_t(std::max(0, frameW)) * size_t(std::max(0, frameH))) return;
        auto& display = platform::Sys().GetDisplay();
        const int lw = std::max(1, display.LogicalWidth()), lh = std::max(1, display.LogicalHeight());
        // Cleared to zero (black) each time, so areas outside both pictures are black.
        canvas_.assign(size_t(lw) * size_t(lh), 0);
        // The game's picture, scaled into its destination.
        int pitch = kScreenWidth;
        // The callback may change pitch, the background's row length in pixels; it starts at the
        // screen width.
        const uint16_t* bg = host_.background ? host_.background(pitch) : nullptr;
        if (bg) {
            platform::Rect d = Place({0, 0, kScreenWidth, kScreenHeight});
            for (int y = std::max(0, d.y); y < std::min(lh, d.y + d.h); ++y) {
                // Nearest-neighbour scaling: with the picture placed 480 high, canvas row d.y +
                // 100 reads source row 50.
                int sy = (y - d.y) * kScreenHeight / std::max(1, d.h);
                for (int x = std::max(0, d.x); x < std::min(lw, d.x + d.w); ++x) {
                    int sx = (x - d.x) * kScreenWidth / std::max(1, d.w);
                    uint16_t p = bg[size_t(sy) * size_t(pitch) + size_t(sx)];
                    // Expands 5-6-5 pixels to 8 bits per channel by repeating the top bits, so red
                    // 31 becomes 255 and 0 stays 0.
                    uint32_t r = (p >> 11) & 31, g = (p >> 5) & 63, b = p & 31;
                    canvas_[size_t(y) * size_t(lw) + size_t(x)] =
                        ((r << 3 | r >> 2) << 16) | ((g << 2 | g >> 4) << 8) | (b << 3 | b >> 2);
                }
            }
        }
        // The movie, already at its placed size.
        for (int y = 0; y < std::min(frameH, movie.h); ++y) {
            int ty = movie.y + y;
            if (ty < 0 || ty >= lh) continue;
            // The movie is drawn unscaled, clipped to both the placed rectangle and the canvas.
            for (int x = 0; x < std::min(frameW, movie.w); ++x) {
                int tx = movie.x + x;
                if (tx < 0 || tx >= lw) continue;
                canvas_[size_t(ty) * size_t(lw) + size_t(tx)] = frame[size_t(y) * size_t(frameW) + size_t(x)];
            }
        }
        display.PresentXrgb(canvas_.data(), lw, lh, lw, {0, 0, lw, lh});
    }

private:
    const MovieHost& host_;
    std::vector<uint32_t> canvas_;
};

// Takes the movie's voice out of the mixer and hides the cursor again,
// however playback ends.
struct PlaybackGuard {
    platform::audio::Mixer* mixer = nullptr;
    platform::audio::VoiceId voice = 0;
    ~PlaybackGuard() {
        // Runs on any exit, including the exceptions thrown from the pump.
        if (mixer && voice) mixer->RemoveVoice(voice);
        platform::Sys().GetDisplay().ShowCursor(false);
    }
};

// The box keeps the framework's message; its detail and stderr say which
// file it was and what is wrong with it.
EDirectShowError MovieError(const std::string& fileName, const std::string& name, const std::string& reason) {
    EDirectShowError error(name);
    NoteFileError(fileName, error, reason);
    return error;
}

}  // namespace

void PlayMovieFile(const std::string& fileName, int x, int y, int width, int height, const MovieHost& host) {
    std::string error, reason;
    auto decoder = platform::audio::MovieDecoder::Open(fileName, error, reason);
    if (!decoder) throw MovieError(fileName, error, reason);
    auto& sys = platform::Sys();
    const auto pump = host.processMessages ? host.processMessages : std::function<void()>(DefaultPump);
    Compositor compositor(host);

    // Width and height below 1 are raised to 1 before placing.
    platform::Rect movie = compositor.Place({x, y, std::max(1, width), std::max(1, height)});
    decoder->SetOutputSize(movie.w, movie.h);
    std::vector<uint32_t> current, pending;
    double pendingAt = 0;
    // The first frame is decoded before the loop; NextFrame gives its presentation time in
    // seconds.
    bool havePending = decoder->NextFrame(pending, pendingAt);
    // Each frame keeps the size it was scaled to.
    int pendingW = decoder->OutputWidth(), pendingH = decoder->OutputHeight();
    // Fails only when there is neither a decodable frame nor sound.
    if (!havePending && !decoder->HasAudio())
        throw MovieError(fileName, "VFW_E_CANNOT_RENDER", "the movie holds no picture that decodes, and no sound");
    if (!decoder->HasVideo()) decoder->ReadToEnd();
    int currentW = 0, currentH = 0;
    double lastFrameAt = 0;

    PlaybackGuard guard;
    if (host.mixer && decoder->HasAudio()) {
        guard.mixer = host.mixer;
        guard.voice = host.mixer->AddStream(decoder->Sound());
        host.mixer->Play(guard.voice, false);
    }
    sys.GetDisplay().ShowCursor(false);

    uint64_t start = sys.NowMicros();
    for (;;) {
        pump();
        if (!sys.IsActive()) {
            // Paused while the window is in the background.
            const uint64_t pausedAt = sys.NowMicros();
            if (guard.voice) guard.mixer->Stop(guard.voice);
            sys.GetDisplay().ShowCursor(true);
            while (!sys.IsActive()) {
                sys.WaitEvent(100);
                pump();
            }
            sys.GetDisplay().ShowCursor(false);
            if (guard.voice) guard.mixer->Play(guard.voice, false);
            // The start moves forward by the paused time, so playback resumes where it stopped
            // instead of skipping ahead.
            start += sys.NowMicros() - pausedAt;
        }
        // Follow a change of the presentation's scale.
        platform::Rect placed = compositor.Place({x, y, std::max(1, width), std::max(1, height)});
        // The decoder is resized only when the placed size changes; frames decoded earlier keep
        // their old size.
        if (placed.w != movie.w || placed.h != movie.h) decoder->SetOutputSize(placed.w, placed.h);
        movie = placed;

        const double t = double(sys.NowMicros() - start) / 1e6;
        bool show = false;
        // All frames due by now are consumed and only the last is shown, so a slow loop drops
        // frames rather than falling behind.
        while (havePending && pendingAt <= t) {
            std::swap(current, pending);
            currentW = pendingW;
            currentH = pendingH;
            lastFrameAt = pendingAt;
            show = true;
            havePending = decoder->NextFrame(pending, pendingAt);
            pendingW = decoder->OutputWidth();
            pendingH = decoder->OutputHeight();
        }
        if (show) compositor.Show(current, currentW, currentH, movie);
        const double videoEnd = decoder->HasVideo() ? lastFrameAt + 0.04 : 0.0;
        // Ends once no frame is pending and the clock has passed both the last frame's time plus
        // 0.04 s and the length of the sound.
        if (!havePending && t >= std::max(videoEnd, decoder->SoundSeconds())) break;
        // Sleep until the next frame is due, in short steps so events stay lively.
        double wait = havePending ? pendingAt - t : 0.01;
        // Each wait is kept between 1 and 10 ms.
        sys.SleepMicros(uint64_t(std::clamp(wait, 0.001, 0.01) * 1e6));
    }
}
