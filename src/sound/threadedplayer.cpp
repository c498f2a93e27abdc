#include "sound/threadedplayer.h"

#include "files/besidethread.h"
#include "sound/endnow.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QLibrary>
#include <QPointer>
#include <QThread>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace sound {

namespace {

const QEvent::Type kWake = QEvent::Type(QEvent::User + 1);

struct Request {
    // Reading: a file is on its way; what was asked before it no longer counts.
    enum Kind { Play, Beep, Stop, Reading };
    Kind kind = Stop;
    Wave wave;
    QUrl source;
};

// Sound threads that the sound system still held when their player went, kept here for good.
std::vector<QThread*>* leftBehind = nullptr;
// Set on a sound thread as it starts making an output: from then on the backend may be up.
std::atomic<bool> outputMade{false};

// A thread held inside Qt's sound backend takes that backend's clean-up at exit with it (it
// waits on, or tears down, what the thread waits in). With such a thread left, the program ends
// at once with its own exit status; it has nothing to save.
void endAtOnceIfHeld(int status, void*)
{
    for (QThread* thread : *leftBehind) {
        if (thread->isRunning())
            endNow(status);
    }
}

void leaveBehind(QThread* thread)
{
    if (!leftBehind) {
        leftBehind = new std::vector<QThread*>;
        on_exit(endAtOnceIfHeld, nullptr);
    }
    leftBehind->push_back(thread);
}

Pcm beepPcm()
{
    QFile file(QStringLiteral(":/sound/default.wav"));
    return file.open(QIODevice::ReadOnly) ? toPcm16(parseWave(file.readAll())) : Pcm{};
}

}  // namespace

// Lives on the sound thread and owns the output there. post() is its one door from other threads.
class SoundWorker : public QObject {
    Q_OBJECT
public:
    explicit SoundWorker(OutputFactory makeOutput) : makeOutput_(std::move(makeOutput)) {}

    // Any thread: puts r in place of a request the sound thread has not yet taken, and wakes it.
    void post(Request r)
    {
        std::lock_guard lock(mutex_);
        if (closed_)
            return;
        pending_ = std::move(r);
        if (!wakePosted_) {
            wakePosted_ = true;
            QCoreApplication::postEvent(this, new QEvent(kWake));
        }
    }

    // Any thread: no request is taken any more, not even one the sound thread comes back to.
    void close()
    {
        std::lock_guard lock(mutex_);
        closed_ = true;
        pending_.reset();
    }

    // Sound thread, when its event loop has ended: the output goes, and the sound with it.
    void endOutput() { output_.reset(); }

signals:
    void started(const QUrl& source);

protected:
    void customEvent(QEvent* event) override
    {
        if (event->type() != kWake)
            return;
        // Qt may run the event loop inside the output; the loop further out takes what comes.
        if (busy_)
            return;
        busy_ = true;
        while (std::optional<Request> r = take())
            handle(*r);
        busy_ = false;
    }

private:
    std::optional<Request> take()
    {
        std::lock_guard lock(mutex_);
        std::optional<Request> r = std::move(pending_);
        pending_.reset();
        wakePosted_ = false;
        return r;
    }

    bool newerWaiting()
    {
        std::lock_guard lock(mutex_);
        return pending_.has_value();
    }

    Output* output()
    {
        if (!output_ && makeOutput_) {
            outputMade = true;
            output_ = makeOutput_();
            makeOutput_ = nullptr;  // one try: without an output the program is silent
        }
        return output_.get();
    }

    void handle(Request& r)
    {
        if (r.kind == Request::Reading)
            return;
        if (r.kind == Request::Stop) {
            if (output_)
                output_->stop();
            return;
        }
        if (r.kind == Request::Beep && beep_.samples.isEmpty())
            beep_ = beepPcm();
        const Pcm pcm = r.kind == Request::Beep ? beep_ : toPcm16(r.wave);
        r.wave = {};
        // A sound asked for while this one was converted replaces it before it sounds.
        if (newerWaiting() || pcm.samples.isEmpty())
            return;
        if (Output* out = output()) {
            out->play(pcm);
            emit started(r.source);
        }
    }

