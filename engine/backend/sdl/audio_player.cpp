#include "engine/backend/sdl/audio_player.h"

#include "engine/content/library.h"
#include "engine/core/scene.h"
#include "engine/media/audio_source.h"
#include "engine/platform/log.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <set>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine {

namespace {
constexpr int kFirstChannels = 64;
// Clips decoded off the main thread: Ogg music takes a tenth of a second or more per minute
// of sound, where a WAV cue is read in well under a millisecond.
bool decodedAside(const std::string& clip) {
    return clip.size() > 4 && SDL_strcasecmp(clip.c_str() + clip.size() - 4, ".ogg") == 0;
}
constexpr int kMostChannels = 512;
constexpr Uint32 kSubsystems = SDL_INIT_AUDIO | SDL_INIT_EVENTS; // events: to hear of a lost device
} // namespace

// The mixer decodes Ogg into a buffer up to twice the size of the samples; a minute and a half
// of music is 16 MB of samples. Moves them into a buffer of their own size.
Mix_Chunk* tight(Mix_Chunk* chunk) {
    if (!chunk || !chunk->allocated || chunk->alen == 0) return chunk;
    auto* bytes = static_cast<Uint8*>(SDL_malloc(chunk->alen));
    if (!bytes) return chunk;
    SDL_memcpy(bytes, chunk->abuf, chunk->alen);
    Mix_Chunk* fitted = Mix_QuickLoad_RAW(bytes, chunk->alen);
    if (!fitted) {
        SDL_free(bytes);
        return chunk;
    }
    fitted->allocated = 1; // Mix_FreeChunk frees the samples too, as with any loaded chunk
    fitted->volume = chunk->volume;
    Mix_FreeChunk(chunk);
    return fitted;
}

// Decodes clips one after another on a thread of its own; the main thread collects them.
class ClipDecoder {
public:
    ~ClipDecoder() { stop(); }

    // Queues a clip (first in line when `urgent`) unless it is queued or decoded already.
    void request(const std::string& clip, const std::string& file, bool urgent) {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!asked_.insert(clip).second) {
            if (urgent) // move it to the front while it still waits
                for (auto it = queue_.begin(); it != queue_.end(); ++it)
                    if (it->first == clip) {
                        auto job = *it;
                        queue_.erase(it);
                        queue_.push_front(job);
                        break;
                    }
            return;
        }
        if (urgent)
            queue_.emplace_front(clip, file);
        else
            queue_.emplace_back(clip, file);
        ++unfinished_;
#ifndef __EMSCRIPTEN__
        if (!thread_.joinable()) thread_ = std::thread([this] { run(); });
        wake_.notify_one();
#endif
    }
    bool asked(const std::string& clip) {
        std::lock_guard<std::mutex> lock(mutex_);
        return asked_.count(clip) != 0;
    }
    // True while a clip asked for is queued or being decoded.
    bool busy() {
        std::lock_guard<std::mutex> lock(mutex_);
        return unfinished_ > 0;
    }
    // A collected clip that was freed: the next request decodes it again.
    void forget(const std::string& clip) {
        std::lock_guard<std::mutex> lock(mutex_);
        asked_.erase(clip);
    }
    // Hands over what was decoded since the last call: clip, chunk (null: it failed) and why.
    struct Done {
        std::string clip;
        Mix_Chunk* chunk;
        std::string error;
    };
    std::vector<Done> collect() {
#ifdef __EMSCRIPTEN__
        decodeQueued(); // a page has no thread of its own to decode on
#endif
        std::lock_guard<std::mutex> lock(mutex_);
        return std::exchange(done_, {});
    }
    // Stops after the clip being decoded; what was decoded and not collected is freed.
    void stop() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stopping_ = true;
            unfinished_ -= queue_.size();
            queue_.clear();
        }
        wake_.notify_one();
        if (thread_.joinable()) thread_.join();
        for (Done& d : done_)
            if (d.chunk) Mix_FreeChunk(d.chunk);
        done_.clear();
        asked_.clear();
        stopping_ = false;
    }

private:
#ifdef __EMSCRIPTEN__
    // The browser build runs on one thread: what was asked for is decoded when collected.
    void decodeQueued() {
        while (!queue_.empty()) {
            auto [clip, file] = queue_.front();
            queue_.pop_front();
            Mix_Chunk* chunk = tight(Mix_LoadWAV(file.c_str()));
            done_.push_back({clip, chunk, chunk ? "" : Mix_GetError()});
            --unfinished_;
        }
    }
