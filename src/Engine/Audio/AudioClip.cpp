#include "Engine/Audio/AudioClip.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <mutex>
#include <stdexcept>

#include <SDL.h>
#include <SDL_mixer.h>

#include "CoreLib/Log/Debug.h"

namespace Engine
{

namespace
{
double LengthOf(const Mix_Chunk* chunk)
{
    int rate = 0;
    Uint16 format = 0;
    int channels = 0;
    if (chunk == nullptr || Mix_QuerySpec(&rate, &format, &channels) == 0 || rate <= 0 || channels <= 0)
    {
        return 0.0;
    }
    const int bytesPerSample = SDL_AUDIO_BITSIZE(format) / 8;
    return static_cast<double>(chunk->alen) / (static_cast<double>(bytesPerSample) * channels * rate);
}
} // namespace

AudioClip::AudioClip(Mix_Chunk* chunk, double lengthSeconds, std::string name, std::vector<uint8_t> buffer)
    : m_name(std::move(name)), m_buffer(std::move(buffer))
{
    std::promise<Samples> ready;
    ready.set_value({chunk, lengthSeconds});
    m_samples = ready.get_future().share();
}

AudioClip::AudioClip(std::shared_future<Samples> converting, std::string name)
    : m_samples(std::move(converting)), m_name(std::move(name))
{
}

const AudioClip::Samples& AudioClip::Converted() const
{
    return m_samples.get();
}

AudioClip::~AudioClip()
{
    Mix_Chunk* chunk = Converted().chunk;
    if (chunk != nullptr)
    {
        if (m_buffer.empty())
        {
            Mix_FreeChunk(chunk);
        }
        else
        {
            // The samples belong to m_buffer; only the chunk record is ours to free.
            chunk->abuf = nullptr;
            chunk->allocated = 0;
            Mix_FreeChunk(chunk);
        }
    }
}

std::shared_ptr<AudioClip> AudioClip::Load(const std::string& path, std::string name)
{
    if (name.empty())
    {
        name = path;
    }
    if (Mix_QuerySpec(nullptr, nullptr, nullptr) == 0)
    {
        // No device: measure the file without decoding it for a device.
        SDL_AudioSpec spec;
        Uint8* buffer = nullptr;
        Uint32 length = 0;
        if (SDL_LoadWAV(path.c_str(), &spec, &buffer, &length) == nullptr)
        {
            return std::make_shared<AudioClip>(nullptr, 0.0, std::move(name));
        }
        const double seconds =
            static_cast<double>(length) / (SDL_AUDIO_BITSIZE(spec.format) / 8.0 * spec.channels * spec.freq);
        SDL_FreeWAV(buffer);
        return std::make_shared<AudioClip>(nullptr, seconds, std::move(name));
    }
    std::ifstream in(path, std::ios::binary);
    if (!in)
    {
        throw std::runtime_error("cannot read sound " + path + ": the file cannot be opened");
    }
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Converting (resampling above all) is what takes the time; the device's format stays as it is while the
    // program runs. Its own thread, not the pool: the main thread may wait for it while it holds the world lock
    // that the pool's jobs wait on.
    std::shared_future<Samples> converting =
        std::async(std::launch::async,
                   [bytes = std::move(bytes), path]
                   {
                       // One at a time: the media library decodes formats other than WAV with shared state.
                       static std::mutex s_decoding;
                       const std::lock_guard<std::mutex> one(s_decoding);
                       Mix_Chunk* chunk =
                           Mix_LoadWAV_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1);
                       if (chunk == nullptr)
                       {
                           // A clip that does not decode plays as silence.
                           Core::Debug::LogError("cannot read sound " + path + ": " + Mix_GetError());
                           return Samples{};
                       }
                       return Samples{chunk, LengthOf(chunk)};
                   })
            .share();
    return std::shared_ptr<AudioClip>(new AudioClip(std::move(converting), std::move(name)));
}

std::shared_ptr<AudioClip> AudioClip::FromSamples(const std::vector<float>& samples, int rate, std::string name)
{
    if (rate <= 0)
    {
        throw std::invalid_argument("a sample rate is positive");
    }
    const double seconds = static_cast<double>(samples.size()) / rate;
    int deviceRate = 0;
    Uint16 format = 0;
    int channels = 0;
    if (Mix_QuerySpec(&deviceRate, &format, &channels) == 0)
    {
        return std::make_shared<AudioClip>(nullptr, seconds, std::move(name));
    }
    // Convert mono 16-bit to the device's format with SDL's converter.
    std::vector<int16_t> pcm(samples.size());
    for (size_t i = 0; i < samples.size(); ++i)
    {
        const float clamped = samples[i] > 1.0F ? 1.0F : (samples[i] < -1.0F ? -1.0F : samples[i]);
        pcm[i] = static_cast<int16_t>(clamped * 32767.0F);
    }
    SDL_AudioCVT cvt;
    SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, 1, rate, format, static_cast<Uint8>(channels), deviceRate);
    cvt.len = static_cast<int>(pcm.size() * sizeof(int16_t));
    std::vector<uint8_t> buffer(static_cast<size_t>(cvt.len) * static_cast<size_t>(std::max(cvt.len_mult, 1)));
    std::memcpy(buffer.data(), pcm.data(), static_cast<size_t>(cvt.len));
    cvt.buf = buffer.data();
    if (cvt.needed != 0 && SDL_ConvertAudio(&cvt) != 0)
    {
        throw std::runtime_error(std::string("cannot convert samples: ") + SDL_GetError());
    }
    const auto converted = static_cast<size_t>(cvt.needed != 0 ? cvt.len_cvt : cvt.len);
    buffer.resize(converted);
    Mix_Chunk* chunk = Mix_QuickLoad_RAW(buffer.data(), static_cast<Uint32>(buffer.size()));
    return std::make_shared<AudioClip>(chunk, seconds, std::move(name), std::move(buffer));
}

} // namespace Engine
