#pragma once
/// A sound loaded into memory, ready to play on any number of sources.
///
/// A file is read when the clip is loaded, and its samples are converted to the
/// device's format on a thread of their own meanwhile: a scene that names a
/// dozen sounds is not held up by them. The clip's length and its samples wait
/// for the conversion the first time they are asked for, on playing.

#include <future>
#include <memory>
#include <string>
#include <vector>

struct Mix_Chunk;

namespace Engine
{

class AudioClip
{
public:
    /// Reads a WAV or OGG file; throws with the path when it cannot be read. The clip is named `name`, or after
    /// its path when none is given.
    static std::shared_ptr<AudioClip> Load(const std::string& path, std::string name = {});
    /// A clip from mono samples in -1..1 at `rate` per second (tones for tests and beeps).
    static std::shared_ptr<AudioClip> FromSamples(const std::vector<float>& samples, int rate, std::string name);

    AudioClip(Mix_Chunk* chunk, double lengthSeconds, std::string name, std::vector<uint8_t> buffer = {});
    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    const std::string& Name() const { return m_name; }
    double Length() const { return Converted().length; }
    /// Null without an audio device: the clip then plays as silence of its length.
    Mix_Chunk* Native() const { return Converted().chunk; }

private:
    struct Samples
    {
        Mix_Chunk* chunk = nullptr;
        double length = 0.0;
    };

    /// A clip whose file `bytes` are being converted for the device.
    AudioClip(std::shared_future<Samples> converting, std::string name);
    const Samples& Converted() const;

    std::shared_future<Samples> m_samples;
    std::string m_name;
    std::vector<uint8_t> m_buffer;
};

} // namespace Engine
