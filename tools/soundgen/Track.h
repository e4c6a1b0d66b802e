#pragma once
// A stereo sample buffer that recipes mix into. A looped track wraps every write around its end, so
// a note or an echo that rings past the loop point continues at the start and the loop joins
// without a click.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace soundgen {

class Track {
public:
    Track(float seconds, bool looped, int channels = 2, int rate = 44100);

    int rate() const { return _rate; }
    int channels() const { return _channels; }
    bool looped() const { return _looped; }
    std::size_t frames() const { return _l.size(); }
    float seconds() const { return static_cast<float>(frames()) / static_cast<float>(_rate); }
    float Time(std::size_t frame) const { return static_cast<float>(frame) / static_cast<float>(_rate); }

    // Adds a sample at `frame` (which may lie past the end: looped tracks wrap, others drop it).
    void Add(long long frame, float l, float r);
    void AddMono(long long frame, float v, float pan = 0.0f);

    // Renders a voice `length` seconds long from `start` seconds: fn(t) returns the mono value at
    // time t since the voice began; it is panned and scaled into the track.
    void Voice(float start, float length, float gain, float pan, const std::function<float(float t)>& fn);
    void VoiceStereo(float start, float length, float gain, const std::function<void(float t, float& l, float& r)>& fn);

    // Runs a stateful stereo effect over the whole track. On a looped track the effect first runs
    // once over the track to fill its memory, so what comes out is the steady state of the loop
    // playing forever and the end flows into the start.
    void Process(const std::function<void(float& l, float& r)>& effect);
    // The same with the frame index, for effects whose settings change over the track (they must
    // repeat with the loop for a looped track).
    void ProcessIndexed(const std::function<void(std::size_t frame, float& l, float& r)>& effect);
    // Adds white noise, independent in each channel. Noise that is to be filtered goes into the
    // track first, so a looped track's filter input repeats and the filtered output joins.
    void AddNoise(std::uint64_t seed, float gain);
    // Mixes `other` scaled by `gain` into this track frame by frame (same length and rate).
    void Mix(const Track& other, float gain = 1.0f);

    // Scales so the loudest sample reaches `peakDb` (dBFS); a silent track stays silent.
    void Normalize(float peakDb);
    // Fades the first and last moments of a one-shot so it starts and ends on silence.
    void FadeEdges(float inSeconds, float outSeconds);
    // Trims trailing near-silence of a one-shot (keeps at least `minSeconds`).
    void TrimTail(float thresholdDb, float minSeconds);

    const std::vector<float>& left() const { return _l; }
    const std::vector<float>& right() const { return _r; }
    // Interleaved samples in the track's channel count (mono takes the mid of both sides).
    std::vector<float> Interleaved() const;

private:
    int _rate;
    int _channels;
    bool _looped;
    std::vector<float> _l, _r;
};

}  // namespace soundgen
