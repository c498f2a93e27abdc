#include "pictureloader/picturereading.h"

#include "files/besidethread.h"
#include "pictureloader/picturefile.h"
#include "pictureloader/readerprotocol.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QSocketNotifier>
#include <QTimer>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <limits>
#include <memory>
#include <unistd.h>

namespace pictureloader {
namespace {

constexpr qsizetype kReadPerCall = 4 << 20;

struct TestReader {
    QString program;
    QStringList arguments;
};

TestReader& testReader()
{
    static TestReader reader;
    return reader;
}

int& deadlineForTesting()
{
    static int ms = 0;
    return ms;
}

QString readerProgram()
{
    if (!testReader().program.isEmpty())
        return testReader().program;
    return QCoreApplication::applicationDirPath() + QStringLiteral("/quorvel-picturereader");
}

QStringList readerEnvironment()
{
    QStringList env{QStringLiteral("QT_QPA_PLATFORM=offscreen"), QStringLiteral("LC_ALL=C.UTF-8")};
    // No folder to keep anything in: fontconfig and Qt read the system's and write nothing.
    // The runtime folder is one too: the program's leads to the session's sockets (D-Bus, the
    // sound server), and without one Qt would make one in /tmp as it starts.
    for (const char* folder : {"HOME", "XDG_CACHE_HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_RUNTIME_DIR"})
        env << QString::fromLatin1(folder) + QStringLiteral("=/dev/null/nowhere");
    if constexpr (kSanitizedBuild) {
        // The sanitiser reserves terabytes of address space, so the address-space limit stays
        // off in such a build; memory is bounded by resident size instead: allocations fail
        // beyond the soft limit, the process ends beyond the hard one. The reader opens no file
        // once confined, so its peak resident size comes from getrusage, not /proc/self/statm.
        env << QStringLiteral("ASAN_OPTIONS=soft_rss_limit_mb=%1:hard_rss_limit_mb=%2:allocator_may_return_null=1:"
                              "can_use_proc_maps_statm=0:detect_leaks=0:exitcode=%3")
                   .arg(kReaderAddressSpace >> 20)
                   .arg(kReaderAddressSpace >> 19)
                   .arg(kReaderSanitizerExit)
            << QStringLiteral("UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1:exitcode=%1").arg(kReaderSanitizerExit);
    }
    return env;
}

}  // namespace

struct PictureReading::Started {
    PictureError error = PictureError::None;
    ReaderProcess process;
};

PictureReading::PictureReading(QObject* parent) : QObject(parent) {}

PictureReading::~PictureReading() { release(); }

void PictureReading::useReaderForTesting(const QString& program, const QStringList& arguments)
{
    testReader() = {program, arguments};
}

void PictureReading::useDeadlineForTesting(int ms)
{
    deadlineForTesting() = ms;
}

void PictureReading::start(const QString& path, const pictures::Screen& screen)
{
    Q_ASSERT(!started_);
    started_ = true;
    screen_ = screen;
    header_ = QByteArray(kReplyHeaderBytes, Qt::Uninitialized);
    deadline_ = new QTimer(this);
    deadline_->setSingleShot(true);
    deadline_->setTimerType(Qt::PreciseTimer);
    connect(deadline_, &QTimer::timeout, this, [this] {
        fail(PictureError::TimedOut, starting_ ? QStringLiteral("deadline, not started") : QStringLiteral("deadline"));
    });
    deadline_->start(deadlineForTesting() > 0 ? deadlineForTesting() : kDeadlineMs);
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) {
        fail(PictureError::ReaderFailed, QStringLiteral("no pipe"));
        return;
    }
    pipe_ = fds[0];
    ::fcntl(pipe_, F_SETFL, O_NONBLOCK);
    replied_ = new QSocketNotifier(pipe_, QSocketNotifier::Read, this);
    // A few milliseconds of copying at a time; the notifier calls again for the rest.
    connect(replied_, &QSocketNotifier::activated, this, [this] { readReply(kReadPerCall); });

    // Only this thread reads the pointer; the reader started for a reading that is gone by then
    // is stopped again.
    auto self = std::make_shared<QPointer<PictureReading>>(this);
    const int output = fds[1];
    auto job = [self, path, screen, output, folder = QDir::currentPath(), program = readerProgram(),
                arguments = testReader().arguments, environment = readerEnvironment()] {
        QList<ReaderInput> inputs;
        for (const QString& name : pictureNames(path, folder)) {
            const QString extension = QFileInfo(name).suffix();
            inputs.push_back({name, isPictureExtension(extension) ? arguments + readerArguments(extension, screen)
                                                                  : QStringList()});
        }
        Started started;
        started.process = startReader(program, inputs, environment, output, &started.error);
        // The reader holds its own copies; the end of the reply comes when it is gone.
        ::close(output);
        const ReaderProcess process = started.process;
        const bool handed = files::runOnProgramThread([self, started] {
            if (*self && (*self)->starting_)
                (*self)->readerStarted(started);
            else
                abandonReader(started.process);
        });
        if (!handed && process.ok()) {  // the program is ending
            killReaderGroup(process.pid);
            ::close(process.pidfd);
        }
    };
    starting_ = true;
    if (!files::runBeside(std::move(job))) {
        ::close(output);
        fail(PictureError::ReaderFailed, QStringLiteral("no thread to start it on"));
    }
}

