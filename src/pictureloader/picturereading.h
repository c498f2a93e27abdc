#pragma once

#include "pictureloader/pictureloader.h"
#include "pictureloader/readerprocess.h"

#include <QObject>
#include <QStringList>

class QSocketNotifier;
class QTimer;

namespace pictureloader {

// One reading of the learner's picture file by the reader process, beside the user-interface
// thread, which never waits for it. The reader is started from a thread of its own
// (files::runBeside), and its process opens the file before its program is loaded
// (startReader), as the file, or the reader's program, may lie on a share that stops
// answering: only that process and thread wait for it. The reader runs under the limits
// of readerprocess.h, its processor time among them; the reading accepts exactly the reply it
// asked for, never a byte more. Whatever else the reader does ends in an error.
class PictureReading : public QObject {
    Q_OBJECT
public:
    // The wall-clock guard, from the choice on: it ends a reading whose file or program never
    // comes (a share that stops answering) and a reader that waits for nothing. A reader that
    // computes is ended by its processor time (kReaderCpuSeconds, then one more), which on a
    // loaded machine takes longer than that in wall time: at a sixth of a processor, 30 s.
    static constexpr int kDeadlineMs = 30000;

    explicit PictureReading(QObject* parent = nullptr);
    // Stops the reader at once, without waiting for it, and reports nothing.
    ~PictureReading() override;

    // Opens the file at path and starts the reader on it, to render what screen shows of it,
    // both beside this thread. finished() follows exactly once, later, also for a path that
    // does not lead to a picture file we read, unless the reading is stopped first. One file
    // per reading.
    void start(const QString& path, const pictures::Screen& screen);
    // Stops the reader at once; finished() does not follow.
    void stop();
    // How the reader ended when the reading failed ("exit 3", "signal 9", "deadline", ...):
    // for tests and logs, never for the learner.
    QString diagnosis() const { return diagnosis_; }

    // For tests only: the program to start instead of the reader beside the program, with
    // arguments before the request's; an empty program restores the real reader.
    static void useReaderForTesting(const QString& program, const QStringList& arguments = {});
    // For tests only: another wall-clock guard; 0 restores kDeadlineMs.
    static void useDeadlineForTesting(int ms);

signals:
    // The picture part, or why there is none.
    void finished(const pictureloader::PictureLoad& result);

private:
    struct Started;
    void readerStarted(const Started& started);
    void readReply(qsizetype budget);
    void readerEnded();
    void fail(PictureError error, const QString& diagnosis);
    void end(const PictureLoad& result);
    void release();

    ReaderProcess process_;
    QSocketNotifier* ended_ = nullptr;
    QSocketNotifier* replied_ = nullptr;
    QTimer* deadline_ = nullptr;
    int pipe_ = -1;
    pictures::Screen screen_;
    QByteArray header_;
    qsizetype headerBytes_ = 0;
    bool gotHeader_ = false;
    bool atEnd_ = false;  // the reader closed its end of the pipe
    bool started_ = false;
    bool starting_ = false;  // the file is opened and the reader started, beside this thread
    bool stopped_ = false;
    QSizeF size_;
    QRect part_;
    QImage image_;
    qsizetype received_ = 0;  // pixel bytes
    QString diagnosis_;
};

}  // namespace pictureloader
