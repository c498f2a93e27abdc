#include "sound/sinkoutput.h"

#include "sound/endnow.h"

#include <QAudioSink>
#include <QBuffer>
#include <QMediaDevices>

#include <algorithm>

namespace sound {

namespace {

QAudioFormat formatOf(const Pcm& pcm)
{
    QAudioFormat format;
    format.setSampleRate(pcm.rate);
    format.setChannelCount(pcm.channels);
    format.setSampleFormat(QAudioFormat::Int16);
    return format;
}

// Qt's sound backend tears its server connection down at exit while the backend's own thread
// may still dispatch what the server sent, and libpulse then aborts. By then the program has
// nothing left to do: once the backend is up, the end of the program skips that tear-down and
// keeps its exit status. Registered after the backend's own clean-up, so it runs before it.
void endBeforeBackendTearDown(int status, void*) { endNow(status); }

}  // namespace

SinkOutput::Sound::Sound() = default;
SinkOutput::Sound::Sound(Sound&&) noexcept = default;
SinkOutput::Sound& SinkOutput::Sound::operator=(Sound&&) noexcept = default;
SinkOutput::Sound::~Sound() = default;

SinkOutput::SinkOutput() = default;
// Qt's sink runs the thread's events while it goes, a feed it queued for itself among them:
// stopped first, that feed finds it stopped instead of a stream that is gone. Sinks stopped too
// recently to go are kept for the rest of the program, where nothing else writes to them.
SinkOutput::~SinkOutput()
{
    stop();
    retire();
    static auto* kept = new std::deque<Sound>;
    for (Sound& s : retired_)
        kept->push_back(std::move(s));
}

void SinkOutput::retire()
{
    if (current_.sink) {
        current_.stopped.start();
        retired_.push_back(std::move(current_));
        current_ = Sound();
    }
    while (!retired_.empty() && retired_.front().stopped.hasExpired(kRetiredMs))
        retired_.pop_front();
}

void SinkOutput::play(const Pcm& pcm)
{
    stop();
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    // The backend is up now, with or without a device, and whether a sink follows or not.
    static const bool registered = on_exit(endBeforeBackendTearDown, nullptr) == 0;
    Q_UNUSED(registered);
    if (device.isNull())
        return;  // no sound device: silence
    Pcm sound = pcm;
    if (!device.isFormatSupported(formatOf(sound))) {
        const QAudioFormat preferred = device.preferredFormat();
        sound = converted(pcm, preferred.sampleRate(), std::clamp(preferred.channelCount(), 1, 2));
        if (sound.samples.isEmpty() || !device.isFormatSupported(formatOf(sound)))
            return;
    }
    // A sink stopped and started again on new samples plays nothing at times: each sound has
    // a sink of its own.
    const QAudioFormat format = formatOf(sound);
    retire();  // stopped above
    current_.sink = std::make_unique<QAudioSink>(device, format);
    current_.sink->setBufferSize(format.bytesForDuration(kBufferMs * 1000));
    current_.samples = std::make_unique<QBuffer>();
    current_.samples->setData(sound.samples);
    current_.samples->open(QIODevice::ReadOnly);
    current_.sink->start(current_.samples.get());
}

void SinkOutput::stop()
{
    if (current_.sink)
        current_.sink->stop();
}

}  // namespace sound

// What the player looks up when it loads this library.
extern "C" Q_DECL_EXPORT sound::Output* quorvel_newSoundOutput()
{
    return new sound::SinkOutput;
}
