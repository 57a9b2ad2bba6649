/*
 * Plays decoded clips on SDL_mixer channels and hands out voice ids that expire when their channel
 * is reused. loadClip() attaches a decoded chunk to a clip, play() puts it on a free channel and
 * records the id in channelVoice_, and the other voice calls go through channelOf() to reject
 * stale ids. If the audio output cannot be opened, open_ stays false and playback calls do
 * nothing.
 */
#include "engine/sdl/sdl_audio_device.h"

#include <algorithm>

#include <SDL.h>
#include <SDL_mixer.h>

#include "engine/audio/sound_file.h"
#include "engine/core/log.h"

namespace engine {

namespace {
// Serial 3 on channel 5 gives 3 * 256 + 5 = 773, leaving 24 bits for the serial.
constexpr int kChannelBits = 8;  // voice id = serial << 8 | channel
}

// The upper limit of 255 voices keeps each channel number within the low 8 bits of an id.
SdlAudioDevice::SdlAudioDevice(int voices) : voices_(std::clamp(voices, 1, (1 << kChannelBits) - 1)) {
    auto log = logger("audio");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log->warn("no audio device ({}); the game runs silent", SDL_GetError());
        return;
    }
    // Set before the mixer is opened, so the destructor still shuts the subsystem down if opening
    // fails.
    subsystem_ = true;
    Mix_Init(MIX_INIT_OGG | MIX_INIT_MP3);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        log->warn("could not open audio output ({}); the game runs silent", Mix_GetError());
        return;
    }
    open_ = true;
    // The mixer returns how many channels it really allocated, and channelVoice_ must match that
    // count.
    voices_ = Mix_AllocateChannels(voices_);
    channelVoice_.assign(size_t(voices_), 0);
}

SdlAudioDevice::~SdlAudioDevice() {
    if (open_) {
        Mix_HaltChannel(-1);
        Mix_CloseAudio();
    }
    if (subsystem_) {
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

Result<AudioClipPtr> SdlAudioDevice::loadClip(const std::string& path) {
    auto described = describeClipFile(path);
    if (!described) return fail(described.error());
    std::shared_ptr<AudioClip> clip = std::move(*described);
    if (!open_) return AudioClipPtr(clip);  // silent: checked, nothing to decode into

    Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
    if (!chunk) return fail("sound file " + path + " could not be decoded: " + Mix_GetError());
    int freq = 0, channels = 0;
    Uint16 format = 0;
    if (Mix_QuerySpec(&freq, &format, &channels) && freq > 0 && channels > 0) {
        int bytes = SDL_AUDIO_BITSIZE(format) / 8;
        // Bytes divided by bytes per second: at 44100 Hz, stereo, 16 bits, 352800 bytes last 2
        // seconds. The output spec applies because loading converts the chunk to it.
        clip->length = float(double(chunk->alen) / double(freq * channels * std::max(1, bytes)));
    }
    // The chunk is freed when the last owner of samples lets go, so clips can be shared freely
    // between callers.
    clip->samples = std::shared_ptr<void>(chunk, [](void* c) { Mix_FreeChunk(static_cast<Mix_Chunk*>(c)); });
    return AudioClipPtr(clip);
}

void SdlAudioDevice::apply(int channel, float gain, float pan) {
    Mix_Volume(channel, int(std::clamp(gain, 0.0f, 1.0f) * MIX_MAX_VOLUME + 0.5f));
    pan = std::clamp(pan, -1.0f, 1.0f);
    // Panning only lowers the opposite side: pan 0.5 gives left 127 and right 255, and the centre
    // leaves both at 255.
    auto left = Uint8(255.0f * (1.0f - std::max(0.0f, pan)));
    auto right = Uint8(255.0f * (1.0f + std::min(0.0f, pan)));
    Mix_SetPanning(channel, left, right);
}

VoiceId SdlAudioDevice::play(const AudioClipPtr& clip, const VoiceStart& start) {
    if (!open_ || !clip || !clip->samples) return 0;
    auto* chunk = static_cast<Mix_Chunk*>(clip->samples.get());
    // Start muted so the first buffer is not mixed at the last voice's volume.
    int channel = -1;
    // Takes the first idle channel and never cuts off a running voice. Paused channels count as
    // playing, so they stay reserved; when all are busy the result is 0.
    for (int ch = 0; ch < voices_; ++ch)
        if (!Mix_Playing(ch)) {
            channel = ch;
            break;
        }
    if (channel < 0) return 0;
    Mix_Volume(channel, 0);
    if (Mix_PlayChannel(channel, chunk, start.loop ? -1 : 0) < 0) return 0;
    serial_ = (serial_ + 1) & ((1u << (32 - kChannelBits)) - 1);
    // Serial 0 is skipped because on channel 0 it would produce id 0, which means no voice.
    if (serial_ == 0) serial_ = 1;
    VoiceId id = (serial_ << kChannelBits) | uint32_t(channel);
    channelVoice_[size_t(channel)] = id;
    apply(channel, start.gain, start.pan);
    return id;
}

// The full id must match, not just the channel bits, so an old id cannot control the sound that
// replaced it. A voice that ended by itself still resolves until its channel is reused, which is
// why setVoice() and sounding() also ask the mixer.
int SdlAudioDevice::channelOf(VoiceId voice) const {
    if (!open_ || voice == 0) return -1;
    int channel = int(voice & ((1u << kChannelBits) - 1));
    if (channel >= voices_ || channelVoice_[size_t(channel)] != voice) return -1;
    return channel;
}

void SdlAudioDevice::setVoice(VoiceId voice, float gain, float pan) {
    int ch = channelOf(voice);
    if (ch >= 0 && Mix_Playing(ch)) apply(ch, gain, pan);
}

void SdlAudioDevice::stop(VoiceId voice) {
    int ch = channelOf(voice);
    if (ch < 0) return;
    Mix_HaltChannel(ch);
    // Forgetting the id makes later calls with it do nothing, even before the channel is reused.
    channelVoice_[size_t(ch)] = 0;
}

void SdlAudioDevice::pause(VoiceId voice) {
    int ch = channelOf(voice);
    if (ch >= 0) Mix_Pause(ch);
}

void SdlAudioDevice::resume(VoiceId voice) {
    int ch = channelOf(voice);
    if (ch >= 0) Mix_Resume(ch);
}

bool SdlAudioDevice::sounding(VoiceId voice) const {
    int ch = channelOf(voice);
    return ch >= 0 && Mix_Playing(ch);  // paused channels still count as playing
}

}  // namespace engine