#endif
    void run() {
        std::unique_lock<std::mutex> lock(mutex_);
        for (;;) {
            wake_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
            if (stopping_) return;
            auto [clip, file] = queue_.front();
            queue_.pop_front();
            lock.unlock();
            Mix_Chunk* chunk = tight(Mix_LoadWAV(file.c_str()));
            std::string error = chunk ? "" : Mix_GetError();
            lock.lock();
            done_.push_back({clip, chunk, error});
            --unfinished_;
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::thread thread_;
    bool stopping_ = false;
    std::deque<std::pair<std::string, std::string>> queue_; // clip, file
    std::set<std::string> asked_;
    std::vector<Done> done_;
    std::size_t unfinished_ = 0;
};

struct AudioPlayer::State {
    // One copy of a source's clip on a mixer channel.
    struct Copy {
        int channel = -1;
        bool loop = false;
        bool paused = false;
        int volume = -1;
        bool ended = false;              // the mixer finished it, or gave its channel to another copy
        std::shared_ptr<Mix_Chunk> part; // a clip started part way in: its own copy of the samples
    };
    struct Voice {
        ObjectHandle object; // tells a source apart from a new one at a reused address
        int playCount = 0;
        std::string clip;
        std::uint64_t seen = 0;
        std::vector<Copy> copies; // the oldest first
        // Played while its clip was still being decoded: it starts when the clip is ready, as
        // far in as it would be by then.
        bool waiting = false;
        Uint64 waitingSince = 0; // performance counter
    };

    std::unordered_map<const AudioSource*, Voice> voices;
    std::vector<const AudioSource*> owners;   // by channel: the source whose sound it carries
    std::map<std::string, Mix_Chunk*> chunks; // null for clips that failed to load
    std::set<std::string> warned;
    std::uint64_t syncs = 0;
    std::size_t preloaded = 0; // of Library::soundsNamed
    ClipDecoder decoder;
    std::unordered_map<std::string, std::uint64_t> musicPlayed; // decoded aside: the last sync it sounded
    bool mixInit = false;
    std::atomic<bool> deviceLost{false};

    // Runs on whichever thread posts the event (the audio thread for a lost device).
    static int watch(void* self, SDL_Event* event) {
        if (event->type == SDL_AUDIODEVICEREMOVED && !event->adevice.iscapture)
            static_cast<State*>(self)->deviceLost = true;
        return 0;
    }

    void warnOnce(const std::string& key, const std::string& line) {
        if (warned.insert(key).second) log::warning(line);
    }

    void cannotPlay(const std::string& clip, const std::string& why) {
        warnOnce("clip:" + clip, "cannot play sound \"" + clip + "\": " + why);
    }
    // The clip's samples; null when it cannot load, or (`pending` set) while it is decoded aside.
    Mix_Chunk* chunk(Library& library, const Asset& clip, bool* pending = nullptr, bool urgent = true) {
        if (pending) *pending = false;
        auto it = chunks.find(clip.path);
        if (it != chunks.end()) return it->second;
        std::string file = library.resolve(clip).string();
        if (decodedAside(clip.path)) {
            decoder.request(clip.path, file, urgent);
            if (pending) *pending = true;
            return nullptr;
        }
        Mix_Chunk* c = Mix_LoadWAV(file.c_str());
        if (!c) cannotPlay(clip.path, Mix_GetError());
        chunks[clip.path] = c;
        return c;
    }
    // Takes in what the decoder finished since the last sync.
    void collectDecoded() {
        for (ClipDecoder::Done& d : decoder.collect()) {
            if (!d.chunk) cannotPlay(d.clip, d.error);
            chunks[d.clip] = d.chunk;
        }
    }
    bool pendingClip(const std::string& clip) {
        return decodedAside(clip) && !chunks.count(clip) && decoder.asked(clip);
    }
    // Frees music no source has played for a while (a season's theme, the title's): decoded, a
    // minute and a half of it is 16 MB. Played again, it is decoded again first.
    void releaseUnusedMusic(std::uint64_t now) {
        for (auto it = musicPlayed.begin(); it != musicPlayed.end();) {
            auto chunk = chunks.find(it->first);
            bool onChannel = false;
            if (chunk != chunks.end() && chunk->second)
                for (int c = 0; c < static_cast<int>(owners.size()) && !onChannel; ++c)
                    onChannel = Mix_GetChunk(c) == chunk->second && Mix_Playing(c);
            if (now - it->second <= AudioPlayer::kMusicKeptSyncs || onChannel) {
                ++it;
                continue;
            }
            if (chunk != chunks.end()) {
                if (chunk->second) Mix_FreeChunk(chunk->second);
                chunks.erase(chunk);
                decoder.forget(it->first);
            }
            it = musicPlayed.erase(it);
        }
    }

    // Frees the copy's channel, unless the mixer already handed it to another copy.
    void release(const AudioSource* key, Copy& c) {
        if (c.channel >= 0 && c.channel < static_cast<int>(owners.size()) && owners[c.channel] == key) {
            if (!c.ended) Mix_HaltChannel(c.channel);
            owners[c.channel] = nullptr;
        }
        c.channel = -1;
        c.part.reset(); // the mixer no longer reads it
    }
    void releaseAll(const AudioSource* key, Voice& v) {
        for (Copy& c : v.copies)
            release(key, c);
        v.copies.clear();
    }

    // The clip from `seconds` in: a looping clip turned round so that it still loops without a
    // seam (the rest of it, then its beginning), otherwise only the rest. Null when the whole
    // clip will do, or (`pastEnd` set) when a clip that does not loop has nothing left.
    static std::shared_ptr<Mix_Chunk> from(const Mix_Chunk* c, double seconds, bool loop, bool& pastEnd) {
        pastEnd = false;
        int frequency = 0, channels = 0;
        Uint16 format = 0;
        if (seconds <= 0 || !Mix_QuerySpec(&frequency, &format, &channels)) return nullptr;
        const Uint32 frame = static_cast<Uint32>(SDL_AUDIO_BITSIZE(format) / 8 * channels);
        const Uint32 frames = frame > 0 ? c->alen / frame : 0;
        auto offset = static_cast<Uint64>(seconds * frequency);
        if (frames == 0) return nullptr;
        if (!loop && offset >= frames) {
            pastEnd = true;
            return nullptr;
        }
        offset %= frames;
        if (offset == 0) return nullptr;
        const Uint32 at = static_cast<Uint32>(offset) * frame;
        const Uint32 length = loop ? c->alen : c->alen - at;
        auto* bytes = static_cast<Uint8*>(SDL_malloc(length));
        if (!bytes) return nullptr;
        SDL_memcpy(bytes, c->abuf + at, c->alen - at);
        if (loop) SDL_memcpy(bytes + (c->alen - at), c->abuf, at);
        Mix_Chunk* part = Mix_QuickLoad_RAW(bytes, length);
        if (!part) {
            SDL_free(bytes);
            return nullptr;
        }
        return std::shared_ptr<Mix_Chunk>(part, [bytes](Mix_Chunk* p) {
            Mix_FreeChunk(p); // frees the chunk only: its samples are ours
            SDL_free(bytes);
        });
    }

    int playOnFreeChannel(Mix_Chunk* c, bool loop) {
        int channel = Mix_PlayChannel(-1, c, loop ? -1 : 0);
        if (channel < 0 && static_cast<int>(owners.size()) < kMostChannels) {
            owners.resize(std::min(owners.size() * 2, static_cast<std::size_t>(kMostChannels)), nullptr);
            Mix_AllocateChannels(static_cast<int>(owners.size()));
            channel = Mix_PlayChannel(-1, c, loop ? -1 : 0);
        }
        return channel;
    }

    // Starts a copy of the source's clip at its start time (`offset`) or its beginning; false
    // when it cannot sound at all.
    // `late`: seconds the start was held back (its clip was still being decoded).
    bool start(Library& library, const AudioSource* key, Copy& copy, const AudioSource& s, bool offset,
               double late = 0) {
        release(key, copy);
        copy = Copy{};
        copy.loop = s.loop;
        if (s.clip.empty()) return false;
        Mix_Chunk* c = chunk(library, s.clip);
        if (!c) return false;
        if (double seconds = (offset ? s.startTime : 0) + late; seconds > 0) {
            bool pastEnd = false;
            copy.part = from(c, seconds, s.loop, pastEnd);
            if (pastEnd) return false; // started past its end: nothing left to hear
            if (copy.part) c = copy.part.get();
        }
        int channel = playOnFreeChannel(c, s.loop);
        if (channel < 0) {
            warnOnce("channels",
                     "all " + std::to_string(owners.size()) + " sound channels are busy; sounds are dropped");
            return false;
        }
        if (channel >= static_cast<int>(owners.size())) owners.resize(channel + 1, nullptr);
        // A channel the mixer hands out is free: whichever copy held it has finished.
        if (const AudioSource* previous = owners[channel]) {
            if (auto it = voices.find(previous); it != voices.end())
                for (Copy& other : it->second.copies)
                    if (&other != &copy && other.channel == channel) {
                        other.ended = true;
                        other.channel = -1;
                    }
        }
        owners[channel] = key;
        copy.channel = channel;
        return true;
    }

    // Adds a copy that starts now, making room by dropping the oldest at the limit.
    void startCopy(Library& library, const AudioSource* key, Voice& v, const AudioSource& s, bool offset,
                   std::size_t limit, double late = 0) {
        while (!v.copies.empty() && v.copies.size() >= limit) {
            release(key, v.copies.front());
            v.copies.erase(v.copies.begin());
        }
        v.copies.emplace_back();
        if (!start(library, key, v.copies.back(), s, offset, late)) v.copies.pop_back();
    }
};

AudioPlayer::AudioPlayer(Library& library) : library_(library), state_(std::make_unique<State>()) {}

AudioPlayer::~AudioPlayer() {
    shutDown();
}

bool AudioPlayer::init() {
    if (ready_) return true;
    if (SDL_InitSubSystem(kSubsystems) != 0) {
        log::warning(std::string("no audio device (") + SDL_GetError() + "); the game plays silent");
        return false;
    }
    if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        log::warning(std::string("no audio device (") + Mix_GetError() + "); the game plays silent");
        SDL_QuitSubSystem(kSubsystems);
        return false;
    }
    // OGG clips need the decoder; WAV works without it, so a missing one only shows per clip.
    state_->mixInit = (Mix_Init(MIX_INIT_OGG) & MIX_INIT_OGG) != 0;
    state_->owners.assign(static_cast<std::size_t>(Mix_AllocateChannels(kFirstChannels)), nullptr);
    state_->deviceLost = false;
    SDL_AddEventWatch(&State::watch, state_.get());
    ready_ = true;
    return true;
}

