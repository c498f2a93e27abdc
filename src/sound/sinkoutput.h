#pragma once

#include "sound/output.h"

#include <QElapsedTimer>

#include <deque>
#include <memory>

class QAudioSink;
class QBuffer;

namespace sound {

// The output on Qt Multimedia: a QAudioSink on the default device, pulling the samples from
// memory. Every call may wait on the sound server: the sound thread's to make.
class SinkOutput : public Output {
public:
    SinkOutput();
    ~SinkOutput() override;

    void play(const Pcm& pcm) override;
    void stop() override;

    // What the server holds ahead of what is heard: the longest a stop may take to be heard.
    static constexpr int kBufferMs = 100;

    // How long a stopped sink is kept before it goes.
    static constexpr int kRetiredMs = 2000;

    // A sink with the samples it reads.
    struct Sound {
        std::unique_ptr<QBuffer> samples;
        std::unique_ptr<QAudioSink> sink;  // after samples: goes first, as it reads them
        QElapsedTimer stopped;
        Sound();
        Sound(Sound&&) noexcept;
        Sound& operator=(Sound&&) noexcept;
        ~Sound();
    };

private:
    void retire();

    Sound current_;
    // Qt's sink asks the server to drain a sound that has reached its end, and the answer is
    // handed to the sink's address on the server's thread even after the sink was stopped: a
    // sink deleted before that answer came was written to after it was gone. Stopped sinks are
    // kept a while first.
    std::deque<Sound> retired_;
};

}  // namespace sound
