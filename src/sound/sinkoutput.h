#pragma once

#include "sound/output.h"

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

private:
    std::unique_ptr<QBuffer> samples_;
    std::unique_ptr<QAudioSink> sink_;  // after samples_: goes first, as it reads them
};

}  // namespace sound