void AudioPlayer::shutDown() {
    if (!ready_) return;
    ready_ = false;
    SDL_DelEventWatch(&State::watch, state_.get());
    state_->decoder.stop();
    Mix_HaltChannel(-1);
    for (auto& [path, chunk] : state_->chunks)
        if (chunk) Mix_FreeChunk(chunk);
    state_->chunks.clear();
    state_->musicPlayed.clear();
    state_->voices.clear();
    state_->owners.clear();
    Mix_CloseAudio();
    if (state_->mixInit) Mix_Quit();
    state_->mixInit = false;
    SDL_QuitSubSystem(kSubsystems);
}

std::size_t AudioPlayer::voiceCount() const {
    return state_->voices.size();
}

std::size_t AudioPlayer::clipCount() const {
    return state_->chunks.size();
}

void AudioPlayer::waitForDecoding() {
    // Up to 20 s: a stuck decoder must not hang a caller for ever.
    for (int i = 0; i < 2000 && state_->decoder.busy(); ++i)
        SDL_Delay(10);
    state_->collectDecoded();
}

void AudioPlayer::reread(const std::vector<std::string>& files) {
    if (!ready_) return;
    State& st = *state_;
    for (const std::string& clip : files) {
        // Its sources let go of it first; the next sync finds them sounding and starts them
        // again as new ones, with the clip read afresh.
        for (auto v = st.voices.begin(); v != st.voices.end();) {
            if (v->second.clip != clip) {
                ++v;
                continue;
            }
            st.releaseAll(v->first, v->second);
            v = st.voices.erase(v);
        }
        if (auto it = st.chunks.find(clip); it != st.chunks.end()) {
            if (it->second) Mix_FreeChunk(it->second);
            st.chunks.erase(it);
        }
        st.decoder.forget(clip);
        st.musicPlayed.erase(clip);
        st.warned.erase("clip:" + clip); // a mended file that breaks again says so again
    }
}