    std::mutex mutex_;
    std::optional<Request> pending_;
    bool wakePosted_ = false;
    bool closed_ = false;

    OutputFactory makeOutput_;
    std::unique_ptr<Output> output_;
    Pcm beep_;
    bool busy_ = false;
};

namespace {

class SoundThread : public QThread {
public:
    explicit SoundThread(SoundWorker* worker) : worker_(worker) { setObjectName(QStringLiteral("sound")); }

protected:
    void run() override
    {
        exec();
        worker_->endOutput();
    }

private:
    SoundWorker* worker_;
};

}  // namespace

ThreadedPlayer::ThreadedPlayer(OutputFactory makeOutput, QObject* parent)
    : QObject(parent), worker_(new SoundWorker(std::move(makeOutput)))
{
    thread_ = new SoundThread(worker_);
    worker_->moveToThread(thread_);
    connect(worker_, &SoundWorker::started, this, [this](const QUrl& source) {
        started_ = source;
        emit started(source);
    });
    thread_->start();
    readGuard_ = new QTimer(this);
    readGuard_->setSingleShot(true);
    connect(readGuard_, &QTimer::timeout, this, [this] { waveRead(requests_, {}); });
}

ThreadedPlayer::~ThreadedPlayer()
{
    disconnect(worker_, nullptr, this, nullptr);
    worker_->close();
    thread_->quit();
    if (thread_->wait(QDeadlineTimer(kEndWaitMs))) {
        delete thread_;
        delete worker_;
        return;
    }
    // The sound system holds the thread. It and the worker stay, so that nothing it comes back
    // to is gone.
    qWarning("The sound system does not answer; its thread is left behind");
    leaveBehind(thread_);
}

QUrl ThreadedPlayer::defaultSound()
{
    return QUrl(QStringLiteral("qrc:/sound/default.wav"));
}

bool ThreadedPlayer::play(const QString& path)
{
    const quint64 request = ++requests_;
    // From the current folder as it is now, not when the file is read.
    const QString file = QFileInfo(path).absoluteFilePath();
    source_ = QUrl::fromLocalFile(file);
    latest_->store(request);
    worker_->post(Request{Request::Reading, {}, {}});
    auto self = std::make_shared<QPointer<ThreadedPlayer>>(this);
    const bool taken = files::runBeside([self, latest = latest_, file, request] {
        if (latest->load() != request)
            return;  // a newer sound came first: no need to read this one
        auto wave = std::make_shared<Wave>(readWave(file));
        // Only that thread looks at the pointer.
        files::runOnProgramThread([self, request, wave] {
            if (*self)
                (*self)->waveRead(request, std::move(*wave));
        });
    });
    if (taken)
        readGuard_->start(kReadGuardMs);
    else
        waveRead(request, {});
    return true;
}

void ThreadedPlayer::waveRead(quint64 request, Wave wave)
{
    // Newer than this one is asked for, or it was given up.
    if (request != requests_ || request == decided_)
        return;
    decided_ = request;
    readGuard_->stop();
    const bool valid = wave.isValid();
    if (!valid)
        source_ = defaultSound();
    worker_->post(Request{valid ? Request::Play : Request::Beep, std::move(wave), source_});
    if (!valid)
        emit defaultSoundStarted();
}

void ThreadedPlayer::stop()
{
    decided_ = ++requests_;
    latest_->store(requests_);
    readGuard_->stop();
    worker_->post(Request{});
}

OutputFactory libraryOutput(const QString& libraryPath)
{
    return [libraryPath]() -> std::unique_ptr<Output> {
        if (!QFileInfo::exists(libraryPath)) {
            qWarning("No sound: %s is missing", qPrintable(libraryPath));
            return nullptr;
        }
        QLibrary library(libraryPath);
        if (auto make = reinterpret_cast<NewOutput>(library.resolve(kNewOutputSymbol)))
            return std::unique_ptr<Output>(make());
        qWarning("No sound: %s", qPrintable(library.errorString()));
        return nullptr;
    };
}

void endProgram(int status)
{
    if (outputMade || (leftBehind && !leftBehind->empty()))
        endNow(status);
}

}  // namespace sound

#include "threadedplayer.moc"