void PictureReading::readerStarted(const Started& started)
{
    starting_ = false;
    if (started.error != PictureError::None) {
        fail(started.error, started.error == PictureError::ReaderFailed ? QStringLiteral("not started")
                                                                         : QStringLiteral("file refused"));
        return;
    }
    process_ = started.process;
    ended_ = new QSocketNotifier(process_.pidfd, QSocketNotifier::Read, this);
    connect(ended_, &QSocketNotifier::activated, this, &PictureReading::readerEnded);
}

void PictureReading::stop()
{
    stopped_ = true;
    release();
}

void PictureReading::readReply(qsizetype budget)
{
    while (pipe_ >= 0 && budget > 0) {
        char extra;
        char* into = &extra;
        qsizetype room = 1;  // all that was asked for is here: one byte more is one too many
        if (!gotHeader_) {
            into = header_.data() + headerBytes_;
            room = kReplyHeaderBytes - headerBytes_;
        } else if (received_ < image_.sizeInBytes()) {
            into = reinterpret_cast<char*>(image_.bits()) + received_;
            room = image_.sizeInBytes() - received_;
        }
        const ssize_t n = ::read(pipe_, into, size_t(room));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return;
        if (n < 0 || (n > 0 && into == &extra)) {
            fail(PictureError::BadReply, n < 0 ? QStringLiteral("reply unreadable") : QStringLiteral("reply too long"));
            return;
        }
        if (n == 0) {
            atEnd_ = true;
            replied_->setEnabled(false);
            return;
        }
        budget -= n;
        if (gotHeader_) {
            received_ += n;
            continue;
        }
        headerBytes_ += n;
        if (headerBytes_ < kReplyHeaderBytes)
            continue;
        Reply reply;
        if (!readReplyHeader(header_, screen_, &reply)) {
            fail(PictureError::BadReply, QStringLiteral("header refused"));
            return;
        }
        image_ = QImage(reply.pixels, QImage::Format_ARGB32_Premultiplied);
        if (image_.isNull() || image_.sizeInBytes() != reply.pixelBytes()) {
            fail(PictureError::BadReply, QStringLiteral("no room for the pixels"));
            return;
        }
        image_.setDevicePixelRatio(screen_.devicePixelRatio);
        size_ = reply.size;
        part_ = reply.part;
        gotHeader_ = true;
    }
}

void PictureReading::readerEnded()
{
    // What is still in the pipe: no more than its capacity, now that the reader is gone.
    readReply(std::numeric_limits<qsizetype>::max());
    if (!process_.ok())
        return;
    // Something the reader started still holds the reply open: it goes too, while the group
    // is still the reader's.
    if (!atEnd_)
        killReaderGroup(process_.pid);
    int exitCode = 0;
    bool crashed = false;
    if (!reapReader(process_, &exitCode, &crashed))
        return;
    process_ = {};
    if (crashed && exitCode == SIGXCPU)
        fail(PictureError::TimedOut, QStringLiteral("processor time"));
    else if (crashed)
        fail(PictureError::ReaderFailed, QStringLiteral("signal %1").arg(exitCode));
    else if (exitCode >= int(PictureError::NotFound) && exitCode <= int(PictureError::Corrupt))
        fail(PictureError(exitCode), QStringLiteral("exit %1").arg(exitCode));
    else if (exitCode != 0)
        fail(PictureError::ReaderFailed, QStringLiteral("exit %1").arg(exitCode));
    else if (!atEnd_ || !gotHeader_ || received_ != image_.sizeInBytes())
        fail(PictureError::BadReply, QStringLiteral("reply short by %1 bytes")
                                         .arg(gotHeader_ ? image_.sizeInBytes() - received_
                                                         : kReplyHeaderBytes - headerBytes_));
    else
        end({PictureError::None, pictures::partPicture(size_, part_, image_)});
}

void PictureReading::fail(PictureError error, const QString& diagnosis)
{
    diagnosis_ = diagnosis;
    end({error, nullptr});
}

void PictureReading::end(const PictureLoad& result)
{
    release();
    image_ = QImage();
    // Never from inside start(), and not at all once stopped or gone.
    QMetaObject::invokeMethod(
        this,
        [this, result] {
            if (!stopped_)
                emit finished(result);
        },
        Qt::QueuedConnection);
}

void PictureReading::release()
{
    starting_ = false;
    if (deadline_)
        deadline_->stop();
    for (QSocketNotifier** n : {&replied_, &ended_}) {
        if (*n) {
            (*n)->setEnabled(false);
            (*n)->deleteLater();
            *n = nullptr;
        }
    }
    if (pipe_ >= 0) {
        ::close(pipe_);
        pipe_ = -1;
    }
    abandonReader(process_);
    process_ = {};
}

}  // namespace pictureloader