void AudioPlayer::sync(Scene& scene) {
    if (!ready_) return;
    State& st = *state_;
    if (st.deviceLost) {
        log::warning("the audio device went away; the game plays silent");
        shutDown();
        return;
    }
    const std::uint64_t now = ++st.syncs;
    // Every cue the content names is read ahead; music is decoded aside when first played, so
    // no frame waits for a decoder and only the music in use takes memory.
    for (const auto& named = library_.soundsNamed(); st.preloaded < named.size(); ++st.preloaded)
        if (!decodedAside(named[st.preloaded])) st.chunk(library_, Asset{named[st.preloaded]});
    st.collectDecoded();
    if (now % 60 == 0) st.releaseUnusedMusic(now);

    // First every finished sound, before any new one can take its channel.
    for (auto& [key, v] : st.voices)
        for (State::Copy& c : v.copies)
            if (!c.ended && (c.channel < 0 || !Mix_Playing(c.channel))) c.ended = true;

    for (GameObject* o : scene.allInHierarchyOrder()) {
        for (auto& component : o->components()) {
            auto* s = dynamic_cast<AudioSource*>(component.get());
            if (!s) continue;
            auto it = st.voices.find(s);
            if (it != st.voices.end() && it->second.object != o->handle()) {
                st.releaseAll(s, it->second); // the old source is gone; this one is new
                st.voices.erase(it);
                it = st.voices.end();
            }
            if (!s->playing) {
                if (it != st.voices.end()) {
                    st.releaseAll(s, it->second);
                    st.voices.erase(it);
                }
                if (!leaveSceneState_) s->copies = 0;
                continue;
            }
            const auto limit = static_cast<std::size_t>(std::max(1, s->voices));
            const bool known = it != st.voices.end();
            if (!known) {
                State::Voice fresh;
                fresh.object = o->handle();
                fresh.clip = s->clip.path;
                it = st.voices.emplace(s, std::move(fresh)).first;
            }
            State::Voice& v = it->second;
            v.seen = now;
            if (decodedAside(s->clip.path)) st.musicPlayed[s->clip.path] = now;
            if (v.waiting && (v.clip != s->clip.path || !st.pendingClip(v.clip))) {
                // Its clip is ready (or it has another now): start as far in as it would be.
                v.waiting = false;
                double late = v.clip == s->clip.path
                                  ? static_cast<double>(SDL_GetPerformanceCounter() - v.waitingSince) /
                                        static_cast<double>(SDL_GetPerformanceFrequency())
                                  : 0;
                if (v.clip == s->clip.path) st.startCopy(library_, s, v, *s, true, limit, late);
            }

            // Copies that ended: one played out is gone, a loop (whose channel was lost) starts again.
            for (std::size_t i = 0; i < v.copies.size();) {
                State::Copy& c = v.copies[i];
                if (c.ended && !c.loop) {
                    st.release(s, c);
                    v.copies.erase(v.copies.begin() + static_cast<std::ptrdiff_t>(i));
                    continue;
                }
                if (c.ended && !st.start(library_, s, c, *s, false)) {
                    v.copies.erase(v.copies.begin() + static_cast<std::ptrdiff_t>(i));
                    continue;
                }
                ++i;
            }
            // A new clip silences the old one's copies; without a Play it starts from its beginning.
            if (known && v.clip != s->clip.path) {
                st.releaseAll(s, v);
                if (v.playCount == s->playCount) st.startCopy(library_, s, v, *s, false, limit);
            }
            v.clip = s->clip.path;
            // Plays since the last sync (one frame) start one copy, the oldest giving way at the
            // limit: copies started at the same instant would only sound louder.
            if (!known || v.playCount != s->playCount) {
                st.startCopy(library_, s, v, *s, true, limit);
                v.playCount = s->playCount;
            }
            while (v.copies.size() > limit) { // the limit was lowered
                st.release(s, v.copies.front());
                v.copies.erase(v.copies.begin());
            }
            if (v.copies.empty() && !v.waiting && st.pendingClip(s->clip.path)) {
                v.waiting = true; // held until the decoder has the clip
                v.waitingSince = SDL_GetPerformanceCounter();
            }
            if (v.copies.empty() && v.waiting) {
                if (!leaveSceneState_) s->copies = 0;
                continue;
            }
            if (v.copies.empty() && leaveSceneState_) continue; // known and silent until the next Play
            if (v.copies.empty()) {
                // Played to its end, or it cannot sound at all (no clip, bad file, no channel):
                // the source reads as stopped, as rules expect.
                s->playing = false;
                s->paused = false;
                s->copies = 0;
                st.voices.erase(it);
                continue;
            }
            if (!leaveSceneState_) s->copies = static_cast<int>(v.copies.size());

            bool hold = s->paused || !o->activeInHierarchy();
            int volume = static_cast<int>(std::clamp(s->volume, 0.0f, 1.0f) * MIX_MAX_VOLUME + 0.5f);
            for (State::Copy& c : v.copies) {
                if (hold != c.paused) {
                    if (hold)
                        Mix_Pause(c.channel);
                    else
                        Mix_Resume(c.channel);
                    c.paused = hold;
                }
                if (volume != c.volume) {
                    Mix_Volume(c.channel, volume);
                    c.volume = volume;
                }
            }
        }
    }

    // Sources no longer in the scene (removed, or another scene loaded) fall silent.
    for (auto it = st.voices.begin(); it != st.voices.end();) {
        if (it->second.seen == now) {
            ++it;
            continue;
        }
        st.releaseAll(it->first, it->second);
        it = st.voices.erase(it);
    }
}

} // namespace engine
