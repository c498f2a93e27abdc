#include "sound/sinkoutput.h"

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

}  // namespace

SinkOutput::SinkOutput() = default;
// Qt's sink runs the thread's events while it goes, a feed it queued for itself among them:
// stopped first, that feed finds it stopped instead of a stream that is gone.
SinkOutput::~SinkOutput()
{
    stop();
    sink_.reset();
}

void SinkOutput::play(const Pcm& pcm)
{
    stop();
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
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
    sink_.reset();  // stopped above
    sink_ = std::make_unique<QAudioSink>(device, format);
    sink_->setBufferSize(format.bytesForDuration(kBufferMs * 1000));
    samples_ = std::make_unique<QBuffer>();
    samples_->setData(sound.samples);
    samples_->open(QIODevice::ReadOnly);
    sink_->start(samples_.get());
}

void SinkOutput::stop()
{
    if (sink_)
        sink_->stop();
}

}  // namespace sound

// What the player looks up when it loads this library.
extern "C" Q_DECL_EXPORT sound::Output* quorvel_newSoundOutput()
{
    return new sound::SinkOutput;
}
